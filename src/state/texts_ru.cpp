/*
 * Holds the Russian interface texts as one compile-time table of key and text pairs and gives it
 * out in two ways. textsRU() lends a view of the table without copying it, while
 * Balance::setTextGameRU() replaces the contents of the object's textGame with string copies of
 * the same pairs. Longer texts stand in named constants above the table, which refers to them by
 * name. Both functions read the same table, so a text changed here changes for both.
 */
#include "state/balance.h"
#include "state/texts.h"

namespace {

// The number in a constant's name is the number that starts its key: LONG_005 is the text of
// "005_aboutText". The constants stand before kTexts because its constexpr initializer reads them,
// and they point to string literals, which live as long as the program.
constexpr const char* LONG_005 = "";
constexpr const char* LONG_021 = "";
constexpr const char* LONG_022 = "";
constexpr const char* LONG_049 = "";
constexpr const char* LONG_087 = "";
constexpr const char* LONG_098 = "";
constexpr const char* LONG_104 = "";
constexpr const char* LONG_105 = "";

// Ordered by key.
constexpr TextEntry kTexts[] = {
    {"000_loadingText", "Загрузка ..."},
    {"001_ver", "Версия "},
    {"003_aboutAuthor", "подробнее\nоб АВТОРЕ"},
    {"004_setLoad", "Продолжить"},
    {"005_aboutText", LONG_005},
    {"006_Autor", "Автор : "},
    {"007_Yes", "Да"},
    {"008_Newstxt", "News"},
    {"009_exitQuest", "Выйти из игры ?"},
    {"010_NameAbout", "О Проекте"},
    {"011_NameAboutServer", "Игры Сервера"},
    {"012_No", "Нет"},
    {"013_ourCollection", "Наша Коллекция"},
    {"014_projectNews", "Новости проекта"},
    {"015_servergame", "Игры Сервера"},
    {"016_Date", "Дата обновления : "},
    {"017_AdaptiveZoom", "Включить Авто-Увеличение Карты"},
    {"018_AutoHod", "Автоход Игрока"},
    {"019_Bluetooth", "Bluetooth"},
    {"020_EndStrictly", "Строгое Окончание Игры"},
    {"021_helpModernText", LONG_021},
    {"022_helpText", LONG_022},
    {"023_LabelClassic", "Классика"},
    {"024_LabelModern", "Модерн"},
    {"025_NumPlayers", "Число Игроков: "},
    {"026_onCancel", "Прерывать Медиа  "},
    {"027_onEffect", "Повышение fps для слабых устройств"},
    {"028_OnFullPatchHelp", "Показывать Путь - Подсказку"},
    {"029_onMedia", "Включить Медиа"},
    {"030_onPicture", "Показывать Изображения Медиа"},
    {"031_onSound", "Включить Звук"},
    {"032_onSounds", "Проигрывать Звуки Медиа"},
    {"033_onTitres", "Показать Титры Медиа"},
    {"034_optionHelpTitle", "Настройки -<color=#f0000> Справка</color>"},
    {"035_optiontitle", "Настройки"},
    {"036_PauseHelp", "Задержка Подсказки"},
    {"037_somePlayer", "Несколько Игроков"},
    {"038_Speed", "Скорость Броска Кубика"},
    {"039_StartFast", "Быстрая игра с ИИ"},
    {"040_startGame", "Старт Игры"},
    {"041_StartPlayers", "Несколько игроков"},
    {"042_textModern", "<color=#f0000>Тип Игры -</color> Classic и Modern"},
    {"043_AIWorkdisplayTxt", "Робот думает"},
    {"044_authorlink", "Автор"},
    {"045_bugdescr",
     "Если Вы заметили ошибку, или у Вас есть предложения по улучшению  проекта - отправьте нам "
     "сообщение, мы будем очень признательны!"},
    {"046_bugreport", "Сообщить об Ошибке"},
    {"047_clearform", "Очистить Форму"},
    {"048_endgame", "Игра Окончена"},
    {"049_helpTextAll", LONG_049},
    {"050_numHod", "Число ходов в игре: "},
    {"051_PlaceholderBubs", "Введите текст сообщения ..."},
    {"052_PlaceholderContact", "Ваши контакты для связи (при необходимости)"},
    {"053_sendbugbutton", "Отправить"},
    {"054_sendres", "Отправить результат"},
    {"055_setAnswer", "Ответить"},
    {"056_setClose", "Закрыть"},
    {"057_setPause", "Пауза"},
    {"058_send_message", "Сообщение Отправлено"},
    {"060_textsend", "Результат отправлен"},
    {"061_tomenu", "В Меню"},
    {"062_tosendbugs", "Сообщить об Ошибке"},
    {"063_waiting", "Ожидание Старта ..."},
    {"064_Winner", "Победитель:"},
    {"065_onFalseAnsw", "Неправильно!"},
    {"066_messagebugbegin", "Отправка Сообщения"},
    {"067_messagebugsfalse", "Ошибка отправки"},
    {"068_messageBT_1", "Выбранная игра не совпадает с игрой на сервере"},
    {"069_messageBT_2", "Превышен лимит игроков"},
    {"070_messageBT_3", "Ошибка подключения - Игра уже началась"},
    {"071_messageBT_4", "Версии программы не совпадают"},
    {"072_messageBT_5", "Ошибка Подключения"},
    {"073_messageBTStart_1", "Создание Игры"},
    {"074_messageBTStart_2", "Подключение к Игре"},
    {"075_messageBTStart_3", "Отключение"},
    {"076_numPlayer", "Число игроков: "},
    {"077_onTrueAnsw", "Правильно!"},
    {"078_messageServer_1", "Загрузка серверов..."},
    {"079_messageServer_2", "Загрузка Игр Сервера"},
    {"080_messageServer_3", "Ошибка Сервера"},
    {"081_messageServer_4", "Загрузка Данных"},
    {"082_messageServer_5", "Ошибка загрузки"},
    {"083_numbergames", "Количество игр : "},
    {"084_NameTitle", "Имя Игрока"},
    {"085_ButtonConnect", "Подключиться к Игре"},
    {"086_ButtonCreate", "Создать Игру"},
    {"087_helpTextServer", LONG_087},
    {"088_exitQuest", "Выйти в меню?"},
    {"089_IDPassword", "Пароль"},
    {"090_InputID", "ID Проекта"},
    {"091_LabelData", "по Обновлению"},
    {"092_LabelName", "по Названию"},
    {"093_linksGame", "Доступ по Ccылке"},
    {"094_enterpass", "Введите пароль"},
    {"095_enterid", "Введите ID"},
    {"096_select_lag", "Выбор Языка"},
    {"097_donat", "Поддержка проекта"},
    {"098_donattext", LONG_098},
    {"099_restore", "Восстановить платеж"},
    {"100_netmultiplayer", "Игра по Сети"},
    {"101_localnet", "Локальная Сеть"},
    {"102_internet", "Интернет"},
    {"103_ipserver", "Введите IP Адрес Сервера"},
    {"104_helpTextNet", LONG_104},
    {"105_helpTextNet_2", LONG_105},
};

}  // namespace

// The span points straight into kTexts, which has static storage, so it stays valid for the whole
// run and the caller frees nothing. The keys skip 002 and 059, so a position in the span is not
// the number in the key: index 2 holds "003_aboutAuthor". Look entries up by key.
std::span<const TextEntry> textsRU() {
  return kTexts;
}

void Balance::setTextGameRU() {
  // Emptied first because emplace does not overwrite a key that is already there: without this,
  // texts set earlier under the same keys would stay in place of the Russian ones.
  textGame.clear();
  // Key and text are copied into strings of their own, so textGame does not depend on the table
  // afterwards. Keys must stay unique in kTexts, since one key cannot give two texts here.
  for (const TextEntry& e : kTexts) textGame.emplace(std::string(e.key), std::string(e.value));
}
