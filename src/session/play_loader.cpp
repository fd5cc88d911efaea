#include "session/play_loader.h"

#include "content/load_game_xml.h"
#include "engine/core/engine.h"
#include "state/balance.h"
#include "state/scene_names.h"

namespace session {

void PlayLoader::start() {
  auto* reader = gameObject().getComponent<LoadGameXML>();
  reader->source = source;
  reader->loadXMLResources(id);
}

void PlayLoader::endLoadGame() {
  Balance::SetReset();
  if (loaded) loaded();
  eng::loadScene(scene::game);
}

void PlayLoader::failLoadGame(const std::string& textKey) {
  auto it = Balance::textGame.find(textKey);
  if (failed) failed(it != Balance::textGame.end() ? it->second : textKey);
}

}  // namespace session
