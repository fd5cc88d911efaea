// The narration's words: who "you" is, the seat names and the Russian plural forms.
#include "assist/words.h"

#include <gtest/gtest.h>

#include "state/balance.h"
#include "support/fixture.h"

namespace {

class Words : public testing_support::HeadlessTest {};

// The last digit picks the form, except that numbers ending in 11 to 14 take "many": 21 is "one"
// but 11 and 111 are "many", while 101 is "one" again.
TEST_F(Words, RussianPluralFormsAtTheirBoundaries) {
  const struct {
    int n;
    const char* form;
  } cases[] = {{1, "one"},    {2, "few"},   {4, "few"},  {5, "many"}, {11, "many"},
               {12, "many"},  {14, "many"}, {21, "one"}, {22, "few"}, {25, "many"},
               {111, "many"}, {101, "one"}, {0, "many"}};
  for (const auto& c : cases)
    EXPECT_STREQ(assist::pluralRu(c.n, "one", "few", "many"), c.form) << c.n;
}

TEST_F(Words, YouOnlyWithOnePersonAndComputerSeatsSaySo) {
  Balance::numPlayers = 3;
  // Indexed by seat number from 1, so entry 0 belongs to no seat: seat 1 is a person, seats 2 and
  // 3 are computers.
  Balance::onAI = {0, 0, 1, 1, 1};
  Balance::setLanguage("en");
  EXPECT_EQ(assist::turnLine(1, false), "Your turn");
  EXPECT_EQ(assist::turnLine(2, false), "Blue's turn (computer)");
  EXPECT_EQ(assist::winLine(1), "You won!");
  EXPECT_EQ(assist::winLine(3), "Green (computer) won");
  // With a single person there is nobody to pass the mouse to, so the line is empty.
  EXPECT_EQ(assist::handLine(1), "");

  // Two persons share the device: named seats, and the mouse goes from hand to hand.
  Balance::onAI = {0, 0, 0, 1, 1};
  EXPECT_EQ(assist::turnLine(2, false), "Blue's turn");
  EXPECT_EQ(assist::handLine(2), "Pass the mouse to Blue");
  // Seat 3 is a computer and needs no mouse, even with two persons playing.
  EXPECT_EQ(assist::handLine(3), "");
  EXPECT_EQ(assist::winLine(2), "Blue won");

  Balance::setLanguage("ru");
  EXPECT_EQ(assist::turnLine(1, true), "Ход красных: ещё бросок");
  EXPECT_EQ(assist::handLine(2), "Передайте мышь синим");
  EXPECT_EQ(assist::winLine(3), "Победили зелёные (компьютер)");
  play::Event jump;
  jump.what = play::What::Jump;
  jump.seat = 3;
  jump.from = 9;
  jump.to = 7;
  // From 9 to 7 is 2 cells back, which takes the "few" form of the noun.
  EXPECT_EQ(assist::eventLine(jump),
            "Зелёные (компьютер) отступают назад на 2 клетки, до клетки 7");
  play::Event wrong;
  wrong.what = play::What::Answer;
  wrong.seat = 1;
  wrong.rightAnswer = "2) Париж";
  EXPECT_EQ(assist::eventLine(wrong), "Красные ответили неверно. Правильный ответ: 2) Париж");
}

}  // namespace
