// The text tables of both languages and the component that puts them on labels.
#include "state/texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "state/balance.h"
#include "support/fixture.h"

namespace {

using testing_support::HeadlessTest;

class TextsTest : public HeadlessTest {};

TEST_F(TextsTest, BothLanguagesHaveTheSameKeysInOrder) {
  const auto ru = textsRU(), en = textsEN();
  // The 105 numbered texts, then the program's own additions (keys starting with a letter).
  const auto numbered = std::count_if(ru.begin(), ru.end(), [](const TextEntry& e) {
    return !e.key.empty() && e.key[0] >= '0' && e.key[0] <= '9';
  });
  // Both conditions are asserted because later lines index by them: ru at numbered - 1, and en up
  // to the size of ru.
  ASSERT_EQ(numbered, 105);
  ASSERT_EQ(ru.size(), en.size());
  for (size_t i = 0; i < ru.size(); ++i) {
    EXPECT_EQ(ru[i].key, en[i].key) << i;
    EXPECT_FALSE(ru[i].value.empty()) << ru[i].key;
    EXPECT_FALSE(en[i].value.empty()) << en[i].key;
    if (i > 0) {
      // Strictly rising keys rule out duplicates, and digits sort before letters, so the numbered
      // texts fill the first 105 places.
      EXPECT_LT(ru[i - 1].key, ru[i].key) << i;
    }
  }
  EXPECT_EQ(ru.front().key, "000_loadingText");
  // This is index 104. Numbers 000 to 106 would make 107 keys, and leaving out 002 and 059 gives
  // 105.
  EXPECT_EQ(ru[size_t(numbered) - 1].key, "106_storedCopy");
  for (const auto& e : ru) {
    EXPECT_NE(e.key.substr(0, 4), "002_");
    EXPECT_NE(e.key.substr(0, 4), "059_");
  }
}

TEST_F(TextsTest, SettingALanguageReplacesTheWholeTableAndKeepsThePrefix) {
  // The stray key would survive a setter that merely overwrote entries. The prefix is set to the
  // other language to show that loading the Russian table leaves it alone.
  Balance::textGame["stray"] = "x";
  Balance::prefix = "en";
  Balance::setTextGameRU();
  EXPECT_EQ(Balance::textGame.size(), textsRU().size());
  EXPECT_EQ(Balance::textGame.count("stray"), 0u);
  EXPECT_EQ(Balance::textGame.at("012_No"), "Нет");
  EXPECT_EQ(Balance::prefix, "en");
  Balance::setTextGameEN();
  EXPECT_EQ(Balance::textGame.at("012_No"), "No");
  EXPECT_EQ(Balance::prefix, "en");
}

TEST_F(TextsTest, ShortTextsExactly) {
  // Spaces at the ends count, because values are appended to some of these texts, as the version
  // check below the loop does with 001_ver.
  const struct {
    const char* key;
    const char* ru;
    const char* en;
  } cases[] = {
      {"001_ver", "Версия ", "Version "},
      {"003_aboutAuthor", "подробнее\nоб АВТОРЕ", "more about\nthe AUTHOR"},
      {"006_Autor", "Автор : ", "Author: "},
      {"016_Date", "Дата обновления : ", "Update Date : "},
      {"025_NumPlayers", "Число Игроков: ", "Number of Players: "},
      {"026_onCancel", "Прерывать Медиа  ", "Interrupt Media"},
      {"034_optionHelpTitle", "Настройки -<color=#f0000> Справка</color>",
       "Settings - <color=#f0000>Help</color>"},
      {"050_numHod", "Число ходов в игре: ", "The number of moves in game: "},
      {"064_Winner", "Победитель:", "Winner"},
      {"076_numPlayer", "Число игроков: ", "Number of players: "},
      {"083_numbergames", "Количество игр : ", "Number of games:"},
      {"093_linksGame", "Доступ по Ccылке", "Access by Ref"},
      {"103_ipserver", "Введите IP Адрес Сервера", "Enter Server IP Address"},
      {"106_storedCopy", "Сервер недоступен: играем в сохранённую копию",
       "Server unreachable: playing the stored copy"},
  };
  // A missing key makes at() throw, which fails the test. Each round ends on the English table,
  // and the version check after the loop relies on that.
  for (const auto& c : cases) {
    Balance::setTextGameRU();
    EXPECT_EQ(Balance::textGame.at(c.key), c.ru) << c.key;
    Balance::setTextGameEN();
    EXPECT_EQ(Balance::textGame.at(c.key), c.en) << c.key;
  }
  EXPECT_EQ(Balance::textGame.at("001_ver") + Balance::nVer, "Version 3.08");
}

TEST_F(TextsTest, LongTextsAreHeadedAndSigned) {
  const char* heading = "<size=36><color=#BC000FFF>";
  for (auto table : {textsRU(), textsEN()}) {
    for (const auto& e : table) {
      const std::string key(e.key), value(e.value);
      // Keys outside this list are skipped in silence, so a renamed long text drops out of the
      // test until its new key is added here.
      const bool isLong = key == "005_aboutText" || key == "021_helpModernText" ||
                          key == "022_helpText" || key == "049_helpTextAll" ||
                          key == "087_helpTextServer" || key == "098_donattext" ||
                          key == "104_helpTextNet" || key == "105_helpTextNet_2";
      if (!isLong) continue;
      // With position 0, rfind can match at the very start alone, so this is a starts-with test.
      EXPECT_EQ(value.rfind(heading, 0), 0u) << key;
      // Every heading is closed.
      size_t opened = 0, closed = 0;
      // Searching again from at + 1 steps off the last match. The heading cannot overlap itself,
      // so each one is counted once.
      for (size_t at = value.find(heading); at != std::string::npos;
           at = value.find(heading, at + 1))
        ++opened;
      for (size_t at = value.find("</color></size>"); at != std::string::npos;
           at = value.find("</color></size>", at + 1))
        ++closed;
      EXPECT_EQ(opened, closed) << key;
      if (key == "005_aboutText" || key == "098_donattext") {
        EXPECT_NE(value.find("Velmora"), std::string::npos) << key;
        EXPECT_NE(value.find("Quorvel"), std::string::npos) << key;
      }
      if (key == "087_helpTextServer") {
        EXPECT_NE(value.find("@example."), std::string::npos);
      }
    }
  }
}

}  // namespace
