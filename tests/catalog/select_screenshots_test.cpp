// Pictures of the catalogue's panels and of a server game's download in both languages, for
// the documentation. Skipped unless VELMORA_SELECT_SHOTS names a folder to write them to:
//   VELMORA_SELECT_SHOTS=docs/screenshots build/test_catalog --gtest_filter='SelectShots.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/scenes.h"
#include "catalog/select_logic.h"
#include "catalog/select_server_logic.h"
#include "engine/core/engine.h"
#include "engine/render/offscreen.h"
#include "engine/ui/ui.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/scene_names.h"
#include "support/fixture.h"
#include "support/web_server.h"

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
    eng::loadScene(scene::select);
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

// The loading panel while a game of 27 files downloads over HTTPS from the test web server
// into the scene of the demo servers, caught about half way. (The demo games have five or six
// files each, and a copy read from files is done before a percentage shows.)
TEST_F(SelectShots, ADownloadInProgressInBothLanguages) {
  const testing_support::WebServer& web = testing_support::WebServer::get();
  std::filesystem::copy(
      eng::defaultAssetsDir() / "servers", web.tree(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy(
      eng::defaultAssetsDir() / "Resources/Q73100002",
      web.tree() / "Velmora/Servers/classic/Q73100002",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const std::string lang : {"en", "ru"}) {
    TearDown();
    SetUp();
    Balance::setLanguage(lang);
    config::Settings hosts;
    hosts.serverHost = hosts.checkHost = "localhost:" + std::to_string(web.server().port());
    hosts.caFile = web.caFile().string();
    config::setCurrent(hosts, true);
    eng::loadScene(scene::selectServer);
    step();
    SelectServerLogic& logic = *eng::find("SelectServerLogic")->getComponent<SelectServerLogic>();
    auto shown = [](const char* name) { return eng::find(name)->activeInHierarchy(); };
    ASSERT_TRUE(runUntil([&] { return shown("canvasServerMenu"); }, 10));
    logic.onListGames(0);
    ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10));
    logic.onStartLoadGameWWW("Q73100002");
    eng::ui::Text& label = *eng::find("loadingserverInfo")->getComponent<eng::ui::Text>();
    const std::regex halfWay(".*: ([3-7][0-9])%");
    std::string seen;
    ASSERT_TRUE(runUntil(
        [&] {
          if (scene().name() != scene::selectServer) return true;  // the label is gone
          if (seen.empty() || seen.substr(seen.rfind('|') + 1) != label.text)
            seen += "|" + label.text;
          return std::regex_match(label.text, halfWay);
        },
        10));
    ASSERT_EQ(scene().name(), scene::selectServer) << seen;
    EXPECT_TRUE(
        eng::renderToPng((out / ("server_download_" + lang + ".png")).string(), 1920, 1080));
    config::setCurrent(config::Settings{}, false);
  }
}

}  // namespace
