// Camera zoom: the fit scale, automatic framing, manual pinch/drag/wheel and the reset button.
#include "frontend/zoom_game.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class ZoomGameTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& camObj = scene().create("Main Camera");
    camObj.transform().setLocalPosition({0, 0, -10});
    cam = &camObj.addComponent<eng::Camera>();
    cam->orthographicSize = 5;
    root = &scene().create("GameGeneral");
    auto& map = scene().create("map", root);
    auto& sprite = map.addComponent<eng::SpriteRenderer>();
    sprite.sprite = std::make_shared<eng::Texture>(2000, 1000);  // 20 x 10 world units
    zoom = &attachZoomGame(*root, &map);
    point(1, {-8, -4, 0});
    point(5, {-4, -4, 0});
    point(20, {8, 4, 0});
    step();
    Balance::currentPlayer = 1;
    Balance::onAI = {0, 0, 1, 1, 1};
  }

  void point(int n, eng::Vec3 at) {
    scene().create("points_" + std::to_string(n), root).transform().setLocalPosition(at);
  }

  // Puts the board at a scale with the store agreeing, as after a fit or a manual zoom.
  void setBoard(float fit, float current, eng::Vec3 pos = {}) {
    Balance::scaleGeneral = fit;
    Balance::scaleGeneralcurrent = current;
    root->transform().setLocalScale({current, current, current});
    root->transform().setLocalPosition(pos);
  }

  void twoFingers(eng::Vec2 a, eng::Vec2 b, eng::Vec2 moveA, eng::Vec2 moveB) {
    engine().input.touches = {{0, a, moveA, eng::TouchPhase::Moved},
                              {1, b, moveB, eng::TouchPhase::Moved}};
  }

  float scale() const { return root->transform().localScale().x; }
  eng::Vec3 pos() const { return root->transform().localPosition(); }

  eng::Camera* cam = nullptr;
  eng::GameObject* root = nullptr;
  ZoomGame* zoom = nullptr;
};

TEST_F(ZoomGameTest, FitScaleFillsTheViewWithAMargin) {
  zoom->setFirstScale();
  // View 17.78 x 10 units, board 20 x 10: the width limits, 0.96 x 17.78 / 20.
  const float expected = 0.96f * (10.f * 1920 / 1080) / 20.f;
  EXPECT_NEAR(Balance::scaleGeneral, expected, 1e-5);
  EXPECT_NEAR(scale(), expected, 1e-5);
  // Measuring again at the new scale gives the same fit.
  zoom->setFirstScale();
  EXPECT_NEAR(scale(), expected, 1e-5);
}

TEST_F(ZoomGameTest, ThrowZoomFactorFollowsTheDieValue) {
  struct Case {
    int die;
    bool adaptive;
    float factor;
  } cases[] = {{1, true, 2.75f}, {2, true, 2.5f}, {3, true, 2.25f}, {4, true, 2.0f},
               {5, true, 1.75f}, {6, true, 1.5f}, {0, true, 1.0f},  {1, false, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.die);
    setBoard(0.5f, 0.5f);
    Balance::numKubicPoints = c.die;
    Balance::optZoomAdaptive = c.adaptive;
    Balance::onZoom = true;
    zoom->setZoom(1, 5, "hodGen");
    EXPECT_FLOAT_EQ(zoom->myScale, c.factor * 0.5f);
    EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, c.factor * 0.5f);
    runFor(0.85f);
    // Framed on the middle of points 1 and 5, (-6, -4), then the turn is called back.
    EXPECT_NEAR(scale(), c.factor * 0.5f, 1e-4);
    EXPECT_NEAR(pos().x, 6 * c.factor * 0.5f, 1e-4);
    EXPECT_NEAR(pos().y, 4 * c.factor * 0.5f, 1e-4);
    EXPECT_FALSE(Balance::onZoom);
    EXPECT_TRUE(zoom->isInvoking("hodGen"));
    runFor(0.15f);
    EXPECT_FALSE(zoom->isInvoking("hodGen"));
  }
}

