/*
 * Starts a download on the loader beside it and passes the outcome to the callbacks of whoever set
 * up the component, adding the loader's own reason to a failure text.
 */
#include "session/play_downloader.h"

#include "content/load_www.h"
#include "engine/core/engine.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace session {

void PlayDownloader::start() {
  auto* loader = gameObject().getComponent<LoadWWW>();
  if (server == "usergames") {
    loader->startLoadWWWUser(id, "");
  } else {
    Balance::serverId = server;
    loader->startLoadWWW(id);
  }
}

void PlayDownloader::endLoadGame() {
  // SetReset comes before the callback and the scene load, so both start from the reset store.
  Balance::SetReset();
  if (loaded) loaded();
  if (playAfter) eng::loadScene(scene::game);
}

void PlayDownloader::failLoadGame(const std::string& textKey) {
  std::string text = state::text(textKey);
  const auto* loader = gameObject().getComponent<LoadWWW>();
  if (loader && loader->lastFailure()) text += ": " + loader->lastFailure()->message();
  if (failed) failed(text);
}

}  // namespace session
