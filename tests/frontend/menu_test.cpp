// The menu scene: seat rules, the rule-set switch with the options panel, and a visit from
// start-up through the menu into a game and back, by taps; the settings the menu wrote are
// read back by the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app_menu_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/keyboard_focus.h"
#include "frontend/canvas_options.h"
#include "frontend/canvas_players.h"
#include "frontend/main_menu.h"
#include "frontend/player_button.h"
#include "state/balance.h"
#include "state/scene_names.h"

namespace {

using testing_support::AppMenuTest;

struct SeatCase {
  const char* what;
  int storedPlayers;
  std::vector<int> storedAI;
  std::vector<int> presses;  // seat buttons pressed, in order
  std::vector<int> types;    // seat types 1..4 after the presses
  int players;               // stored count after leaving the panel
  std::vector<int> ai;       // stored onAI after leaving the panel
};

TEST_F(AppMenuTest, SeatPanelKeepsTheActiveSeatsContiguous) {
  const SeatCase cases[] = {
      {"two stored seats open seats 3 and 4 off",
       2,
       {0, 0, 1, 1, 1},
       {},
       {0, 1, 2, 2},
       2,
       {0, 0, 1, 1, 1}},
      {"four stored seats take their stored types",
       4,
       {0, 1, 0, 1, 0},
       {},
       {1, 0, 1, 0},
       4,
       {0, 1, 0, 1, 0}},
      {"seat 3 off turns seat 4 off", 4, {0, 0, 1, 1, 1}, {3}, {0, 1, 2, 2}, 2, {0, 0, 1, 1, 1}},
      {"seat 4 off leaves seat 3 alone", 4, {0, 0, 1, 1, 1}, {4}, {0, 1, 1, 2}, 3, {0, 0, 1, 1, 1}},
      {"seat 4 cannot play while seat 3 is off",
       2,
       {0, 0, 1, 1, 1},
       {4},
       {0, 1, 2, 2},
       2,
       {0, 0, 1, 1, 1}},
      {"seats 1 and 2 are never off",
       2,
       {0, 0, 1, 1, 1},
       {1, 1, 2},
       {0, 0, 2, 2},
       2,
       {0, 0, 0, 1, 1}},
      {"a seat switched on again starts as a person",
       3,
       {0, 0, 1, 1, 1},
       {3, 3},
       {0, 1, 0, 2},
       3,
       {0, 0, 1, 0, 1}},
  };
  Balance::gamename = "Forest Trail";
  for (const SeatCase& c : cases) {
    SCOPED_TRACE(c.what);
    Balance::numPlayers = c.storedPlayers;
    Balance::onAI = c.storedAI;
    eng::loadScene(scene::menu);
    runFor(0.7f);
    auto* seats = eng::find("CanvasPlayers")->getComponent<CanvasPlayers>();
    for (int seat : c.presses) seats->myBut[size_t(seat)]->switchType();
    std::vector<int> types;
    for (int seat = 1; seat <= 4; ++seat) types.push_back(seats->myBut[size_t(seat)]->myType);
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(seats->numPlayersText->text,
              Balance::textGame["025_NumPlayers"] + std::to_string(c.players));
    seats->setExit();
    EXPECT_EQ(Balance::numPlayers, c.players);
    EXPECT_EQ(Balance::onAI, c.ai);
  }
}

TEST_F(AppMenuTest, RuleSetDecidesWhichEndingOptionsThePersonMayChange) {
  Balance::optAutoHod = true;
  eng::loadScene(scene::menu);
  runFor(0.7f);
  auto* options = eng::find("CanvasOptions")->getComponent<CanvasOptions>();
  auto* menu = eng::find("MainMenu")->getComponent<MainMenu>();

  // Modern: strict ending on and locked, automatic move off and locked.
  menu->startNumPlayer();
  tap("ModerClassicToggle/024_LabelModern");
  EXPECT_TRUE(Balance::optOnTwoPg);
  menu->startOptions();
  step(2);
  EXPECT_TRUE(options->optEndStrictly->isOn());
  EXPECT_FALSE(options->optEndStrictly->interactable);
  EXPECT_FALSE(options->optAutoHod->isOn());
  EXPECT_FALSE(options->optAutoHod->interactable);

  // Classic: strict ending off, automatic move as it was (off now), both unlocked.
  menu->startNumPlayer();
  step();
  Balance::optAutoHod = true;
  tap("ModerClassicToggle/023_LabelClassic");
  EXPECT_FALSE(Balance::optOnTwoPg);
  EXPECT_FALSE(Balance::optEndStrictly);
  EXPECT_TRUE(Balance::optAutoHod);
  menu->startOptions();
  step(2);
  EXPECT_FALSE(options->optEndStrictly->isOn());
  EXPECT_TRUE(options->optEndStrictly->interactable);
  EXPECT_TRUE(options->optAutoHod->isOn());
  EXPECT_TRUE(options->optAutoHod->interactable);

  // The effects toggle shows the negation of the option; media sub-options follow media.
  EXPECT_EQ(options->optOnEffect->isOn(), !Balance::optOnEffect);
  tap("CanvasOptions/canvasOptions/029_onMedia");
  EXPECT_FALSE(options->optOnMediaPicture->interactable);
  EXPECT_FALSE(options->optOnCancelMedia->interactable);
}

TEST_F(AppMenuTest, AVisitFromStartUpToAGameAndBackIsStoredForTheNextStart) {
  Balance::setLanguage("ru");  // as if the catalogue had switched the language
  Balance::numPlayers = 2;     // two people played last time
  Balance::onAI = {0, 0, 0, 0, 0};
  startToMenu();
  EXPECT_EQ(eng::find("nameTitle")->getComponent<eng::ui::Text>()->text, Balance::gamename);
  EXPECT_FALSE(Balance::gamename.empty());
  EXPECT_TRUE(std::filesystem::exists(dataDir / "vars.tb"));

  // Seats: one person and two computers (seat 3 goes off, person, computer).
  tap("canvasMenu/041_StartPlayers");
  ASSERT_TRUE(shown("canvasPlayers"));
  step(2);
  EXPECT_EQ(at("canvasPlayers/player4")->getComponent<eng::ui::Image>()->color,
            (eng::Color{150, 150, 150, 255}));  // an off seat is grey
  tap("canvasPlayers/player2");
  tap("canvasPlayers/player3");
  tap("canvasPlayers/player3");
  tap("canvasPlayers/backButton");
  EXPECT_TRUE(shown("canvasMenu"));
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 1, 0}));

  // Options: strict ending on, a faster die.
  tap("canvasMenu/035_optiontitle");
  ASSERT_TRUE(shown("canvasOptions"));
  tap("canvasOptions/020_EndStrictly");
  tap("canvasOptions/038_Speed_slider", {0.9f, 0.5f});
  const float speed = Balance::optSpeedKubic;
  EXPECT_GT(speed, 3.0f);
  headless.key(eng::Key::Escape);  // the options panel's way back, as its back arrow
  step(3);
  EXPECT_TRUE(shown("canvasMenu"));
  EXPECT_TRUE(Balance::optEndStrictly);

  // Start: the game scene with those seats.
  tap("canvasMenu/041_StartPlayers");
  tap("canvasPlayers/040_startGame");
  ASSERT_TRUE(reach(scene::game));
  EXPECT_EQ(Balance::numPlayers, 3);
  runFor(1.0f);

  // The game's pause panel opens the same options: sound off, back to the pause panel.
  tap("canvasGame/pauseButton");
  tap("canvasPause/setOptions");
  ASSERT_TRUE(shown("canvasOptions"));
  EXPECT_TRUE(Balance::onPause);
  tap("canvasOptions/031_onSound");
  headless.key(eng::Key::Escape);
  step(3);
  EXPECT_TRUE(shown("canvasPause"));
  EXPECT_FALSE(Balance::onSound);
  EXPECT_TRUE(Balance::optEndStrictly);

  // Leaving the game returns to the menu, from which the back arrow and "yes" return to the
  // catalogue.
  // "Go to Menu" asks first: no stays in the game, Enter answers yes.
  tap("canvasPause/toMenu");
  ASSERT_TRUE(shown("leaveQuestion"));
  tap("leaveQuestion/question/012_No");
  EXPECT_FALSE(shown("leaveQuestion"));
  EXPECT_EQ(scene().name(), scene::game);
  tap("canvasPause/toMenu");
  headless.key(eng::Key::Enter);
  ASSERT_TRUE(reach(scene::menu));
  runFor(0.2f);
  const int visits = testing_support::CatalogueStandIn::visits;
  tap("canvasMenu/backButton");
  ASSERT_TRUE(shown("exitButton"));
  headless.key(eng::Key::Enter);  // the question's yes
  // The stand-in reads the game again on arrival, which may take no longer than a frame.
  ASSERT_TRUE(
      runUntil([&] { return testing_support::CatalogueStandIn::visits == visits + 1; }, 10));

  // A new start on this device (system language English) finds every choice again.
  testing_support::CatalogueStandIn::readOnArrival = false;
  eng::Engine::reset();
  engine().platform.setDataPath(dataDir);
  Balance::resetForTests();
  ASSERT_EQ(Balance::prefix, "en");
  ASSERT_FALSE(Balance::optEndStrictly);
  eng::loadScene(scene::loading);
  ASSERT_TRUE(reach(scene::select));
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 1, 0}));
  EXPECT_TRUE(Balance::optEndStrictly);
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, speed);
  EXPECT_EQ(Balance::prefix, "ru");
}

