/*
 * Holds the panel texts as two compile-time tables and finds a text by a linear search through the
 * one for the current language. The language is read from the store on each lookup, so a change of
 * language shows the next time a text is asked for. The tables are also handed out whole as spans,
 * which stay valid for the whole run because the arrays are static.
 */
#include "services/service_texts.h"

#include "state/balance.h"

namespace services {

namespace {

// A new key goes into both tables at the same position. Adjacent literals are joined as they
// stand, so each piece of a long text needs its own space at the break.
constexpr TextEntry kRU[] = {
    {"S01_consentQuestion",
     "Можно ли сохранять анонимные сведения об использовании: версию, язык, какая игра начата и "
     "сколько в ней игроков? Имена, контакты и ходы не сохраняются. Ответ можно изменить в "
     "настройках."},
    {"S02_consentYes", "Да, можно"},
    {"S03_consentNo", "Нет"},
    {"S04_consentOption", "Анонимная статистика"},
    {"S05_topTitle", "Лучшие результаты"},
    {"S06_topEmpty", "Пока нет результатов"},
    {"S07_signInTitle", "Ваше имя в таблице рекордов"},
    {"S08_signIn", "Войти"},
    {"S09_turns", "Ходов"},
    {"S10_player", "Игрок"},
    {"S11_date", "Дата"},
    {"S12_rules", "Правила"},
    {"S13_topButton", "Лучшие результаты"},
    {"S14_messageMissing", "Сначала напишите сообщение"},
};

constexpr TextEntry kEN[] = {
    {"S01_consentQuestion",
     "May Velmora keep anonymous usage events: the version, the language, which game is started "
     "and how many play it? No names, contacts or moves are kept. You can change the answer in "
     "the options."},
    {"S02_consentYes", "Yes, keep them"},
    {"S03_consentNo", "No"},
    {"S04_consentOption", "Anonymous usage events"},
    {"S05_topTitle", "Top Ten"},
    {"S06_topEmpty", "No results yet"},
    {"S07_signInTitle", "Your name on the leaderboard"},
    {"S08_signIn", "Sign In"},
    {"S09_turns", "Turns"},
    {"S10_player", "Player"},
    {"S11_date", "Date"},
    {"S12_rules", "Rules"},
    {"S13_topButton", "Top Ten"},
    {"S14_messageMissing", "Write your message first"},
};

// Catches an entry added to one table only. It compares just the counts, so equal keys and equal
// order have to be kept by hand.
static_assert(std::size(kRU) == std::size(kEN));

}  // namespace

std::span<const TextEntry> serviceTextsRU() {
  return kRU;
}

std::span<const TextEntry> serviceTextsEN() {
  return kEN;
}

std::string serviceText(const std::string& key) {
  // Any prefix other than "ru" selects English: "S08_signIn" gives "Войти" for "ru" and "Sign In"
  // otherwise.
  for (const TextEntry& e : Balance::prefix == "ru" ? serviceTextsRU() : serviceTextsEN())
    if (e.key == key) return std::string(e.value);
  // A missing entry shows up on screen as its key instead of as a blank.
  return key;
}

}  // namespace services
