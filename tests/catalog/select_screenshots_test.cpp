// Pictures of the catalogue's panels in both languages, for the documentation. Skipped unless
// VELMORA_SELECT_SHOTS names a folder to write them to:
//   VELMORA_SELECT_SHOTS=docs/screenshots build/test_catalog --gtest_filter='SelectShots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/scenes.h"
#include "catalog/select_logic.h"
#include "engine/core/engine.h"
#include "engine/render/offscreen.h"
#include "engine/ui/ui.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class SelectShots : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("VELMORA_SELECT_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "VELMORA_SELECT_SHOTS is not set";
    out = dir;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    HeadlessTest::SetUp();
    velmora::registerScenes();
  }
  void shot(const std::string& name) {
    step(3);
    EXPECT_TRUE(eng::renderToPng((out / name).string(), 1920, 1080)) << name;
  }
  std::filesystem::path out;
};

TEST_F(SelectShots, EveryPanelInBothLanguages) {
  for (const std::string lang : {"en", "ru"}) {
    TearDown();
    SetUp();
    Balance::setLanguage(lang);
    eng::loadScene("002_Select");
    step();
    ASSERT_TRUE(runUntil([] { return eng::find("canvasGeneralMenu")->activeInHierarchy(); }, 5));
    SelectLogic& logic = *eng::find("SelectLogic")->getComponent<SelectLogic>();
    shot("select_menu_" + lang + ".png");
    logic.onSelectGames();
    shot("select_list_" + lang + ".png");
    logic.onInfoGames(0, 0);
    // The keyboard frame on the play button.
    for (auto* s : eng::ui::KeyboardFocus::order())
      if (s->gameObject().name() == "button_004_setLoad") eng::ui::KeyboardFocus::set(s);
    shot("select_info_" + lang + ".png");
    eng::ui::KeyboardFocus::set(nullptr);
    logic.setCanvasLanguage();
    shot("select_language_" + lang + ".png");
    logic.canvasQuit();
    shot("select_quit_" + lang + ".png");
  }
}

}  // namespace
