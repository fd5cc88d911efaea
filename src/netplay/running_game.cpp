#include "netplay/running_game.h"

#include <optional>

#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "netplay/network.h"
#include "state/balance.h"
#include "state/process_reset.h"
#include "state/rule_set.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace netplay {

namespace {

// Seconds the host's departure stays on screen before the menu comes back.
constexpr double kLeaveSeconds = 3;

// Null outside the game scene, which is how update() tells where the player is.
GameLogic* gameLogic() {
  eng::GameObject* o = eng::find("GameLogic");
  return o ? o->getComponent<GameLogic>() : nullptr;
}

}  // namespace

namespace {
bool hooked = false;
RunningGame running;

// The player's own seats, rule set and options, which a network game replaces with the
// host's while it runs and gives back when it ends.
struct PlayerSetup {
  int numPlayers = 0;
  std::vector<int> onAI;
  state::RuleSet rules;
};
std::optional<PlayerSetup> kept;

void keepPlayerSetup() {
  if (kept) return;
  kept = PlayerSetup{Balance::numPlayers, Balance::onAI, state::RuleSet::stored()};
}

void restorePlayerSetup() {
  if (!kept) return;
  Balance::numPlayers = kept->numPlayers;
  Balance::onAI = kept->onAI;
  // The player's own switches come back as they were.
  Balance::optOnTwoPg = kept->rules.modern;
  Balance::optEndStrictly = kept->rules.strict;
  Balance::optAutoHod = kept->rules.autoMove;
  kept.reset();
}
}  // namespace

namespace {
const state::ProcessReset kReset("netplay::RunningGame", &RunningGame::resetForTests);
}  // namespace

RunningGame& RunningGame::get() {
  // The first call must come from outside the pre-update hooks, because it adds one;
  // NetMenu::start() makes such a call.
  if (!hooked) {
    hooked = true;
    eng::Engine::get().addPreUpdateHook([] { running.update(); });
  }
  return running;
}

void RunningGame::resetForTests() {
  running.stop();
  kept.reset();
  running.enterGame = beginGameScene;
  running.hostPort.reset();
  running.adoptHostGame = false;
  running.internet = false;
  running.roomCode.clear();
  running.joinWithComputer = false;
  hooked = false;
  forgetFramePoll();
}

void RunningGame::stop() {
  if (host) host->end();
  host.reset();
  client.reset();
  leaveAt_ = 0;
  inGameSeen_ = false;
  Balance::onBluetooth = false;
  Balance::onStartGameBT = false;
  restorePlayerSetup();
}

void RunningGame::update() {
  const bool inGame = gameLogic() != nullptr;
  // The player left the game's scene ("Go to Menu", before or after the win): the network game
  // ends with it. The host's end tells every device; a joined device's leaving gives its seat
  // to the host's computer.
  if (inGame) inGameSeen_ = (host || client);
  if (inGameSeen_ && !inGame) {
    eng::log("netplay: the game scene was left, the network game ends on this device");
    return stop();
  }
  if (host) {
    host->update();
    // Once the game is over and the players have left its scene, the network game ends.
    if (host->bridge().won() && !inGame) stop();
    return;
  }
  if (!client) return;
  client->update();
  if (client->bridge().won() && !inGame) return stop();
  if (client->state() != Client::State::Failed || !inGame) return;
  const double now = eng::time().unscaledTime;
  if (leaveAt_ == 0) {
    leaveAt_ = now + kLeaveSeconds;
    GameLogic* logic = gameLogic();
    logic->setExitBT();
    Balance::messageBTStart = state::text(client->failureText());
    if (logic->loadMessage) logic->loadMessage->text = Balance::messageBTStart;
  } else if (now >= leaveAt_) {
    stop();
    eng::loadScene(scene::menu);
  }
}

void markNetworkGame(const std::vector<Seat>& seats, bool isServer, int seat,
                     const std::string& name) {
  Balance::onBluetooth = true;
  Balance::onLocalNet = true;
  Balance::isServer = isServer;
  Balance::onPlayerNumber = seat;
  Balance::namePlayer = name;
  Balance::onStartGameBT = false;
  Balance::pauseHod = false;
  // Entries beyond the seats are emptied, so no name of an earlier game remains.
  for (size_t i = 0; i < Balance::arrName.size(); ++i)
    Balance::arrName[i] = i < seats.size() ? seats[i].name : std::string();
}

void beginGameScene(const std::vector<Seat>& seats, const Begin& b, bool isServer, int seat,
                    const std::string& name) {
  keepPlayerSetup();
  std::vector<bool> computer;
  for (const Seat& s : seats) computer.push_back(s.computer);
  state::seatPlayers(computer);
  b.rules.store();
  Balance::SetReset();
  markNetworkGame(seats, isServer, seat, name);
  eng::log("netplay: the game begins on this device");
  eng::loadScene(scene::game);
}

}  // namespace netplay
