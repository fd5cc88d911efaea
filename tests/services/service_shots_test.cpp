// Pictures of the service panels for the documentation, in both languages: the win panel with
// the leaderboard panel, the top ten, the bug-report form and the consent question. Skipped
// unless VELMORA_SERVICE_SHOTS names a folder to write them to:
//   VELMORA_SERVICE_SHOTS=docs/screenshots build/test_services --gtest_filter='ServiceShots.*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/offscreen.h"
#include "engine/ui/input_field.h"
#include "frontend/canvas_game.h"
#include "frontend/canvas_send_bugs.h"
#include "game_to_the_end.h"
#include "scenes/loading_scene.h"
#include "scenes/service_panels.h"
#include "services/analytics.h"
#include "services/game_services.h"
#include "state/scene_names.h"

namespace {

class ServiceShots : public services_test::GameToTheEnd {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("VELMORA_SERVICE_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "VELMORA_SERVICE_SHOTS is not set";
    out = dir;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    GameToTheEnd::SetUp();
  }
  void shot(const std::string& name) {
    step(3);
    EXPECT_TRUE(eng::renderToPng((out / name).string(), 1920, 1080)) << name;
  }
  std::filesystem::path out;
};

TEST_F(ServiceShots, ServicePanels) {
  for (const std::string lang : {"ru", "en"}) {
    TearDown();
    GameToTheEnd::SetUp();
    services::startDesktopServices(dataDir);
    // Earlier results of this leaderboard, so the top ten has rows.
    services::GameServices& gs = services::gameServices();
    const char* names[] = {"Маша", "Alex", "Дима", "Sophie", "Ваня"};
    const int turns[] = {14, 17, 21, 23, 30};
    for (int i = 0; i < 5; ++i) {
      gs.signIn(names[i], {});
      gs.reportScore({"lb_Q73100001", names[i], turns[i], services::seatColourName(1 + i % 4),
                      i % 2 ? "Modern" : "Classic", "2026-12-1" + std::to_string(i)},
                     {});
    }
    gs.signIn(lang == "ru" ? "Александра" : "Alexandra", {});
    playToTheEnd({0, 0}, {}, lang);
    RatingGPbutton* rating = panel();
    ASSERT_NE(rating, nullptr);
    rating->setLogin();
    runFor(0.6f);
    shot("services_win_" + lang + ".png");

    rating->sendResultGP();
    runFor(2.5f);
    rating->setLogin();
    runFor(0.6f);
    shot("services_top_ten_" + lang + ".png");

    auto* game = eng::find("CanvasGame")->getComponent<CanvasGame>();
    game->setcanvasBugs();
    auto* bugs = eng::find("canvasBugs")->getComponent<CanvasSendBugs>();
    bugs->report->setText(lang == "ru" ? "Фишка не остановилась на клетке 12 после прыжка."
                                       : "The token did not stop on point 12 after the jump.");
    bugs->contact->setText("player@example.org");
    shot("services_bug_report_" + lang + ".png");

    // The consent question of the first start-up.
    session::endPlay();
    registerLoadingScene();
    eng::loadScene(scene::loading);
    Analytics& a = ensureAnalytics();
    runUntil([&] { return a.consentPanel->activeSelf(); }, 1);
    shot("services_consent_" + lang + ".png");
  }
}

}  // namespace
