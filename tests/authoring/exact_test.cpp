#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/exact_answer.h"
#include "board/board_reader.h"

namespace {

// A straight board from its point types and move targets ("0;2;9;", "0;0;0;").
board::BoardDescription boardOf(const std::string& structure, std::string eventsmove = "",
                                std::string carousel = "") {
  board::BoardStrings s;
  for (char c : structure) s.numpoints += c == ';';
  if (eventsmove.empty())
    for (int i = 0; i < s.numpoints; ++i) eventsmove += "0;";
  for (int i = 0; i < s.numpoints; ++i) {
    s.typemove += "0;";
    s.eventsmedia += "0|0|0|0|0||||||;";
    s.pointpos += std::to_string(i) + "|0;";
    s.sizezone += "1|1;";
    s.quiztype += "0;";
    s.quizresult += "0;";
  }
  s.structure = structure;
  s.eventsmove = eventsmove;
  s.carousel = carousel;
  board::BoardDescription b;
  EXPECT_FALSE(board::readBoard(s, b).has_value());
  return b;
}

}  // namespace

TEST(ExactAnswer, ThreePointsAndAFairDie) {
  // From 1 a throw of 2 or more finishes, a 1 leaves the token on 2, from where any throw does.
  const auto a = authoring::exactAnswer(boardOf("0;0;9;"), 2, false, false);
  ASSERT_TRUE(a.available) << a.reason;
  EXPECT_NEAR(a.tokenThrowsMean, 7.0 / 6, 1e-12);
  EXPECT_NEAR(a.win[0], 31.0 / 36, 1e-12);
  EXPECT_NEAR(a.win[1], 5.0 / 36, 1e-12);
  EXPECT_NEAR(a.turnsMean, 43.0 / 36, 1e-12);  // 1, 2 or 3 turns
  EXPECT_EQ(a.turnsMedian, 1);
  EXPECT_EQ(a.turnsP90, 2);
  EXPECT_NEAR(a.stops[2], 1.0 / 6, 1e-12);
  EXPECT_NEAR(a.stops[3], 1.0, 1e-12);

  // Strict end: only the exact throw finishes, an overshoot steps back (never below 1).
  // From 1: a 1 or a 3 ends on 2, 4 to 6 on 1; from 2: a 2 stays, 3 to 6 end on 1. Then
  // E1 = 1 + E2/3 + E1/2 and E2 = 1 + E2/6 + 2 E1/3, so E1 = E2 = 6.
  const auto s = authoring::exactAnswer(boardOf("0;0;9;"), 2, true, false);
  ASSERT_TRUE(s.available) << s.reason;
  EXPECT_NEAR(s.tokenThrowsMean, 6.0, 1e-9);
}

TEST(ExactAnswer, AJumpAndAMissedTurn) {
  // 2 jumps to 6, the final point: from 1 a 1, 5 or 6 finishes, 2 to 4 end on 3 to 5. With
  // E5 = 1, E4 = 7/6, E3 = 49/36: E1 = 1 + (E3 + E4 + E5) / 6 = 343/216.
  const auto j = authoring::exactAnswer(boardOf("0;3;0;0;0;9;", "0;6;0;0;0;0;"), 3, false, false);
  ASSERT_TRUE(j.available) << j.reason;
  EXPECT_NEAR(j.tokenThrowsMean, 343.0 / 216, 1e-12);
  EXPECT_NEAR(j.stops[2], 0.0, 1e-12);  // a jump's start is not where the throw ends

  // A missed turn on 2: the token that throws a 1 sits out round 2 and finishes in round 3.
  const auto m = authoring::exactAnswer(boardOf("0;2;9;"), 3, false, false);
  ASSERT_TRUE(m.available) << m.reason;
  EXPECT_NEAR(m.tokenThrowsMean, 7.0 / 6, 1e-12);
  EXPECT_NEAR(m.win[0], 5.0 / 6 + 1.0 / 6 / 36, 1e-12);
  double sum = 0;
  for (double w : m.win) sum += w;
  EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(ExactAnswer, AnExtraThrowLengthensTheTurnAndTheGame) {
  // 2 gives an extra throw. From 1: a 1 goes to 2 and throws again (a 1 ends on 3, more
  // finishes), a 2 ends on 3, more finishes; from 3 any throw does, in the next round. One
  // token's throws: finishing in round 1, 1 (4/6) or 2 (5/36); still racing, 1 (1/6) or 2
  // (1/36); finishing in round 2, 2 (1/6) or 3 (1/36). The game's throws in all, over 1296:
  // 864, 324, 90, 17 and 1 for 1 to 5.
  const auto a = authoring::exactAnswer(boardOf("0;1;0;9;"), 2, false, false);
  ASSERT_TRUE(a.available) << a.reason;
  EXPECT_NEAR(a.tokenThrowsMean, 49.0 / 36, 1e-12);
  EXPECT_NEAR(a.win[0], 1093.0 / 1296, 1e-12);
  EXPECT_NEAR(a.win[1], 203.0 / 1296, 1e-12);
  ASSERT_EQ(a.turns.size(), 6u);
  const double turns[] = {0, 864, 324, 90, 17, 1};
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(a.turns[k], turns[k] / 1296, 1e-12) << k;
  EXPECT_NEAR(a.turnsMean, 1855.0 / 1296, 1e-12);
  EXPECT_EQ(a.turnsMedian, 1);
  EXPECT_EQ(a.turnsP90, 2);
}

TEST(ExactAnswer, SaysWhyItIsNotAvailable) {
  struct Case {
    board::BoardDescription board;
    int seats;
    bool modern;
    const char* says;
  };
  const Case cases[] = {
      {boardOf("0;0;9;"), 2, true, "Modern"},
      {boardOf("0;2;9;"), 2, false, "two seats"},
      {boardOf("0;7;0;0;9;", "", "0;3|4;0;0;0;"), 3, false, "can play forever"},
  };
  for (const Case& c : cases) {
    const auto a = authoring::exactAnswer(c.board, c.seats, false, c.modern);
    EXPECT_FALSE(a.available);
    EXPECT_NE(a.reason.find(c.says), std::string::npos) << a.reason;
  }
}
