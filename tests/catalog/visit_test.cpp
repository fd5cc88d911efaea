// A whole visit of the application by keyboard alone, on the headless backend: start-up, the
// catalogue in Russian, a game's information panel, the menu with seats and options, a whole
// game played to the win panel, back to the menu and the catalogue, quit; then a new start
// reads back the seats, options and language the first run wrote.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "frontend/player_button.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace {

using eng::Key;
namespace ui = eng::ui;

class Visit : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    velmora::registerScenes();
  }
  bool reach(const std::string& name, float limit = 20) {
    return runUntil([&] { return eng::scenes().activeName() == name; }, limit);
  }
  bool shown(const char* name) {
    eng::GameObject* o = eng::find(name);
    return o && o->activeInHierarchy();
  }
  void press(Key k) {
    headless.key(k);
    step(3);
  }
  // Tabs to the element whose label (or own name) is `what`.
  void focus(const std::string& what) {
    for (int i = 0; i < 60; ++i) {
      press(Key::Tab);
      ui::Selectable* s = ui::KeyboardFocus::current();
      ASSERT_NE(s, nullptr) << "nothing to focus looking for " << what;
      ui::Text* t = ui::labelOf(s->gameObject());
      if ((t && t->text == what) || s->gameObject().name() == what) return;
    }
    FAIL() << what << " never got the focus";
  }
  void choose(const std::string& what) {
    focus(what);
    press(Key::Enter);
  }
  // Enter on a seat button until it shows the wanted type.
  void seat(int n, int type) {
    focus("player" + std::to_string(n));
    auto* b = ui::KeyboardFocus::current()->gameObject().getComponent<PlayerButton>();
    for (int i = 0; i < 4 && b->myType != type; ++i) press(Key::Enter);
    EXPECT_EQ(b->myType, type) << "seat " << n;
  }
  // Person (0) or computer (1) of seats 1 to numPlayers.
  static std::vector<int> seatsInPlay() {
    return {Balance::onAI.begin() + 1, Balance::onAI.begin() + 1 + Balance::numPlayers};
  }
  bool personsTurn() const { return Balance::onAI[size_t(Balance::currentPlayer)] == 0; }
};

TEST_F(Visit, StartUpCatalogueMenuGameAndBackByKeyboardAreStoredForTheNextStart) {
  eng::loadScene(scene::loading);
  ASSERT_TRUE(reach(scene::select));
  ASSERT_TRUE(runUntil([&] { return shown("canvasGeneralMenu"); }, 5));
  choose("Select Language");
  choose("Русский");
  ASSERT_TRUE(runUntil([&] { return shown("canvasGeneralMenu"); }, 5));

  // The catalogue: the first game's information panel, then play it.
  choose("Наша Коллекция");
  press(Key::Tab);
  press(Key::Enter);
  ASSERT_TRUE(shown("infoGames"));
  EXPECT_EQ(eng::find("idgame")->getComponent<ui::Text>()->text, "ID:Q73100001");
  choose("Продолжить");
  ASSERT_TRUE(reach(scene::menu));
  runFor(0.7f);

  // Seats: one person and two computers.
  choose("Несколько игроков");
  ASSERT_TRUE(shown("canvasPlayers"));
  seat(2, PlayerButton::kPerson);
  seat(2, PlayerButton::kComputer);
  seat(3, PlayerButton::kComputer);
  seat(4, PlayerButton::kOff);
  press(Key::Escape);
  ASSERT_TRUE(shown("canvasMenu"));
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_EQ(seatsInPlay(), (std::vector<int>{0, 1, 1}));

  // Options: strict ending on, a faster die.
  choose("Настройки");
  ASSERT_TRUE(shown("canvasOptions"));
  focus("Строгое Окончание Игры");
  auto* strict = static_cast<ui::Toggle*>(ui::KeyboardFocus::current());
  if (!strict->isOn()) press(Key::Space);
  EXPECT_TRUE(strict->isOn());
  focus("038_Speed_slider");
  const float before = Balance::optSpeedKubic;
  press(Key::Right);
  press(Key::Right);
  const float speed = Balance::optSpeedKubic;
  EXPECT_GT(speed, before);
  press(Key::Escape);
  ASSERT_TRUE(shown("canvasMenu"));
  EXPECT_TRUE(Balance::optEndStrictly);

  // Start, and play the whole game: the computers by themselves, the person by keyboard.
  choose("Несколько игроков");
  choose("Старт Игры");
  ASSERT_TRUE(reach(scene::game));
  int personMoves = 0;
  for (int i = 0; i < 40000 && !shown("canvasWin"); ++i) {
    if (personsTurn() && Balance::numStep == 1) {
      headless.key(Key::Space);
    } else if (personsTurn() && Balance::numStep == 2 && !Balance::onZoom) {
      headless.key(Key::Enter);
      ++personMoves;
    }
    step(5);
  }
  ASSERT_TRUE(shown("canvasWin"));
  EXPECT_GT(personMoves, 5);
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_TRUE(Balance::optEndStrictly);

  // Escape on the win panel leaves for the menu; Escape there and "yes" for the catalogue;
  // Escape there and "yes" quits.
  press(Key::Escape);
  ASSERT_TRUE(reach(scene::menu));
  runFor(0.7f);
  press(Key::Escape);
  ASSERT_TRUE(shown("exitButton"));
  choose("Да");
  ASSERT_TRUE(reach(scene::select));
  ASSERT_TRUE(runUntil([&] { return shown("canvasGeneralMenu"); }, 5));
  press(Key::Escape);
  ASSERT_TRUE(shown("canvasExit"));
  choose("Да");
  step(3);
  EXPECT_TRUE(engine().platform.quitRequested);

  // A new start on this device (system language English) finds every choice again.
  eng::Engine::reset();
  engine().platform.setDataPath(dataDir);
  Balance::resetForTests();
  velmora::registerScenes();
  ASSERT_EQ(Balance::prefix, "en");
  eng::loadScene(scene::loading);
  ASSERT_TRUE(reach(scene::select));
  EXPECT_EQ(Balance::prefix, "ru");
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_EQ(seatsInPlay(), (std::vector<int>{0, 1, 1}));
  EXPECT_TRUE(Balance::optEndStrictly);
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, speed);
}

}  // namespace
