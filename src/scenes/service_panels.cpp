#include "scenes/service_panels.h"

#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "services/analytics.h"
#include "services/service_texts.h"

namespace {

namespace ui = eng::ui;
using services::serviceText;

// Layout of the service panels in one place (reference units, 1920 x 1080).
constexpr int kConsentOrder = 90;  // above every scene's panels
constexpr eng::Vec2 kConsentSize{1200, 560};
constexpr eng::Vec2 kConsentText{1080, 300};
constexpr eng::Vec2 kAnswerSize{420, 110};
constexpr float kAnswerGap = 240;

}  // namespace

Analytics& ensureAnalytics() {
  if (Analytics* a = findAnalytics()) return *a;
  ui::Canvas& canvas = ui::makeCanvas(eng::engine().scene(), "Analytics", kConsentOrder);
  eng::GameObject& root = canvas.gameObject();
  auto& analytics = root.addComponent<Analytics>();

  eng::GameObject& panel = ui::makeRect(root, "consentPanel");
  ui::makePanel(panel, "dim", ui::Place::fill(), {0, 0, 0, 160});
  eng::GameObject& box =
      ui::makePanel(panel, "box", ui::Place::center(kConsentSize), ui::theme().panel).gameObject();
  ui::makeLabel(box, "question", serviceText("S01_consentQuestion"), 40,
                ui::Place::at(ui::anchor::Top, {0, -50}, kConsentText));
  ui::makeButton(box, "yes", serviceText("S02_consentYes"),
                 ui::Place::at(ui::anchor::Bottom, {-kAnswerGap, 60}, kAnswerSize),
                 [&analytics] { analytics.setConsent(true); });
  ui::makeButton(box, "no", serviceText("S03_consentNo"),
                 ui::Place::at(ui::anchor::Bottom, {kAnswerGap, 60}, kAnswerSize),
                 [&analytics] { analytics.setConsent(false); });
  analytics.consentPanel = &panel;
  panel.setActive(false);
  eng::keepAcrossScenes(root);
  return analytics;
}