TEST_F(AppMenuTest, QuickGameStoresTwoSeatsWithTheComputerSecond) {
  startToMenu();
  tap("canvasMenu/039_StartFast");
  ASSERT_TRUE(reach(scene::game));
  EXPECT_EQ(Balance::numPlayers, 2);
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 0, 0}));
  // Written before the game scene was loaded: the next start reads the same seats.
  Balance::numPlayers = 4;
  testing_support::CatalogueStandIn::readOnArrival = false;
  eng::loadScene(scene::loading);
  ASSERT_TRUE(reach(scene::select));
  EXPECT_EQ(Balance::numPlayers, 2);
}

}  // namespace

// Every toggle and both sliders changed on the options panel, the panel left by each way out,
// in the menu and on the game's pause panel, and nothing else written: the next start reads
// every change back from the settings record.
TEST_F(AppMenuTest, EveryWayOutOfTheOptionsKeepsEveryChangeForTheNextStart) {
  struct Way {
    const char* what;
    bool inGame;
    bool escape;
  };
  const Way ways[] = {{"menu, back arrow", false, false},
                      {"menu, Escape", false, true},
                      {"pause panel, back arrow", true, false},
                      {"pause panel, Escape", true, true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    eng::Engine::reset();
    engine().platform.setDataPath(dataDir);
    std::filesystem::remove(dataDir / "vars.tb");
    Balance::resetForTests();
    Balance::optOnTwoPg = false;  // Classic: every toggle may change
    startToMenu();
    if (way.inGame) {
      tap("canvasMenu/039_StartFast");
      ASSERT_TRUE(reach("004_Game"));
      runFor(1.0f);
      tap("canvasGame/pauseButton");
      tap("canvasPause/setOptions");
    } else {
      tap("canvasMenu/035_optiontitle");
    }
    ASSERT_TRUE(shown("canvasOptions"));
    // What the store held before; the media toggles first, while media is on.
    const bool was[] = {
        Balance::optEndStrictly,   Balance::optAutoHod,      Balance::optOnFullPatchHelp,
        Balance::optZoomHod,       Balance::onSound,         Balance::optOnEffect,
        Balance::optOnTitres,      Balance::optOnMediaSound, Balance::optOnMediaPicture,
        Balance::optOnCancelMedia, Balance::optOnMedia};
    for (const char* name : {"020_EndStrictly", "018_AutoHod", "028_OnFullPatchHelp",
                             "017_AdaptiveZoom", "031_onSound", "027_onEffect", "033_onTitres",
                             "032_onSounds", "030_onPicture", "026_onCancel", "029_onMedia"})
      tap(std::string("canvasOptions/") + name);
    tap("canvasOptions/036_PauseHelp_slider", {0.8f, 0.5f});
    tap("canvasOptions/038_Speed_slider", {0.9f, 0.5f});
    const int pause = Balance::fullPatchPause;
    const float speed = Balance::optSpeedKubic;
    if (way.escape)
      headless.key(eng::Key::Escape);
    else
      tap("canvasOptions/backButton");
    step(3);
    ASSERT_FALSE(shown("canvasOptions"));

    // A new start (the process was closed right after leaving the panel).
    eng::Engine::reset();
    engine().platform.setDataPath(dataDir);
    Balance::resetForTests();
    eng::loadScene("001_Loading");
    ASSERT_TRUE(reach("002_Select"));
    const bool now[] = {
        Balance::optEndStrictly,   Balance::optAutoHod,      Balance::optOnFullPatchHelp,
        Balance::optZoomHod,       Balance::onSound,         Balance::optOnEffect,
        Balance::optOnTitres,      Balance::optOnMediaSound, Balance::optOnMediaPicture,
        Balance::optOnCancelMedia, Balance::optOnMedia};
    for (size_t i = 0; i < std::size(now); ++i) EXPECT_NE(now[i], was[i]) << "toggle " << i;
    EXPECT_EQ(Balance::fullPatchPause, pause);
    EXPECT_FLOAT_EQ(Balance::optSpeedKubic, speed);
  }
}

TEST_F(AppMenuTest, TheOptionsTabOrderReadsTheLeftColumnFirst) {
  startToMenu();
  tap("canvasMenu/035_optiontitle");
  ASSERT_TRUE(shown("canvasOptions"));
  std::vector<std::string> names;
  for (eng::ui::Selectable* s : eng::ui::KeyboardFocus::order())
    names.push_back(s->gameObject().name());
  const auto pos = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  // Every toggle of the left column comes before the first of the right one.
  for (const char* left : {"020_EndStrictly", "018_AutoHod", "028_OnFullPatchHelp",
                           "017_AdaptiveZoom", "031_onSound", "027_onEffect"})
    EXPECT_LT(pos(left), pos("029_onMedia")) << left;
  EXPECT_LT(pos("020_EndStrictly"), pos("018_AutoHod"));
}
