// The catalogue scene: what a person sees for faulty collections, and the whole scene by
// keyboard on the shipped collection: list, information panel, author link, language switch,
// going back, quitting, and starting a game.
#include <gtest/gtest.h>

#include "app/scenes.h"
#include "catalog/info_games.h"
#include "catalog/select_logic.h"
#include "catalog/select_prefab.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"
#include "state/crp_data.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"
#include "state/settings_record.h"
#include "support/fixture.h"

namespace {

using eng::Key;
namespace ui = eng::ui;

class Catalogue : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    velmora::registerScenes();
  }
  // Opens the scene on a collection (a fixture folder, or the shipped one) and waits for it
  // to settle: the main menu or a message.
  void open(const std::string& collection = "") {
    if (!collection.empty())
      engine().resources.setRoot(testing_support::fixture("catalog/" + collection));
    eng::loadScene(scene::select);
    step();
    ASSERT_TRUE(runUntil([&] { return !shown("canvasLoad"); }, 5)) << "stays on the loading screen";
    logic = eng::find("SelectLogic")->getComponent<SelectLogic>();
  }
  bool shown(const char* name) {
    eng::GameObject* o = eng::find(name);
    return o && o->activeInHierarchy();
  }
  // Titles of the list's entries, in order.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    eng::GameObject* list = eng::find("selectGames");
    std::vector<SelectPrefab*> entries;
    list->getComponentsInChildren(entries, true);
    for (SelectPrefab* e : entries) out.push_back(e->gameName->text);
    return out;
  }
  std::string label(const char* name) { return eng::find(name)->getComponent<ui::Text>()->text; }
  void press(Key k) {
    headless.key(k);
    step(2);
  }
  // Tabs to the element whose label (or own name) is `what`, then activates it with Enter.
  void choose(const std::string& what) {
    for (int i = 0; i < 40; ++i) {
      press(Key::Tab);
      ui::Selectable* s = ui::KeyboardFocus::current();
      ASSERT_NE(s, nullptr);
      ui::Text* t = ui::labelOf(s->gameObject());
      if ((t && t->text == what) || s->gameObject().name() == what) {
        press(Key::Enter);
        return;
      }
    }
    FAIL() << what << " never got the focus";
  }
  SelectLogic* logic = nullptr;
};

