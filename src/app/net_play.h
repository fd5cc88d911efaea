// What the host and join commands share: the game of a network game started on this device,
// and the headless frame loop that waits on the network instead of spinning while another
// device has the move.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "netplay/broker_config.h"
#include "netplay/messages.h"
#include "session/session.h"
#include "state/result.h"

namespace velmora {

// Loads the game of a network game through the session (read, then the game scene) with the
// seats (a computer plays a seat whose `computer` is set), the rules the host sent and the
// options of this device, and marks the store for network play.
state::Status startNetGame(session::PlayOptions o, const std::vector<netplay::Seat>& seats,
                           const netplay::Begin& b, bool isServer, int seat,
                           const std::string& name);

// Steps the headless clock until `done` holds; while `waiting` holds, waits for the network a
// little before each frame. False when the simulated time limit passed first.
// The game a device hosts or joins with: its name on the network and the hash of what this
// device holds of it. A failure says why it cannot be offered.
struct OfferedGame {
  std::string name;
  netplay::Hash hash;
};
state::Result<OfferedGame> offeredGame(const std::string& game);

bool runNetFrames(const std::function<bool()>& done, const std::function<void()>& perFrame,
                  const std::function<bool()>& waiting, float limitSeconds);

// Opens the window into the network panel ("005_MenuBluetooth") for game `o.game` with the
// player's name and, for a joining device, the host's address filled in; the game is read when
// the host begins it. A joining device without a game (`o.game` empty) plays the host's.
// Returns the window's exit code.
int runNetPanel(const session::PlayOptions& o, const std::string& name,
                const std::string& hostAddress, int width, int height);

// Once the game has reached its fourth turn and the die waits, draws the game off-screen to
// `file` (1920 x 1080 PNG), once; every device of a game draws the same moment.
void pictureOfGame(const std::string& file, bool& taken);

// The text of a key in the current language.
std::string netText(const std::string& key);

// Reads "ADDRESS[:PORT]"; false when it is no IPv4 address with an optional port.
bool parseHostAddress(const std::string& text, std::string& address, std::uint16_t& port);

}  // namespace velmora
