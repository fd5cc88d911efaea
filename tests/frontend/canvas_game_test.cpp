// The in-game panels: the switch between slots, the click sound and the win panel.
#include "frontend/canvas_game.h"

#include <gtest/gtest.h>

#include "assist/help_words.h"
#include "board/game_logic.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "frontend/canvas_two_pg.h"
#include "frontend/sound_manager.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/texts.h"
#include "support/fixture.h"

namespace {

// Builds the in-game canvas and a sound manager in a headless scene for each test. The tests run a
// first step, then call the panel's methods or press its buttons directly, without taps, and read
// which panels are active. Balance's static fields carry the pause flag, seats, counts and
// language between the test and the panels, so a test sets them before the call that reads them.
class CanvasGameTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& obj = scene().create("SoundManager");
    obj.addComponent<eng::AudioSource>();
    sound = &obj.addComponent<SoundManager>();
    // A silent clip of 80 zero samples gives the click something to play; the pause test expects
    // played() to list it as 1.
    sound->sound_01 = std::make_shared<eng::AudioClip>(std::vector<std::int16_t>(80), 1, 8000);
    game = &buildCanvasGame(scene());
  }
  // Neither pointer owns its component: both belong to objects in the scene, and SetUp sets them
  // again for each test.
  SoundManager* sound = nullptr;
  CanvasGame* game = nullptr;
};

TEST_F(CanvasGameTest, StartsOnTheGameControlsWithoutAClick) {
  step();
  EXPECT_TRUE(game->canvasGame->activeSelf());
  EXPECT_FALSE(game->canvasWin->activeSelf());
  EXPECT_FALSE(game->canvasPause->activeSelf());
  // Opening the game controls at the start must not click. The check after setPause relies on this
  // empty list, since played() accumulates.
  EXPECT_TRUE(sound->played().empty());
  // No author link: no author button.
  EXPECT_FALSE(game->linkButton->activeSelf());
  // Called directly although its button is hidden: without a link it must open no URL.
  game->setLinkAuthor();
  EXPECT_TRUE(engine().platform.lastOpenedURL.empty());

  game->setPause();
  EXPECT_TRUE(Balance::onPause);
  EXPECT_TRUE(game->canvasPause->activeSelf());
  EXPECT_TRUE(game->canvaFon->activeSelf());
  EXPECT_FALSE(game->canvasGame->activeSelf());
  EXPECT_EQ(sound->played(), (std::vector<int>{1}));
  game->setGame();
  EXPECT_FALSE(Balance::onPause);
  EXPECT_FALSE(game->canvasPause->activeSelf());
}

TEST_F(CanvasGameTest, HelpOpensFromThePauseAndLeavesItPaused) {
  step();
  game->setPause();
  // The ASSERT inside the lambda returns only from the lambda, so after a missing button the test
  // records a failure and carries on.
  auto press = [](eng::GameObject* panel, const char* name) {
    eng::GameObject* b = panel->child(name);
    ASSERT_NE(b, nullptr) << name;
    b->getComponent<eng::ui::Button>()->press();
  };
  press(game->canvasPause, "helpButton");
  EXPECT_TRUE(game->canvasHelp->activeSelf());
  EXPECT_TRUE(game->canvaFon->activeSelf());
  EXPECT_FALSE(game->canvasPause->activeSelf());
  EXPECT_TRUE(Balance::onPause);  // board input stays blocked behind the help
  // The touch help as it stands, then the mouse and keyboard.
  EXPECT_EQ(game->canvasHelp->child("text")->getComponent<eng::ui::Text>()->text,
            Balance::textGame["049_helpTextAll"] + "\n\n" + assist::mouseAndKeyboardHelp());
  // The help of either language fits its label without scrolling.
  auto* label = game->canvasHelp->child("text")->getComponent<eng::ui::Text>();
  const eng::Vec2 area = eng::ui::rectOf(label->gameObject()).size();
  // The label keeps the string it was given, so each language sets it again. The preferred height
  // is measured at the label's own width, where long lines wrap, and must not exceed the label's
  // height.
  for (const char* lang : {"ru", "en"}) {
    Balance::setLanguage(lang);
    label->setText(Balance::textGame["049_helpTextAll"] + "\n\n" + assist::mouseAndKeyboardHelp());
    EXPECT_LE(label->preferredSize(area.x).y, area.y) << lang;
  }
  press(game->canvasHelp, "close");
  EXPECT_TRUE(game->canvasPause->activeSelf());
  EXPECT_FALSE(game->canvasHelp->activeSelf());
  EXPECT_TRUE(Balance::onPause);
}

