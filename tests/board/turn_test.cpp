// A person's turn in the real game scene, driven by injected input only.
#include <gtest/gtest.h>

#include "board/fishka.h"
#include "board/my_kubic.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class PersonTurnTest : public testing_support::HeadlessTest {
 protected:
  static eng::Vec2 onScreen(eng::Vec3 world) {
    const eng::Vec3 s = eng::Camera::main()->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  static eng::Vec2 pointOnScreen(int n) {
    return onScreen(eng::find("points_" + std::to_string(n))->transform().position());
  }
};

}  // namespace

TEST_F(PersonTurnTest, SwipeThrowsAndOnlyATapOnTheTargetMovesTheToken) {
  session::PlayOptions o;
  o.game = "Q73100001";
  o.seats = {0, 1};
  o.haveSeed = true;
  o.seed = 7;
  o.dice = {3};
  o.quiet = true;
  const state::Status started = session::startPlay(o);
  ASSERT_TRUE(started) << started.failure().message();

  // The first turn is the person's: the die waits for a swipe.
  ASSERT_TRUE(runUntil(
      [] { return eng::find("kubic") && Balance::numStep == 1 && Balance::currentPg; }, 30));
  ASSERT_EQ(Balance::currentPlayer, 1);
  runFor(0.6f);
  MyKubic* kubic = eng::find("kubic")->getComponent<MyKubic>();
  ASSERT_NE(kubic, nullptr);
  EXPECT_FALSE(kubic->onMove);

  const eng::Vec3 start = kubic->pointStart->transform().position();
  headless.swipe(onScreen(start), onScreen(start + eng::Vec3{-2.5f, 1.2f, 0}), 0.25f);
  ASSERT_TRUE(kubic->onMove);
  EXPECT_EQ(kubic->lastClass(), 3);
  EXPECT_EQ(Balance::numKubicPoints, 3);
  // The help arrow has done its job.
  EXPECT_EQ(eng::find("helpKubic")->getComponent<eng::Animator>()->currentState(), "stopStrelka");

  // The move is offered once the die is home and the view has framed the move.
  Fishka* token = Balance::currentPg->getComponent<Fishka>();
  ASSERT_TRUE(
      runUntil([&] { return Balance::numStep == 2 && !Balance::onZoom && token->onPatch; }, 10));
  const int from = Balance::currentPos[1];

  headless.tap(pointOnScreen(from + 2));
  runFor(0.3f);
  EXPECT_EQ(Balance::numStep, 2);
  EXPECT_EQ(Balance::currentPos[1], from);
  EXPECT_TRUE(token->onPatch);

  headless.tap(pointOnScreen(from + 3));
  EXPECT_EQ(Balance::numStep, 3);
  ASSERT_TRUE(runUntil([&] { return Balance::currentPlayer == 2; }, 30));
  EXPECT_EQ(Balance::currentPos[1], from + 3);
}
