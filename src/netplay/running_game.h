// The network game of a window session: the host or the joined device created on the network
// panel, kept across the scene change into the game scene and updated once a frame there. A
// joined device whose host leaves, or whose game falls out of step with the host's, shows why
// ("075_messageBTStart_3", "E06_outOfStep") on the game's loading overlay and goes back to the
// menu.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netplay/client.h"
#include "netplay/host.h"

namespace netplay {

// Marks the store for network play with this device's seat and name and the seats' names;
// the game's own set-up is done before (it resets these fields).
void markNetworkGame(const std::vector<Seat>& seats, bool isServer, int seat,
                     const std::string& name);

// Enters the game scene of a network game with the host's seats and rules, the current game of
// the store being the network game's (the panel joins with the game selected on this device).
void beginGameScene(const std::vector<Seat>& seats, const Begin& b, bool isServer, int seat,
                    const std::string& name);

struct RunningGame {
  std::unique_ptr<Host> host;
  std::unique_ptr<Client> client;
  // Enters the game scene when the game begins: beginGameScene for a game the catalogue has
  // read; the command line, which opens the panel without reading the game, reads it first.
  std::function<void(const std::vector<Seat>&, const Begin&, bool isServer, int seat,
                     const std::string& name)>
      enterGame = beginGameScene;

  // The port the network panel's host listens on when the command line gave one; without it
  // the usual port, or any free one when that is taken.
  std::optional<std::uint16_t> hostPort;
  // A device joined without a game of its own plays the host's game, whichever it is; one
  // joined from a game's menu plays only that game.
  bool adoptHostGame = false;
  // The panel opens in its Internet mode (the command line's --internet), with this room's
  // code typed in for a joining device.
  bool internet = false;
  std::string roomCode;
  // The panel's joining device lets its computer play its seat (join --seat ai).
  bool joinWithComputer = false;

  static RunningGame& get();
  // Ends whatever runs (the host tells the joined devices first) and gives the player's own
  // seats, rule set and options back.
  void stop();
  // Once a frame, in any scene.
  void update();
  // Ends what runs and forgets the engine's hooks (the engine is reset between tests).
  static void resetForTests();

 private:
  double leaveAt_ = 0;
  bool inGameSeen_ = false;  // this network game's scene has been entered
};

}  // namespace netplay