TEST_F(ZoomGameTest, WithoutFramingTheTurnGoesOnAfterATenthOfASecond) {
  setBoard(0.5f, 0.5f);
  Balance::optZoomHod = false;
  Balance::onZoom = true;
  zoom->setZoom(1, 20, "hodMove");
  EXPECT_FALSE(Balance::onZoom);
  EXPECT_FALSE(eng::tween::isTweening(*root));
  EXPECT_TRUE(zoom->isInvoking("hodMove"));
  runFor(0.12f);
  EXPECT_FALSE(zoom->isInvoking("hodMove"));
  EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(ZoomGameTest, MoveZoomFactorFollowsTheScreenDistance) {
  struct Case {
    eng::Vec2 a, b;
    float factor;
  } cases[] = {
      {{0, 0}, {1000, 100}, 0.8f * 1920 / 1000},  // wider than tall
      {{0, 0}, {100, 900}, 0.6f * 1080 / 900},    // taller than wide
      {{0, 0}, {400, 0}, 2.75f},                  // close together: capped
      {{300, 300}, {300, 300}, 2.75f},            // the same place
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ZoomGame::distanceFactor(c.a, c.b, 1920, 1080), c.factor);

  // Through setZoom: points 1 and 20 lie far apart horizontally on screen.
  setBoard(1, 1);
  Balance::numKubicPoints = 1;  // ignored for a move zoom
  zoom->setZoom(1, 20, "hodMove");
  const float dx = 16 * 1080.f / 10;  // 16 world units at 108 pixels per unit
  EXPECT_NEAR(zoom->myScale, 0.8f * 1920 / dx, 1e-4);
  EXPECT_FLOAT_EQ(zoom->timeAnimation, 0.4f);
  // A jump while the view is zoomed in and panned frames the same stretch of the board.
  runFor(0.5f);
  setBoard(1, 2.25f, {3, -1, 0});
  zoom->setZoom(1, 20, "hodMove");
  EXPECT_NEAR(zoom->myScale, 0.8f * 1920 / dx, 1e-4);
}

TEST_F(ZoomGameTest, PinchIsArmedAfterTwentyFramesAndStaysWithinLimits) {
  setBoard(1, 1);
  Balance::numStep = 2;
  // Spreading the fingers by 100 pixels a frame zooms in by 1 per frame once armed.
  for (int i = 0; i < 20; ++i) {
    twoFingers({800, 540}, {1100, 540}, {-50, 0}, {50, 0});
    step();
  }
  EXPECT_FLOAT_EQ(scale(), 1);
  twoFingers({800, 540}, {1100, 540}, {-50, 0}, {50, 0});
  step();
  EXPECT_NEAR(scale(), 2, 1e-4);
  EXPECT_TRUE(zoom->canvasZoom->activeSelf());
  for (int i = 0; i < 20; ++i) {
    twoFingers({800, 540}, {1100, 540}, {-50, 0}, {50, 0});
    step();
  }
  EXPECT_FLOAT_EQ(scale(), 10);
  EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, 10);

  // Pinching in on the fit-scale board does nothing.
  setBoard(1, 1);
  for (int i = 0; i < 5; ++i) {
    twoFingers({800, 540}, {1100, 540}, {50, 0}, {-50, 0});
    step();
  }
  EXPECT_FLOAT_EQ(scale(), 1);
  // A tiny movement below the threshold does nothing either.
  setBoard(1, 2);
  twoFingers({800, 540}, {1100, 540}, {-0.4f, 0}, {0.4f, 0});
  step();
  EXPECT_FLOAT_EQ(scale(), 2);
}

TEST_F(ZoomGameTest, DragHasADeadZoneThenFollowsTheFinger) {
  setBoard(1, 2);
  Balance::numStep = 2;
  const float ppu = 108;  // pixels per world unit
  headless.press({960, 540});
  step();
  headless.moveTo({960 + 0.45f * ppu, 540});
  step();
  EXPECT_EQ(pos(), (eng::Vec3{0, 0, 0}));
  EXPECT_FALSE(zoom->canvasZoom->activeSelf());
  // Past the dead zone the drag re-anchors there, then moves 1.3 x the finger.
  headless.moveTo({960 + 1.0f * ppu, 540});
  step();
  headless.moveTo({960 + 1.5f * ppu, 540});
  step();
  EXPECT_NEAR(pos().x, 1.3f * 0.5f, 1e-4);
  EXPECT_NEAR(pos().y, 0, 1e-4);
  EXPECT_TRUE(zoom->canvasZoom->activeSelf());
  headless.release({960 + 1.5f * ppu, 540});
  step(2);
  EXPECT_FALSE(zoom->onMove);
}

