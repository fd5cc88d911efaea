/*
 * Hands a source to the reader beside it and turns the reader's outcome into a callback and, on
 * success, the game scene.
 */
#include "session/play_loader.h"

#include "content/load_game_xml.h"
#include "engine/core/engine.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace session {

void PlayLoader::start() {
  auto* reader = gameObject().getComponent<LoadGameXML>();
  // The reader needs its source before the load begins.
  reader->source = source;
  reader->loadXMLResources(id);
}

void PlayLoader::endLoadGame() {
  Balance::SetReset();
  if (loaded) loaded();
  eng::loadScene(scene::game);
}

void PlayLoader::failLoadGame(const std::string& textKey) {
  if (failed) failed(state::text(textKey));
}

}  // namespace session
