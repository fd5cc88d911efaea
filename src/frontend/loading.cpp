/*
 * Runs the start-up as a chain of timed steps: start shows the version and sets the frame rate,
 * loadVars applies the settings 0.8 s later, and endLoad opens the catalogue 0.5 s after that,
 * about 1.3 s in all.
 */
#include "frontend/loading.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "services/analytics_service.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"
#include "state/settings_record.h"
#include "state/text.h"

int Loading::frameRateFor(int refreshRate) {
  // Zero or a negative rate falls back to the default; 144 is returned as 144.
  return refreshRate > 0 ? refreshRate : Balance::framrate;
}

void Loading::start() {
  eng::log("StartGame");
  // The window backend never waits for vertical sync; it paces frames to this rate.
  eng::time().targetFrameRate = frameRateFor(eng::platform().refreshRate);
  if (version) {
    version->setText(state::textOrEmpty("001_ver") + Balance::nVer);
  }
  loadSave = gameObject().getComponent<LoadSaveLine>();
  invoke("loadVars", 0.8f, [this] { loadVars(); });
}

void Loading::loadVars() {
  eng::log("loading...");
  // Without a LoadSaveLine on this object nothing is read, and start-up still goes on.
  if (loadSave) settings::readAtStartup(*loadSave);
  invoke("endLoad", 0.5f, [this] { endLoad(); });
}

void Loading::endLoad() {
  eng::log("endLoad_end");
  services::sendLoadingEvent();
  eng::log("startScene");
  eng::loadScene(scene::select);
}
