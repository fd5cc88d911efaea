/*
 * Carries a network game from its offer to its end on this device. In the window, runNetPanel
 * leaves a callback in the shared RunningGame, and that callback starts the game through
 * startNetGame; without a window, runNetFrames steps the clock under conditions its caller
 * supplies. The store must be marked after the session starts, because starting sets it up afresh.
 */
#include "app/net_play.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/headless/headless.h"
#include "engine/render/offscreen.h"
#include "engine/sdl/window.h"
#include "netplay/document_hash.h"
#include "netplay/network.h"
#include "netplay/running_game.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace velmora {

// Works on its own copy of the options: the seats and the host's rules replace those given, and
// preset dice are dropped. A person followed by a computer gives the seats 0, 1.
state::Status startNetGame(session::PlayOptions o, const std::vector<netplay::Seat>& seats,
                           const netplay::Begin& b, bool isServer, int seat,
                           const std::string& name) {
  o.seats.clear();
  for (const netplay::Seat& s : seats) o.seats.push_back(s.computer ? 1 : 0);
  o.rules = b.rules;
  o.dice.clear();
  if (state::Status started = session::startPlay(o); !started) return started;
  // The store was set up afresh for the game: mark it as a network game.
  netplay::markNetworkGame(seats, isServer, seat, name);
  return {};
}

state::Result<OfferedGame> offeredGame(const std::string& game) {
  const state::Result<std::filesystem::path> folder = session::gameFolder(game);
  if (!folder) return folder.failure();
  const std::optional<netplay::Hash> hash = netplay::gameHash(content::FolderSource(*folder));
  if (!hash) return state::Failure{game, "the game has no document"};
  return OfferedGame{session::findGame(game)->name(), *hash};
}

// The limit counts engine time from this call on, not time on the wall. Since done is asked first,
// a game that finishes just as the limit passes still returns true.
bool runNetFrames(const std::function<bool()>& done, const std::function<void()>& perFrame,
                  const std::function<bool()>& waiting, float limitSeconds) {
  eng::Headless h;
  const double end = eng::time().unscaledTime + limitSeconds;
  while (!done()) {
    if (eng::time().unscaledTime >= end) return false;
    // Gives the other device real time to answer; otherwise the simulated clock would race towards
    // the limit.
    if (waiting()) netplay::waitFor(std::chrono::milliseconds(2));
    h.step();
    perFrame();
  }
  return true;
}

int runNetPanel(const session::PlayOptions& o, const std::string& name,
                const std::string& hostAddress, int width, int height) {
  // The panel plays the store's current game; the session reads it when the host begins.
  Balance::GamePath = o.game;
  Balance::gameID = o.game;
  // An empty name or address leaves the value already in the store.
  if (!name.empty()) Balance::namePlayer = name;
  if (!hostAddress.empty()) Balance::ipServer = hostAddress;
  netplay::RunningGame& running = netplay::RunningGame::get();
  running.adoptHostGame = o.game.empty();
  // Captures the options by value, because the callback stays in the shared object after this
  // function returns.
  running.enterGame = [o](const std::vector<netplay::Seat>& seats, const netplay::Begin& b,
                          bool isServer, int seat, const std::string& player) {
    const std::string keepName = player;
    session::PlayOptions play = o;
    netplay::RunningGame& r = netplay::RunningGame::get();
    // A joined device takes the game from its client even if the options named one.
    if (!isServer && r.client) play.game = r.client->game();  // the host's game, as it told
    if (const state::Status started = startNetGame(play, seats, b, isServer, seat, keepName);
        !started) {
      std::fprintf(stderr, "velmora: %s\n", started.failure().message().c_str());
      eng::platform().quit();
    }
  };
  eng::loadScene(scene::menuBluetooth);
  eng::sdl::WindowOptions w;
  if (width) w.width = width, w.height = height;
  const int rc = eng::sdl::runWindow(w);
  netplay::RunningGame::get().stop();
  session::endPlay();
  return rc;
}

void pictureOfGame(const std::string& file, bool& taken) {
  if (taken || file.empty() || Balance::numHod < 3 || Balance::numStep != 1 || Balance::onZoom)
    return;
  // Set before drawing, so a picture that cannot be written is reported once and not tried again
  // each frame.
  taken = true;
  if (!eng::renderToPng(file, 1920, 1080))
    std::fprintf(stderr, "velmora: cannot write the picture %s\n", file.c_str());
}

std::string netText(const std::string& key) {
  return state::text(key);
}

bool parseHostAddress(const std::string& text, std::string& address, std::uint16_t& port) {
  const size_t colon = text.find(':');
  address = text.substr(0, colon);
  port = netplay::kDefaultPort;
  if (colon != std::string::npos) {
    const std::string p = text.substr(colon + 1);
    unsigned v = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // A second colon is refused here: "80:90" stops parsing at the colon, short of the end.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size() || v == 0 || v > 65535)
      return false;
    port = static_cast<std::uint16_t>(v);
  }
  // Four numbers 0..255 separated by dots.
  int parts = 0;
  size_t i = 0;
  // Runs once more when i equals the size, so the empty part after a last dot is seen and
  // "1.2.3.4." is refused.
  while (i <= address.size()) {
    const size_t dot = address.find('.', i);
    const std::string part =
        address.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    unsigned v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The length limit refuses "0001", while "007" passes as 7.
    if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() ||
        v > 255)
      return false;
    ++parts;
    if (dot == std::string::npos) break;
    i = dot + 1;
  }
  return parts == 4;
}

}  // namespace velmora
