// The catalogue's part in a game load, for a game played without a catalogue: starts the
// reader on its object, hears how the load ends and moves on to the game scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/game_load_listener.h"
#include "content/game_source.h"
#include "engine/core/object.h"

namespace session {

class PlayLoader : public eng::Component, public GameLoadListener {
 public:
  std::string id;
  std::shared_ptr<const content::GameSource> source;
  std::function<void()> loaded;                    // before the game scene is loaded
  std::function<void(const std::string&)> failed;  // with the player's text

  void start() override;
  void endLoadGame() override;
  void failLoadGame(const std::string& textKey) override;
};

}  // namespace session
