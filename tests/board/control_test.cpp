// Board input: throwing by a swipe from the die zone and choosing a point by a tap.
#include "board/control.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "board/play_events.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/core/physics.h"
#include "engine/render/components.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class ControlTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    engine().platform.screenWidth = 1280;
    engine().platform.screenHeight = 720;
    auto& camObj = scene().create("Main Camera");
    camObj.transform().setPosition({0, 0, -10});
    cam = &camObj.addComponent<eng::Camera>();
    kubic = buildKubic(scene()).getComponent<MyKubic>();

    // Points 1..6 in a row across the board, each with its touch zone.
    for (int n = 1; n <= 6; ++n) {
      auto& o = scene().create("points_" + std::to_string(n));
      o.setTag("points");
      o.transform().setPosition({-6.f + 1.5f * static_cast<float>(n), 2, 0});
      o.addComponent<PointsGame>().myNumber = n;
      o.addComponent<eng::BoxCollider>().size = {1, 1, 0.2f};
    }
    auto& token = scene().create("fishka10");
    token.addComponent<Fishka>().myNumber = 1;
    Balance::currentPg = &token;
    Balance::currentPlayer = 1;
    Balance::onAI = {0, 0, 1, 1, 1};
    Balance::currentPos[1] = 2;

    // The turn controller is not started here: only its forwarding of the throw is used.
    auto& logicObj = scene().create("GameLogic");
    logic = &logicObj.addComponent<GameLogic>();
    logic->setEnabled(false);
    logic->myKubic = kubic;
    control = &logicObj.addComponent<Control>();
    step();
    kubic->startKubic();
  }
  eng::Vec2 screenOf(eng::Vec3 world) const {
    const eng::Vec3 s = cam->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  eng::Vec2 dieOnScreen() const { return screenOf(kubic->pointStart->transform().position()); }
  eng::Vec2 pointOnScreen(int n) const {
    return screenOf(eng::find("points_" + std::to_string(n))->transform().position());
  }
  // A swipe up and to the left from the die, slope 0.7.
  void swipeFromDie(float seconds = 0.3f) {
    const eng::Vec3 from = kubic->pointStart->transform().position();
    headless.swipe(dieOnScreen(), screenOf(from + eng::Vec3{-2, 1.4f, 0}), seconds);
  }
  void tapPoint(int n, int fingers = 1) {
    headless.press(pointOnScreen(n));
    if (fingers > 1) engine().input.touches.push_back({1, {10, 10}, {}, eng::TouchPhase::Began});
    step();
    headless.release(pointOnScreen(n));
    if (fingers > 1) engine().input.touches.push_back({1, {10, 10}, {}, eng::TouchPhase::Moved});
    step();
  }
  eng::Camera* cam = nullptr;
  MyKubic* kubic = nullptr;
  GameLogic* logic = nullptr;
  Control* control = nullptr;
};

}  // namespace

TEST_F(ControlTest, SwipeFromTheDieZoneThrowsAlongItsSlope) {
  runFor(0.6f);
  swipeFromDie();
  ASSERT_TRUE(kubic->onMove);
  EXPECT_EQ(kubic->lastClass(), 2);
  EXPECT_TRUE(Balance::onStartHelp);
  EXPECT_NEAR(control->pointTouch->transform().position().z,
              kubic->pointStart->transform().position().z, 1e-5f);
}

TEST_F(ControlTest, InputIsIgnoredWhenItMustBe) {
  // Within the first half second.
  swipeFromDie(0.2f);
  EXPECT_FALSE(kubic->onMove);
  runFor(0.6f);

  Balance::onPause = true;
  swipeFromDie();
  EXPECT_FALSE(kubic->onMove);
  Balance::onPause = false;

  Balance::onAI[1] = 1;
  swipeFromDie();
  EXPECT_FALSE(kubic->onMove);
  Balance::onAI[1] = 0;

  // Released over the die zone itself.
  headless.swipe(dieOnScreen(), dieOnScreen() + eng::Vec2{5, 5}, 0.2f);
  EXPECT_FALSE(kubic->onMove);

  // Released 1.2 s after the press.
  swipeFromDie(1.2f);
  EXPECT_FALSE(kubic->onMove);

  // A press elsewhere, released far away.
  headless.swipe(pointOnScreen(3), pointOnScreen(6), 0.2f);
  EXPECT_FALSE(kubic->onMove);

  swipeFromDie();
  EXPECT_TRUE(kubic->onMove);
}

TEST_F(ControlTest, TapChoosesThePointInTestModeUnlessBlocked) {
  runFor(0.6f);
  Balance::testMode = true;
  Balance::numKubicPoints = 0;

  Balance::optAutoHod = true;
  tapPoint(5);
  Balance::optAutoHod = false;
  Balance::onZoom = true;
  tapPoint(5);
  Balance::onZoom = false;
  tapPoint(5, 2);
  Balance::onAI[1] = 1;
  tapPoint(5);
  Balance::onAI[1] = 0;
  EXPECT_EQ(Balance::numKubicPoints, 0);

  tapPoint(5);
  EXPECT_EQ(Balance::numKubicPoints, 3);  // three ahead of the token on 2
  tapPoint(1);
  EXPECT_EQ(Balance::numKubicPoints, 5);  // behind it: plus 6

  // Press on a point, release on another within 0.5 s: the point under the release counts.
  headless.press(pointOnScreen(3));
  step();
  headless.release(pointOnScreen(6));
  step();
  EXPECT_EQ(Balance::numKubicPoints, 4);

  // Pressed too long ago.
  headless.press(pointOnScreen(3));
  step();
  runFor(0.6f);
  headless.release(pointOnScreen(3));
  step();
  EXPECT_EQ(Balance::numKubicPoints, 4);
}

TEST_F(ControlTest, DieStaysInTheLowerRightCornerWhenTheWindowChanges) {
  for (auto [w, h] : {std::pair{1280, 720}, {800, 800}, {1920, 1080}}) {
    engine().platform.screenWidth = w;
    engine().platform.screenHeight = h;
    step();
    const eng::Vec2 at = dieOnScreen();
    EXPECT_GT(at.x, w * 0.75f) << w << "x" << h;
    EXPECT_LT(at.x, static_cast<float>(w));
    EXPECT_GT(at.y, 0.f);
    EXPECT_LT(at.y, h * 0.3f) << w << "x" << h;
  }
}

TEST_F(ControlTest, ATapBesideTheTargetNamesTheTargetAndTheTargetItselfMoves) {
  runFor(0.6f);
  std::vector<play::Event> told;
  play::listener = [&told](const play::Event& e) { told.push_back(e); };
  Balance::numStep = 2;
  Balance::numpointsEnd = 6;
  Balance::numKubicPoints = 3;  // the token on 2 goes to 5
  tapPoint(4);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].what, play::What::WrongPoint);
  EXPECT_EQ(told[0].from, 4);
  EXPECT_EQ(told[0].to, 5);
  // A throw past the final point has the final point as its target.
  Balance::numKubicPoints = 5;
  tapPoint(3);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].to, 6);
  // The target itself: the move is made and nothing is said about a wrong tap.
  tapPoint(6);
  EXPECT_EQ(Balance::numStep, 3);
  for (size_t i = 2; i < told.size(); ++i) EXPECT_NE(told[i].what, play::What::WrongPoint);
  play::listener = nullptr;
}
