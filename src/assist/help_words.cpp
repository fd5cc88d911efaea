/*
 * Supplies the legend and the input help as fixed texts in Russian or English. Each function asks
 * for the language when called, so texts fetched before a change of language stay in the old one.
 * The two versions are separate literals: a change to one needs the same change in the other.
 */
#include "assist/help_words.h"

#include "state/balance.h"

namespace assist {

namespace {
// Any prefix other than "ru" gives English.
bool russian() {
  return Balance::prefix == "ru";
}
}  // namespace

std::string legendTitle() {
  return russian() ? "Обозначения на поле" : "What the symbols mean";
}

std::string legendButton() {
  return russian() ? "Обозначения" : "Legend";
}

// Each row fills either the first string, a picture, or the second, a sign drawn as text, and
// leaves the other empty. The picture numbers are part of resource names, not positions, so the
// gaps between them are no missing rows.
std::vector<LegendEntry> legendEntries() {
  if (russian())
    return {
        {"ui/symbol_1", "", "Дополнительный бросок: после хода вы бросаете ещё раз"},
        {"ui/symbol_2", "", "Пропуск хода: следующий ход пропускается"},
        {"ui/symbol_3", "", "Возврат на старт"},
        {"ui/symbol_5", "", "Стрелка: прыжок вперёд или назад на указанное число клеток"},
        {"ui/symbol_8", "", "Карусель: фишка идёт по кругу, пока не выйдет с него"},
        {"", "?", "Вопрос: от ответа зависит, что будет дальше"},
        {"", "★", "Финиш: побеждает первая фишка, дошедшая сюда"},
        {"", "1", "Номер игрока: он на фишке, у кубика и в строке хода"},
    };
  // Same rows in the same order as the Russian list.
  return {
      {"ui/symbol_1", "", "Extra throw: you throw again after this turn"},
      {"ui/symbol_2", "", "Missed turn: your next turn is skipped"},
      {"ui/symbol_3", "", "Back to the start"},
      {"ui/symbol_5", "", "Arrow: a jump forward or back by the points shown"},
      {"ui/symbol_8", "", "Carousel: the token rides round a loop until it leaves it"},
      {"", "?", "Question: the answer decides what happens next"},
      {"", "★", "Final point: the first token to reach it wins"},
      {"", "1", "Seat number: on the token, by the die and in the turn banner"},
  };
}

// Neighbouring literals join without a separator, so each piece that continues a sentence ends in
// a space, and a line break appears only where \n stands.
std::string mouseAndKeyboardHelp() {
  if (russian())
    return "<size=36><color=#BC000FFF>Мышь и клавиатура</color></size>\n"
           "Мышь: чтобы бросить кубик, потяните от него в сторону поля; чтобы сделать ход, "
           "щёлкните по нужной клетке. Колёсико приближает поле, перетаскивание правой кнопкой "
           "сдвигает его, кнопка «1:1» возвращает всё поле.\n"
           "Клавиатура: пробел — бросок, Enter — ход на нужную клетку, T — смена фишки в режиме "
           "«Модерн», 1–9 — выбор ответа, Enter — подтверждение, P или Esc — пауза. Если "
           "включено озвучивание, R повторяет последнюю фразу, S прерывает речь. Tab переходит "
           "между кнопками панели, Enter нажимает кнопку.";
  // The keys named here are plain text, tied to no binding: when a key changes, both languages
  // must be edited by hand.
  return "<size=36><color=#BC000FFF>Mouse and keyboard</color></size>\n"
         "Mouse: drag from the die towards the board to throw it; click the target point to move. "
         "The wheel zooms the board, a right-button drag moves it, and the \"1:1\" button brings "
         "the whole board back.\n"
         "Keyboard: Space throws, Enter moves the token to its target, T switches tokens in "
         "Modern play, 1–9 choose a quiz answer and Enter confirms it, P or Escape pauses. With "
         "speech on, R repeats the last line and S stops the speech. Tab moves between the "
         "buttons of a panel and Enter presses one.";
}

}  // namespace assist
