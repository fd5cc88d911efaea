// The computer player's choice of token and target.
#include <gtest/gtest.h>

#include <map>

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/my_ai.h"
#include "board/my_kubic.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

struct PointSpec {
  int type = 0;
  std::string typemove;
  int to = 0;
};

class AiTest : public testing_support::HeadlessTest {
 protected:
  // A board of `count` points, plain unless listed; seat 1 with tokens 1 and 5.
  void board(int count, int end, const std::map<int, PointSpec>& special) {
    Balance::numpoints = count;
    Balance::numpointsEnd = end;
    Balance::generalList.assign(static_cast<size_t>(count + 1), nullptr);
    for (int n = 1; n <= count; ++n) {
      auto& o = scene().create("points_" + std::to_string(n));
      auto& p = o.addComponent<PointsGame>();
      p.myNumber = n;
      if (auto it = special.find(n); it != special.end()) {
        p.myType = it->second.type;
        p.myTypemove = it->second.typemove;
        p.myNumberTo = it->second.to;
      }
      Balance::generalList[static_cast<size_t>(n)] = &o;
    }
    for (int t : {1, 5}) {
      auto& o = scene().create("fishka" + std::to_string(t));
      o.addComponent<Fishka>().myNumber = t;
      tokens[t] = &o;
    }
    Balance::currentPlayer = 1;
    Balance::currentPg = tokens[1];
    ai = &scene().create("GameLogic").addComponent<MyAI>();
  }
  std::map<int, eng::GameObject*> tokens;
  MyAI* ai = nullptr;
};

}  // namespace

TEST_F(AiTest, LandingScoresFollowThePointType) {
  board(60, 30,
        {{3, {1, "", 0}},
         {4, {2, "", 0}},
         {5, {4, "", 1}},
         {6, {6, "", 0}},
         {7, {5, "", 0}},
         {8, {3, "w4", 12}},   // forward jump of 4
         {15, {3, "s3", 12}},  // backward jump of 3, within 20 of the end
         {9, {3, "s3", 6}},    // backward jump of 3, further away
         {11, {3, "0", 14}},   // a jump without a symbol counts as 1
         {30, {9, "", 0}}});
  struct Case {
    int point, score;
  } cases[] = {{3, 1},   {4, -1}, {5, -10}, {6, -1},  {7, 0}, {8, 4},
               {15, -5}, {9, -3}, {11, 1},  {30, 10}, {2, 0}, {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(ai->scorePoint(c.point, 30), c.score) << c.point;
}

TEST_F(AiTest, ModernPlayMovesTheTokenThatLandsBetter) {
  board(30, 30, {{7, {2, "", 0}}});
  Balance::optOnTwoPg = true;
  Balance::numKubicPoints = 3;
  struct Case {
    int first, second, current;  // token positions; token number on turn
    bool change;
    int point;
  } cases[] = {
      {4, 9, 1, true, 0},    // 7 is a missed turn, 12 is plain: switch to the second token
      {4, 9, 5, false, 12},  // already on the second token
      {2, 5, 1, true, 0},    // both plain: the one further ahead
      {6, 3, 1, false, 9},  {8, 8, 5, true, 0},  // same point: the first token
  };
  for (const auto& c : cases) {
    Balance::currentPos[1] = c.first;
    Balance::currentPos[5] = c.second;
    Balance::currentPg = tokens[c.current];
    const MyAI::Choice got = ai->chooseHod();
    EXPECT_EQ(got.changeFishka, c.change) << c.first << " " << c.second;
    if (!c.change) {
      EXPECT_EQ(got.point, c.point) << c.first << " " << c.second;
    }
  }
}

TEST_F(AiTest, StrictEndJudgesTheBounceAndChoosesTheFinalPoint) {
  board(20, 20, {{17, {1, "", 0}}, {20, {9, "", 0}}});
  Balance::optOnTwoPg = true;
  Balance::optEndStrictly = true;
  Balance::numKubicPoints = 5;
  Balance::currentPos[1] = 18;  // lands on 17 after bouncing: an extra throw
  Balance::currentPos[5] = 1;   // lands on 6, plain
  MyAI::Choice got = ai->chooseHod();
  EXPECT_FALSE(got.changeFishka);
  EXPECT_EQ(got.point, 20);

  // The same bounce onto a point that sends the token home: the other token moves.
  board(20, 20, {{17, {4, "", 1}}});
  Balance::optOnTwoPg = true;
  Balance::optEndStrictly = true;
  Balance::currentPos[1] = 18;
  Balance::currentPos[5] = 1;
  EXPECT_TRUE(ai->chooseHod().changeFishka);

  // A token riding a carousel 14..18 never passes the final point: it is moved round its loop.
  board(20, 20, {});
  Balance::optOnTwoPg = true;
  Balance::optEndStrictly = true;
  Balance::numKubicPoints = 4;
  Balance::currentPos[1] = 18;
  Balance::currentPos[5] = 1;
  Balance::onCarousel[1] = 1;
  Balance::carouselPoint_1[1] = 14;
  Balance::carouselPoint_2[1] = 18;
  got = ai->chooseHod();
  EXPECT_FALSE(got.changeFishka);
  EXPECT_EQ(got.point, 17);
}

TEST_F(AiTest, TargetAfterASwitchAndInClassicPlay) {
  board(30, 20, {});
  Balance::numKubicPoints = 4;
  Balance::currentPos[1] = 18;
  EXPECT_EQ(ai->chooseHod().point, 22);  // classic: the plain target, shortened by the rules
  ai->onFishkaChange = true;
  EXPECT_EQ(ai->chooseHod().point, 20);  // after a switch: never past the final point

  // On a carousel loop 5..8 a token on 7 with a 3 goes round to 6.
  ai->onFishkaChange = false;
  Balance::currentPos[1] = 7;
  Balance::numKubicPoints = 3;
  Balance::onCarousel[1] = 1;
  Balance::carouselPoint_1[1] = 5;
  Balance::carouselPoint_2[1] = 8;
  EXPECT_EQ(ai->chooseHod().point, 6);
}

TEST_F(AiTest, ThrowsHalfASecondAfterItsTurnStartsAndWaitsOutAPause) {
  MyKubic* kubic = buildKubic(scene()).getComponent<MyKubic>();
  auto& logicObj = scene().create("GameLogic");
  auto& logic = logicObj.addComponent<GameLogic>();
  logic.setEnabled(false);  // only its forwarding of the throw is used
  logic.myKubic = kubic;
  auto& ai = logicObj.addComponent<MyAI>();
  ai.gameLogic = &logic;
  step();

  kubic->startKubic();
  ai.startHod();
  runFor(0.4f);
  EXPECT_FALSE(kubic->onMove);
  runFor(0.2f);
  EXPECT_TRUE(kubic->onMove);
  ASSERT_TRUE(runUntil([] { return Balance::numStep == 2; }, 5));

  kubic->startKubic();
  Balance::onPause = true;
  ai.startHod();
  runFor(3);
  EXPECT_FALSE(kubic->onMove);
  Balance::onPause = false;
  step(2);
  EXPECT_TRUE(kubic->onMove);
}