TEST_F(ZoomGameTest, ManualZoomWaitsWhileTheTurnIsNotTheUsers) {
  struct Case {
    const char* what;
    void (*set)(ZoomGame&);
  } cases[] = {
      {"computer seat", [](ZoomGame&) { Balance::onAI[1] = 1; }},
      {"token moving", [](ZoomGame&) { Balance::numStep = 3; }},
      {"blocked", [](ZoomGame& z) { z.setBlock(true); }},
      {"token walking", [](ZoomGame&) { Balance::onFishkaMove = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Balance::onAI[1] = 0;
    Balance::numStep = 2;
    Balance::onFishkaMove = false;
    zoom->setBlock(false);
    c.set(*zoom);
    setBoard(1, 2);
    headless.press({960, 540});
    step();
    headless.moveTo({960 + 300, 540});
    step();
    headless.moveTo({960 + 400, 540});
    step();
    headless.release({960 + 400, 540});
    step(2);
    headless.wheel(3);
    step();
    EXPECT_EQ(pos(), (eng::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(scale(), 2);
  }
}

TEST_F(ZoomGameTest, WheelZoomsInAndBackToTheFitButNotBelow) {
  setBoard(1, 1);
  Balance::numStep = 1;
  headless.wheel(1);
  step();
  EXPECT_NEAR(scale(), 1.1f, 1e-5);
  headless.wheel(-5);
  step();
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, 1);
}

TEST_F(ZoomGameTest, RightButtonDragPansAZoomedBoard) {
  setBoard(1, 1);
  Balance::numStep = 2;
  auto& in = engine().input;
  in.secondaryHeld = true;
  in.secondaryDelta = {108, 54};  // one and a half world units at 108 pixels per unit
  step();
  EXPECT_EQ(pos(), (eng::Vec3{0, 0, 0}));  // the whole board does not pan
  setBoard(1, 2);
  in.secondaryHeld = true;
  in.secondaryDelta = {108, 54};
  step();
  EXPECT_NEAR(pos().x, 1, 1e-4);
  EXPECT_NEAR(pos().y, 0.5f, 1e-4);
  EXPECT_TRUE(zoom->canvasZoom->activeSelf());
  in.secondaryHeld = false;
}

TEST_F(ZoomGameTest, ResetButtonReturnsToTheFramingWhileChoosing) {
  setBoard(0.5f, 0.5f);
  Balance::numKubicPoints = 2;
  zoom->setZoom(1, 5, "hodGen");
  runFor(1);
  const float framed = zoom->myScale;
  const eng::Vec3 target = zoom->targetPos;
  // The player zooms and drags by hand, then presses the button.
  setBoard(0.5f, 4, {3, -2, 0});
  zoom->canvasZoom->setActive(true);
  Balance::numStep = 2;
  zoom->resetZoomButton();
  EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, framed);
  EXPECT_FALSE(zoom->canvasZoom->activeSelf());
  EXPECT_TRUE(zoom->resetPausa);
  runFor(0.45f);
  EXPECT_NEAR(scale(), framed, 1e-4);
  EXPECT_NEAR(pos().x, target.x, 1e-4);
  EXPECT_NEAR(pos().y, target.y, 1e-4);
  // Pressed again within 0.8 s: ignored.
  setBoard(0.5f, 4, {3, -2, 0});
  zoom->resetZoomButton();
  runFor(0.2f);
  EXPECT_FLOAT_EQ(scale(), 4);
  runFor(0.2f);
  EXPECT_FALSE(zoom->resetPausa);

  // Outside the choosing phase it goes back to the whole board.
  Balance::numStep = 1;
  zoom->resetZoomButton();
  runFor(0.45f);
  EXPECT_NEAR(scale(), 0.5f, 1e-4);
  EXPECT_NEAR(pos().x, 0, 1e-4);
  EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, 0.5f);
}

TEST_F(ZoomGameTest, ResetZoomStartsNoTweenWhenTheBoardIsAlreadyWhole) {
  setBoard(0.5f, 0.5f);
  Balance::onZoom = true;
  zoom->resetZoom();
  EXPECT_TRUE(Balance::onZoom);
  EXPECT_FALSE(eng::tween::isTweening(*root));

  setBoard(0.5f, 1.2f, {2, 1, 0});
  Balance::onZoom = false;
  zoom->resetZoom();
  EXPECT_TRUE(Balance::onZoom);
  EXPECT_FLOAT_EQ(Balance::scaleGeneralcurrent, 0.5f);
  runFor(0.45f);
  EXPECT_FALSE(Balance::onZoom);
  EXPECT_NEAR(scale(), 0.5f, 1e-5);
  EXPECT_NEAR(pos().x, 0, 1e-5);
}

}  // namespace
