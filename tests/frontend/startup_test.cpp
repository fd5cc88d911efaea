// The start-up scene's frame rate, the menu's silent first switch and its way back to the
// right catalogue, the frame-rate readout and the title outline.
#include <gtest/gtest.h>

#include "app_menu_fixture.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "frontend/custom_outline.h"
#include "frontend/main_menu.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"
#include "state/scene_names.h"

namespace {

using testing_support::AppMenuTest;

TEST_F(AppMenuTest, StartUpRunsAtTheScreensRateOrSixty) {
  // Each pair is the refresh rate the screen reports and the frame rate expected from it: 0, no
  // usable rate, falls back to 60, while 90 and 144 are taken as they are.
  for (const auto& [screen, rate] : {std::pair{0, 60}, std::pair{90, 90}, std::pair{144, 144}}) {
    SCOPED_TRACE(screen);
    engine().platform.refreshRate = screen;
    // No case expects 1, so a pass proves that loading the scene set the rate, not a value left by
    // the previous round.
    engine().time.targetFrameRate = 1;
    eng::loadScene(scene::loading);
    step(2);
    EXPECT_EQ(engine().time.targetFrameRate, rate);
  }
}

TEST_F(AppMenuTest, MenuSwitchesSilentlyFirstAndClicksLater) {
  eng::loadScene(scene::menu);
  runFor(0.5f);
  ASSERT_TRUE(shown("canvasMenu"));
  EXPECT_FALSE(shown("canvasLoad"));
  EXPECT_TRUE(Balance::mySound->requested().empty());
  tap("canvasMenu/035_optiontitle");
  // The whole list is compared, so the tap must ask for exactly one sound.
  EXPECT_EQ(Balance::mySound->requested(), (std::vector<int>{1}));
}

TEST_F(AppMenuTest, MenuReturnsToTheCatalogueTheGameCameFrom) {
  testing_support::CatalogueStandIn::readOnArrival = false;
  engine().scenes.registerScene(scene::selectServer, [](eng::Scene& s) { s.create("server"); });
  for (const auto& [server, scene] :
       {std::pair{true, scene::selectServer}, std::pair{false, scene::select}}) {
    Balance::onServer = server;
    Balance::numHod = 7;  // the last game's turn count, cleared on the way out
    eng::loadScene(scene::menu);
    runFor(0.2f);
    eng::find("MainMenu")->getComponent<MainMenu>()->exitToSelect();
    EXPECT_TRUE(reach(scene));
    EXPECT_EQ(Balance::numHod, 0);
  }
}

TEST_F(AppMenuTest, FiveTapsShowTheFrameRateAndFiveMoreHideIt) {
  eng::loadScene(scene::menu);
  runFor(0.5f);
  eng::ui::Text* readout = eng::ui::labelOf(*at("fpsTarget"));
  // Four taps are one short. The fifth comes after a 0.6 s pause and still counts, so the taps
  // need not be quick.
  for (int i = 0; i < 4; ++i) tap("fpsTarget");
  runFor(0.6f);
  EXPECT_FALSE(Balance::onFps);
  EXPECT_EQ(readout->text, "");
  tap("fpsTarget");
  EXPECT_TRUE(Balance::onFps);
  runFor(0.6f);
  EXPECT_EQ(readout->text, "60.00 FPS");  // the headless clock's frames are 1/60 s
  // The count starts afresh after the switch: five more taps are needed to hide the readout, and
  // its text must be empty two frames later.
  for (int i = 0; i < 5; ++i) tap("fpsTarget");
  step(2);
  EXPECT_FALSE(Balance::onFps);
  EXPECT_EQ(readout->text, "");
}

TEST(CustomOutlineTest, EightCopiesInTheirOrderAroundTheText) {
  const auto o = CustomOutline::offsets(2);
  // Compared index by index, so a change of order fails too. For 2 the diagonal copies lie about
  // 2.83 from the text and the straight ones 3, a nearly even ring.
  const eng::Vec2 expected[8] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2},
                                 {0, 3}, {3, 0},  {-3, 0}, {0, -3}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(o[size_t(i)].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(o[size_t(i)].y, expected[i].y) << i;
  }
}

}  // namespace
