// The server scene's part in a download, for a game played without the server scene: starts
// the downloaded-game loader on its object for SERVER/ID ("usergames/ID" for a user game),
// hears how the download ends and moves on to the game scene.
#pragma once

#include <functional>
#include <string>

#include "content/game_load_listener.h"
#include "engine/core/object.h"

namespace session {

class PlayDownloader : public eng::Component, public GameLoadListener {
 public:
  std::string server, id;
  bool playAfter = true;                           // the game scene follows the download
  std::function<void()> loaded;                    // before the game scene is loaded
  std::function<void(const std::string&)> failed;  // with the player's text and the reason

  void start() override;
  void endLoadGame() override;
  void failLoadGame(const std::string& textKey) override;
};

}  // namespace session
