// Whole turns on small boards with scripted throws: the final point with and without strict
// end, carousel loops, jump chains, missed turns, returns to the start, Modern play.
#include <gtest/gtest.h>

#include "board/fishka.h"
#include "board/points_game.h"
#include "board_fixture.h"
#include "state/scene_names.h"

using board_test::line;
using board_test::P;

namespace {

// One expected turn. Seats, tokens and points count from 1; in Modern play the second token of
// seat 1 is number 5.
struct Turn {
  int seat, token, from, to;
};

struct Scenario {
  const char* name;
  std::vector<P> board;
  int players;
  bool strict;
  bool modern;
  // Throws in playing order, shared by all seats. A missed turn uses up no value.
  std::vector<int> dice;
  std::vector<Turn> turns;
  int winner;  // seat winning on the last listed turn, 0 for none
};

std::vector<Scenario> scenarios() {
  // The first number selects the event, the second is its target point: 3 jumps, 2 costs the next
  // turn, 1 grants another throw and 4 sends the token back to the start.
  const P jump3{3, 3}, miss{2}, again{1}, home{4, 1};
  // Some moves traced: under strict end, 10 plus 4 on twelve points goes 11, 12, 11, 10. With 9
  // plus 5 the walk also ends on 10, whose jump leads to 3. On the loop 5|8, 7 plus 3 goes 8, 5,
  // 6; on 5|6, 5 plus 5 goes 6, 5, 6, 5, 6. In the missed-turn case seat 1 lands on 3, jumps to 5
  // and sits out, so seat 2 moves twice running.
  return {
      {"excess past the final point wins without strict end",
       line(12),
       1,
       false,
       false,
       {5, 4, 4},
       {{1, 1, 1, 6}, {1, 1, 6, 10}, {1, 1, 10, 12}},
       1},
      {"strict end walks the excess back",
       line(12),
       1,
       true,
       false,
       {5, 4, 4, 2},
       {{1, 1, 1, 6}, {1, 1, 6, 10}, {1, 1, 10, 10}, {1, 1, 10, 12}},
       1},
      {"strict end wins on an exact hit",
       line(12),
       1,
       true,
       false,
       {5, 4, 2},
       {{1, 1, 1, 6}, {1, 1, 6, 10}, {1, 1, 10, 12}},
       1},
      {"the point reached by the step back runs its event",
       line(12, {{10, jump3}}),
       1,
       true,
       false,
       {5, 3, 5},
       {{1, 1, 1, 6}, {1, 1, 6, 9}, {1, 1, 9, 3}},
       0},
      {"a carousel loop wraps the move",
       line(12, {{3, {7, 0, "5|8"}}}),
       1,
       false,
       false,
       {2, 2, 3},
       {{1, 1, 1, 5}, {1, 1, 5, 7}, {1, 1, 7, 6}},
       0},
      {"a short carousel loop keeps the token on it",
       line(12, {{3, {7, 0, "5|6"}}}),
       1,
       false,
       false,
       {2, 5},
       {{1, 1, 1, 5}, {1, 1, 5, 6}},
       0},
      {"jumps chain",
       line(12, {{3, {3, 6}}, {6, {3, 9}}}),
       1,
       false,
       false,
       {2},
       {{1, 1, 1, 9}},
       0},
      {"a jump onto a missed-turn point costs the turn",
       line(12, {{3, {3, 5}}, {5, miss}}),
       2,
       false,
       false,
       {2, 1, 2, 1},
       {{1, 1, 1, 5}, {2, 2, 1, 2}, {2, 2, 2, 4}, {1, 1, 5, 6}},
       0},
      {"back to the start cancels the other seat's missed turn",
       line(12, {{3, miss}, {4, home}}),
       2,
       false,
       false,
       {1, 2, 2, 1},
       {{1, 1, 1, 2}, {2, 2, 1, 3}, {1, 1, 2, 1}, {2, 2, 3, 1}},
       0},
      {"three seats take turns from seat 1",
       line(12),
       3,
       false,
       false,
       {1, 2, 3, 1},
       {{1, 1, 1, 2}, {2, 2, 1, 3}, {3, 3, 1, 4}, {1, 1, 2, 3}},
       0},
      {"an extra throw repeats the seat",
       line(12, {{3, again}}),
       2,
       false,
       false,
       {2, 1, 1},
       {{1, 1, 1, 3}, {1, 1, 3, 4}, {2, 2, 1, 2}},
       0},
      {"Modern: a return to the start brings the other token back",
       line(12, {{3, again}, {5, home}}),
       1,
       true,
       true,
       {2, 2, 2},
       {{1, 1, 1, 3}, {1, 5, 1, 3}, {1, 1, 3, 1}},
       0},
      {"points that cannot move the token act as plain points",
       line(12, {{2, {3, 0}}, {3, {3, 40}}, {4, {7, 0, "0"}}, {5, {12, 0}}}),
       1,
       false,
       false,
       {1, 1, 1, 1},
       {{1, 1, 1, 2}, {1, 1, 2, 3}, {1, 1, 3, 4}, {1, 1, 4, 5}},
       0},
  };
}

class MoveRules : public board_test::BoardTest {};

TEST_F(MoveRules, ScriptedTurnsEndWhereTheRulesSay) {
  for (const Scenario& s : scenarios()) {
    SCOPED_TRACE(s.name);
    // The scenarios share one test body, so the fixture is rebuilt by hand for each. The
    // framework's own SetUp and TearDown enclose the loop, which keeps the calls paired.
    TearDown();
    SetUp();
    board_test::setBoard(s.board);
    Balance::numPlayers = s.players;
    Balance::optEndStrictly = s.strict;
    Balance::optOnTwoPg = s.modern;
    play(s.dice);
    // The number is the total of turns recorded since the fixture was set up, not a count of
    // further turns.
    ASSERT_TRUE(runTurns(s.turns.size()));
    std::string got;  // the turns as played, for the failure message
    for (auto& r : turns)
      got += " seat " + std::to_string(r.seat) + " token " + std::to_string(r.token) + " " +
             std::to_string(r.from) + "->" + std::to_string(r.to) + ";";
    SCOPED_TRACE(got);
    // Has to stop the test on a mismatch, because the loop below indexes both lists.
    ASSERT_EQ(turns.size(), s.turns.size());
    for (size_t i = 0; i < s.turns.size(); ++i) {
      SCOPED_TRACE("turn " + std::to_string(i + 1));
      EXPECT_EQ(turns[i].turn, static_cast<int>(i + 1));
      EXPECT_EQ(turns[i].seat, s.turns[i].seat);
      EXPECT_EQ(turns[i].token, s.turns[i].token);
      EXPECT_EQ(turns[i].from, s.turns[i].from);
      EXPECT_EQ(turns[i].to, s.turns[i].to);
    }
    EXPECT_EQ(turns.back().winner, s.winner);
  }
}

TEST_F(MoveRules, JumpsInACircleStillEndTheTurn) {
  // Points 3 and 6 send the token to each other. An even number of jumps leaves it on 3, an odd
  // number on 6, so the expected position also pins the limit's parity.
  board_test::setBoard(line(12, {{3, {3, 6}}, {6, {3, 3}}}));
  Balance::numPlayers = 2;
  Balance::optZoomHod = false;
  play({2, 1});
  ASSERT_TRUE(runTurns(2, 300));
  EXPECT_EQ(turns[0].to, 3);  // twelve jumps, back where the chain began
  EXPECT_EQ(turns[1].seat, 2);
}

TEST_F(MoveRules, AQuizResultJumpRunsTheEventOfItsTarget) {
  board_test::setBoard(line(30, {{5, {6}}, {20, {2}}}));
  Balance::numPlayers = 2;
  // Indexed by seat: 0 at index 1 makes seat 1 a person, and 1 marks a seat played by the
  // computer.
  Balance::onAI = {0, 0, 1, 1, 1};  // a person: nothing moves until the quiz result comes
  eng::loadScene(scene::game);
  runFor(2);
  auto& f = *Balance::currentPg->getComponent<Fishka>();
  // The token stands on the quiz point 5 and the quiz answers "jump to 20".
  Balance::currentPos[1] = 5;
  f.moveObject = Balance::generalList[5];
  // Position, moveObject, the quiz flag and step 3 together imitate a token that has just walked
  // onto the quiz point; the result is then handed in directly.
  Balance::onQuiz = true;
  Balance::numStep = 3;
  f.posEventsQuiz(3, "d5", 20);
  ASSERT_TRUE(runTurns(1, 30));
  EXPECT_EQ(turns[0].to, 20);
  EXPECT_EQ(Balance::povtorEvents[1], 2);  // point 20 costs the next turn
}

// A token that leaves its loop through a quiz result must also lose the loop flag. Otherwise its
// next move would still be wrapped into 4 to 6, although it stands on 20 or 1.
TEST_F(MoveRules, QuizResultsThatMoveTheTokenTakeItOffItsLoop) {
  struct Case {
    int result, target, lands;
  };
  // Result 3 jumps to the given target, and result 4 returns the token to the start.
  for (Case c : {Case{3, 20, 20}, Case{4, 1, 1}}) {
    SCOPED_TRACE(c.result);
    TearDown();
    SetUp();
    board_test::setBoard(line(30, {{5, {6}}}));
    Balance::onAI = {0, 0, 1, 1, 1};
    eng::loadScene(scene::game);
    runFor(2);
    auto& f = *Balance::currentPg->getComponent<Fishka>();
    // The token rides the loop 4..6 and stands on its quiz point 5.
    Balance::onCarousel[1] = 1;
    Balance::carouselPoint_1[1] = 4;
    Balance::carouselPoint_2[1] = 6;
    Balance::currentPos[1] = 5;
    f.moveObject = Balance::generalList[5];
    Balance::onQuiz = true;
    Balance::numStep = 3;
    f.posEventsQuiz(c.result, "d5", c.target);
    ASSERT_TRUE(runTurns(1, 30));
    EXPECT_EQ(turns[0].to, c.lands);
    EXPECT_EQ(Balance::onCarousel[1], 0);
  }
}

TEST_F(MoveRules, ModernReturnPutsBothTokensOnTheStart) {
  board_test::setBoard(line(12, {{3, {1}}, {5, {4, 1}}}));
  Balance::optOnTwoPg = true;
  Balance::optEndStrictly = true;
  play({2, 2, 2});
  // Token 1 walks to 3 and earns another throw, which takes token 5 to 3 as well. The third throw
  // then brings token 1 to 5, whose event sends it home.
  ASSERT_TRUE(runTurns(2));
  // The second token, on 3, rides a loop 3..9 when the first is sent home.
  Balance::onCarousel[5] = 1;
  Balance::carouselPoint_1[5] = 3;
  Balance::carouselPoint_2[5] = 9;
  ASSERT_TRUE(runTurns(3));
  // The recorded positions count from 0, so index 4 is token 5, while the Balance arrays are
  // indexed by the token number itself.
  EXPECT_EQ(turns[2].positions[0], 1);
  EXPECT_EQ(turns[2].positions[4], 1);
  EXPECT_EQ(Balance::onCarousel[5], 0);  // back on the start, off its loop
  // Both tokens rest on the start point once the turn is over.
  runFor(1);
  auto* start = Balance::generalList[1]->getComponent<PointsGame>();
  // The point keeps its own list of the tokens on it, which has to agree with the positions.
  EXPECT_EQ(start->pgList.size(), 2u);
}

TEST_F(MoveRules, FinalPointShortensTheMoveAndKeepsTheExcess) {
  board_test::setBoard(line(12));
  play({5, 4, 4});
  ASSERT_TRUE(runTurns(3));
  EXPECT_EQ(turns[2].die, 4);
  // The token on 10 needs 2 of the 4 thrown to reach 12. The move is cut to those 2, the other 2
  // go to numWinDown, and the turn record keeps the die as thrown.
  EXPECT_EQ(Balance::numKubicPoints, 2);
  EXPECT_EQ(Balance::numWinDown[1], 2);
  EXPECT_TRUE(logged("EndGame Win 1"));
}

}  // namespace