TEST_F(Catalogue, FaultyCollectionsShowWhatCanBeListed) {
  struct Case {
    const char* collection;
    const char* language;
    std::vector<std::string> titles;  // the list, empty when a message shows instead
    const char* message;              // the message shown, "" for none
    std::vector<std::string> logLines;
  };
  const Case cases[] = {
      {"no_russian_list", "ru", {"Лесная тропа"}, "", {}},
      {"faulty_games",
       "en",
       {"Good game", "Second good game"},
       "",
       {"game MISSING left out: no document MISSING/game_xml_en",
        "game BROKEN left out: BROKEN/game_xml_en:",
        "game OTHERID left out: OTHERID/game_xml_en: id \"GOOD\" is not its folder",
        "game ../GOOD left out: not a plain identifier"}},
      {"broken_list", "en", {}, "Download Error", {"catalogue not read: myList_xml_en:"}},
      {"no_list", "en", {}, "Download Error", {"catalogue not read: myList_xml_en: missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collection);
    TearDown();
    SetUp();
    Balance::setLanguage(c.language);
    open(c.collection);
    EXPECT_EQ(titles(), c.titles);
    for (const std::string& line : c.logLines) EXPECT_TRUE(logged(line)) << line;
    if (*c.message) {
      // The message and a way to quit, nothing else.
      EXPECT_TRUE(shown("canvasFail"));
      EXPECT_FALSE(shown("canvasGeneralMenu"));
      EXPECT_EQ(label("failText"), c.message);
      std::vector<std::string> order;
      for (ui::Selectable* s : ui::KeyboardFocus::order())
        order.push_back(ui::labelOf(s->gameObject())->text);
      EXPECT_EQ(order, (std::vector<std::string>{"Quit Game?"}));
      // Not quitting after all comes back to the message.
      choose("Quit Game?");
      press(Key::Escape);
      EXPECT_TRUE(shown("canvasFail"));
      choose("Quit Game?");
      choose("Yes");
      step(2);
      EXPECT_TRUE(engine().platform.quitRequested);
    } else {
      EXPECT_TRUE(shown("canvasGeneralMenu"));
      EXPECT_FALSE(shown("canvasFail"));
    }
  }
}

TEST_F(Catalogue, APersonBrowsesPlaysAndSwitchesLanguageByKeyboard) {
  Balance::setLanguage("en");
  open();
  EXPECT_EQ(label("langinfo"), "ENG");
  // Showing the loading screen and then the main menu makes no click; what the person opens
  // from there does.
  ASSERT_NE(Balance::mySound, nullptr);
  EXPECT_TRUE(Balance::mySound->requested().empty());
  // The servers button leads to the server scene, which is registered.
  EXPECT_TRUE(logic->serverButton->interactable);

  choose("Our Collection");
  EXPECT_TRUE(shown("selectGames"));
  EXPECT_EQ(Balance::mySound->requested().size(), 1u);
  EXPECT_EQ(titles(),
            (std::vector<std::string>{"Forest Trail", "Space Voyage", "Island of Knowledge"}));
  press(Key::Tab);  // the first entry
  press(Key::Enter);
  ASSERT_TRUE(shown("infoGames"));
  EXPECT_EQ(label("idgame"), "ID:Q73100001");
  EXPECT_EQ(label("author"), "Author: Velmora team");
  EXPECT_EQ(Balance::linkAuthor, "https://example.org/velmora");
  choose("more about\nthe AUTHOR");
  EXPECT_EQ(engine().platform.lastOpenedURL, "https://example.org/velmora");
  // Escape leaves the information panel for the list and clears the server flag.
  Balance::onServer = true;
  press(Key::Escape);
  EXPECT_TRUE(shown("selectGames"));
  EXPECT_FALSE(Balance::onServer);
  press(Key::Escape);
  EXPECT_TRUE(shown("canvasGeneralMenu"));

  // The language switch reads the catalogue again in Russian and stores the choice.
  eng::find("SelectLogic")
      ->getComponent<LoadSaveLine>()
      ->loadData(settings::kFileName);  // the start-up makes the file
  choose("Select Language");
  choose("Русский");
  ASSERT_TRUE(runUntil([&] { return shown("canvasGeneralMenu"); }, 5));
  EXPECT_EQ(Balance::prefix, "ru");
  EXPECT_EQ(label("langinfo"), "RUS");
  EXPECT_EQ(label("013_ourCollection"), "Наша Коллекция");
  EXPECT_EQ(titles()[0], "Лесная тропинка");
  const std::string record = CrpData::decrypt(
      eng::find("SelectLogic")->getComponent<LoadSaveLine>()->loadData(settings::kFileName));
  EXPECT_NE(record.find("&ru&"), std::string::npos) << record;

  // A second visit reads nothing again and lists the same.
  Balance::blokSelect[0].listGames[0].gamename = "kept";
  eng::loadScene(scene::select);
  step(2);
  ASSERT_TRUE(runUntil([&] { return shown("canvasGeneralMenu"); }, 5));
  EXPECT_EQ(titles()[0], "kept");

  // Playing the third game: its information panel, then the game is read into the store.
  logic = eng::find("SelectLogic")->getComponent<SelectLogic>();
  choose("Наша Коллекция");
  press(Key::Tab);
  press(Key::Down);
  press(Key::Down);
  press(Key::Enter);
  EXPECT_EQ(label("idgame"), "ID:Q73100002");
  // No author link: no button, and the link of the game shown before is gone.
  EXPECT_TRUE(Balance::linkAuthor.empty());
  EXPECT_FALSE(shown("button_003_aboutAuthor"));
  choose("Продолжить");
  EXPECT_EQ(Balance::gameID, "Q73100002");
  ASSERT_TRUE(runUntil([] { return eng::scenes().activeName() != scene::select; }, 10));
  EXPECT_EQ(Balance::GamePath, "Q73100002");
  EXPECT_EQ(eng::scenes().activeName(), scene::menu);
}

TEST_F(Catalogue, QuitAsksFirstAndTheServersButtonWorksOnceItsSceneExists) {
  bool serverScene = false;
  eng::scenes().registerScene(scene::selectServer, [&](eng::Scene&) { serverScene = true; });
  Balance::blokSelectWWW.resize(2);
  open();
  // Escape on the main menu asks whether to quit; No goes back.
  press(Key::Escape);
  EXPECT_TRUE(shown("canvasExit"));
  choose("No");
  EXPECT_TRUE(shown("canvasGeneralMenu"));
  EXPECT_FALSE(engine().platform.quitRequested);

  ASSERT_TRUE(logic->serverButton->interactable);
  choose("Server Games");
  step(3);
  EXPECT_TRUE(serverScene);
  EXPECT_TRUE(Balance::onServer);
  EXPECT_TRUE(Balance::blokSelectWWW.empty());
}

}  // namespace