TEST_F(CanvasGameTest, LoadingPanelShownBeforeTheStartStaysUp) {
  // Set before the first step, so the panels' own start must not hide it again.
  game->canvasLoad->setActive(true);  // the turn controller shows it until the board exists
  step();
  EXPECT_TRUE(game->canvasLoad->activeSelf());
  EXPECT_TRUE(game->canvasGame->activeSelf());
}

TEST_F(CanvasGameTest, WinPanelShowsTheWinnerTurnsAndPlayers) {
  step();
  // Set before setcanvasWin, which fills the labels from these values: 17 turns and 3 players
  // appear inside the colour tags.
  Balance::numHod = 17;
  Balance::numPlayers = 3;
  Balance::gamename = "Forest Trail";
  game->setcanvasWin(3);
  EXPECT_EQ(game->winner(), 3);
  const eng::Color green{0, 200, 0, 255};
  EXPECT_EQ(game->fishkaWin1->color, green);
  EXPECT_EQ(game->fishkaWin2->color, green);
  EXPECT_EQ(game->numHod->text, Balance::textGame["050_numHod"] + "<color=#FFEA00FF>17</color>");
  EXPECT_EQ(game->numPlayer->text,
            Balance::textGame["076_numPlayer"] + "<color=#FFEA00FF>3</color>");
  EXPECT_EQ(game->nameGame->text, "«Forest Trail»");
  EXPECT_TRUE(game->canvasWin->activeSelf());
  EXPECT_TRUE(game->canvaFon->activeSelf());
  EXPECT_FALSE(game->canvasGame->activeSelf());
}

// The win panel's buttons stand apart, and the winner's line stays one line in either
// language: a computer seat's win in Russian is made smaller instead of wrapping into the
// label below it; a short line keeps its size.
TEST_F(CanvasGameTest, WinPanelButtonsStandApartAndTheWinLineStaysOneLine) {
  step();
  // Seats count from 1 and index 0 is unused, so this makes seat 1 a computer and the rest people.
  Balance::onAI = {0, 1, 0, 0, 0};
  for (const char* lang : {"ru", "en"}) {
    Balance::setLanguage(lang);
    game->setcanvasWin(1);
    step();
    const eng::ui::Text& line = *game->winWords;
    // Without a width argument the preferred size is that of the unwrapped line, so fitting the
    // rectangle's width means one line.
    EXPECT_LE(line.preferredSize().x, eng::ui::rectOf(line.gameObject()).size().x) << lang;
    std::vector<eng::Rect> buttons;
    for (auto& child : game->canvasWin->transform().children())
      if (child->gameObject().activeSelf() && child->gameObject().getComponent<eng::ui::Button>())
        buttons.push_back(eng::ui::rectOf(child->gameObject()).screenRect());
    // With fewer buttons the pair loop below could pass without comparing anything.
    ASSERT_GE(buttons.size(), 3u) << lang;
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const eng::Rect &a = buttons[i], &b = buttons[j];
        // Two rectangles are apart when one ends at or before the other's start on either axis.
        // Touching edges count as apart: x 0 with width 100 beside x 100 gives 100 <= 100.
        const bool apart =
            a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
        EXPECT_TRUE(apart) << lang << ": buttons " << i << " and " << j << " overlap";
      }
  }
  // The same panel is filled again with a person as winner, so a font size reduced for the
  // computer's line must return to 72.
  Balance::onAI = {0, 0, 0, 0, 0};
  game->setcanvasWin(1);
  EXPECT_EQ(game->winWords->fontSize, 72);
}

TEST_F(CanvasGameTest, NetworkGoToMenuReachesTheMenuToo) {
  step();
  // An empty scene under the menu's name is enough, as only the active scene's name is checked.
  engine().scenes.registerScene(scene::menu, [](eng::Scene&) {});
  scene().create("GameLogic").addComponent<GameLogic>();
  step();
  Balance::onBluetooth = true;
  game->setExit();
  step(3);
  EXPECT_EQ(engine().scenes.activeName(), scene::menu);
}

TEST_F(CanvasGameTest, TokenSwitchWaitsForTheZoomAndHidesItsPanel) {
  auto& obj = scene().create("CanvasTwoPg");
  // The first letter of this name is a Cyrillic с, so a search with the Latin spelling would miss
  // it; the test hands the panel over by pointer.
  auto& panel = scene().create("сanvasTwoPg", &obj);
  auto& two = obj.addComponent<CanvasTwoPg>();
  two.panel = &panel;
  step();
  EXPECT_FALSE(panel.activeSelf());  // hidden until the turn controller shows it
  panel.setActive(true);
  // The same call is made twice with only this flag changed, so the flag alone decides whether the
  // panel stays.
  Balance::onZoom = true;
  two.changePg();
  EXPECT_TRUE(panel.activeSelf());
  Balance::onZoom = false;
  two.changePg();
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
