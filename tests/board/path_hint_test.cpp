// The flashing path hint and the choice of a target by a person.
#include <gtest/gtest.h>

#include "board/fishka.h"
#include "board_fixture.h"
#include "state/scene_names.h"

using board_test::line;

namespace {

class PathHint : public board_test::BoardTest {
 protected:
  // A person on seat 1 whose throw is over: the move is offered with the die value `die`.
  Fishka& offer(int from, int die) {
    Balance::onAI = {0, 0, 1, 1, 1};
    Balance::optZoomHod = false;
    eng::loadScene(scene::game);
    runFor(1.5f);
    logic = eng::find("GameLogic")->getComponent<GameLogic>();
    Fishka& f = *Balance::currentPg->getComponent<Fishka>();
    Balance::currentPos[1] = from;
    f.transform().setPosition(
        Balance::generalList[static_cast<size_t>(from)]->transform().position());
    Balance::numKubicPoints = die;
    Balance::numStep = 2;
    logic->setPatch();
    return f;
  }
  static int arrows(const Fishka& f) {
    int n = 0;
    for (auto* m : f.poinsArray) n += m->name() == "trailArrow";
    return n;
  }
  GameLogic* logic = nullptr;
};

TEST_F(PathHint, MarksPerSegmentFollowTheDistance) {
  struct Case {
    float spacing;
    size_t marks;
  };
  for (Case c : {Case{1.0f, 3}, Case{1.3f, 4}, Case{0.7f, 2}, Case{2.0f, 5}}) {
    SCOPED_TRACE(c.spacing);
    TearDown();
    SetUp();
    board_test::setBoard(line(12), c.spacing);
    Fishka& f = offer(1, 3);
    ASSERT_EQ(f.poinsArray.size(), c.marks);
    EXPECT_EQ(f.poinsArray.back()->name(), "trailArrow");
    EXPECT_EQ(arrows(f), 1);
  }
}

TEST_F(PathHint, GrowsToTheWholeMoveAndStopsAtTheLastPoint) {
  board_test::setBoard(line(12), 1.0f);
  Fishka& f = offer(10, 6);
  EXPECT_TRUE(f.onPatch);
  // One pass lit and one put out, then the trail covers the move: two segments remain
  // before the end of the board.
  runFor(1.2f);
  EXPECT_EQ(arrows(f), 2);
  EXPECT_EQ(f.poinsArray.size(), 6u);
}

TEST_F(PathHint, OnlyTheTargetIsAcceptedAndTheMoveClearsTheHint) {
  board_test::setBoard(line(12), 1.0f);
  Fishka& f = offer(4, 3);
  for (int wrong : {1, 5, 6, 8, 12}) {
    logic->setPoints(wrong);
    EXPECT_EQ(Balance::numStep, 2) << wrong;
  }
  EXPECT_TRUE(f.onPatch);
  logic->setPoints(7);
  EXPECT_EQ(Balance::numStep, 3);
  EXPECT_FALSE(f.onPatch);
  EXPECT_TRUE(f.poinsArray.empty());
  // The walk visits 5, 6, 7; the position changes once the walk is over.
  EXPECT_EQ(Balance::currentPos[1], 4);
  ASSERT_TRUE(runUntil([] { return Balance::currentPos[1] != 4; }, 5));
  EXPECT_EQ(Balance::currentPos[1], 7);
}

TEST_F(PathHint, FinalPointAcceptsEveryPointFromItOn) {
  board_test::setBoard(line(14, {{12, {9}}, {14, {0}}}), 1.0f);  // 12 is the final point
  offer(10, 4);
  logic->setPoints(11);
  EXPECT_EQ(Balance::numStep, 2);
  logic->setPoints(13);
  EXPECT_EQ(Balance::numStep, 3);
  EXPECT_EQ(Balance::numKubicPoints, 2);
  EXPECT_EQ(Balance::numWinDown[1], 2);
}

TEST_F(PathHint, OnACarouselOnlyPointsOfTheLoopCount) {
  board_test::setBoard(line(12), 1.0f);
  Balance::onCarousel[1] = 1;
  Balance::carouselPoint_1[1] = 5;
  Balance::carouselPoint_2[1] = 8;
  Fishka& f = offer(7, 3);
  // The one-point trail runs from the token to 8; the full one wraps round to 5 and 6.
  runFor(1.2f);
  EXPECT_EQ(arrows(f), 3);
  for (int wrong : {10, 4, 9}) logic->setPoints(wrong);
  EXPECT_EQ(Balance::numStep, 2);
  logic->setPoints(6);
  EXPECT_EQ(Balance::numStep, 3);
}

TEST_F(PathHint, AutoMoveNeedsNoTap) {
  board_test::setBoard(line(12), 1.0f);
  Balance::optAutoHod = true;
  offer(2, 3);
  EXPECT_EQ(Balance::numStep, 3);  // setPatch moved the token at once
  ASSERT_TRUE(runUntil([] { return Balance::currentPos[1] != 2; }, 5));
  EXPECT_EQ(Balance::currentPos[1], 5);
}

}  // namespace
