// velmora host: create a network game on this device and play it with the devices that join.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/commands.h"
#include "app/net_play.h"
#include "app/scenes.h"
#include "engine/core/engine.h"
#include "netplay/discovery.h"
#include "netplay/document_hash.h"
#include "netplay/host.h"
#include "netplay/network.h"
#include "netplay/running_game.h"
#include "state/balance.h"
#include "state/rule_set.h"

namespace velmora::cmd {

namespace {

// The parser fills these after hostOptions has returned, and hostRun completes them before use.
session::PlayOptions play;
netplay::Host::Config host;
CLI::Option* portOption = nullptr;  // to tell a port given from the default
std::string seats;
unsigned lobbySeconds = 0;
bool internet = false;

// Seconds the host waits, once the game is over here, for the other devices to finish it.
constexpr double kFinishWait = 20;
// How long opening a room on the broker may take.
constexpr auto kRoomWait = std::chrono::seconds(10);

// "net,ai,net": a seat waiting for a joining device, or one the host's computer plays.
bool readSeats(std::string_view text, std::vector<netplay::SeatKind>& out) {
  // "net,ai" gives an open and a computer seat. An empty entry, as in "net,,ai" or after a comma
  // at the end, is neither word and is refused. After a refusal out may hold the seats read so
  // far.
  out.clear();
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view seat = text.substr(0, comma);
    if (seat == "net")
      out.push_back(netplay::SeatKind::Open);
    else if (seat == "ai")
      out.push_back(netplay::SeatKind::Computer);
    else
      return false;
    // Without a comma, substr above has taken the whole rest, so this was the last seat.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out.size() >= 2 && out.size() <= 4;
}

std::string picture;
bool pictureTaken = false;

}  // namespace

void hostOptions(CLI::App& sub) {
  // The defaults are set before the options are bound; parsing overwrites them only where an
  // option is given.
  host.port = netplay::kDefaultPort;
  host.name = "Host";
  sub.add_option("--game", play.game, "the game to play: an identifier or a game folder")
      ->type_name("ID_OR_FOLDER")
      ->required();
  sub.add_option("--seats", seats, "one entry per seat (2 to 4): net (a joining device) or ai")
      ->type_name("LIST")
      ->required()
      ->check(CLI::Validator(
          [](std::string& text) {
            // This list is thrown away: the check only accepts or refuses the text, and hostRun
            // reads it again into host.seats. CLI11 takes an empty string as accepted.
            std::vector<netplay::SeatKind> s;
            return readSeats(text, s)
                       ? std::string()
                       : "2 to 4 seats of net or ai separated by commas, not \"" + text + "\"";
          },
          ""));
  portOption =
      sub.add_option("--port", host.port, "port to listen on (default 7650; 0 picks a free one)")
          ->type_name("PORT")
          ->check(wholeNumber(0, 65535));
  sub.add_option("--bind", host.bind, "address to listen on (default 0.0.0.0, every interface)")
      ->type_name("ADDRESS");
  sub.add_option("--name", host.name, "the host's player name")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& text) {
            return netplay::validName(text) ? std::string()
                                            : "1 to 48 bytes of text without control characters";
          },
          ""));
  sub.add_option("--lobby-seconds", lobbySeconds,
                 "keep the lobby open this long after the last seat is taken")
      ->type_name("S");
  sub.add_flag("--internet", internet,
               "open a room on the configured MQTT broker ([online]) instead of listening on a "
               "port; prints its code");
  sub.add_flag("--modern", play.rules.modern,
               "two tokens per seat (with strict end, without auto move)");
  sub.add_flag("--strict", play.rules.strict,
               "strict end: only an exact throw reaches the final point");
  sub.add_flag("--auto", play.rules.autoMove, "tokens move to their target without a choice");
  sub.add_option("--record", play.record, "write one JSON line per finished turn")
      ->type_name("FILE");
  sub.add_option("--picture", picture,
                 "headless: draw the game at the start of its fourth turn to this PNG file")
      ->type_name("FILE");
}

int hostRun(const StartOptions& start) {
  // The result can be ignored, as the check on --seats has already accepted this text.
  readSeats(seats, host.seats);
  play.lang = start.lang;
  // The engine's seed is stored and marked as present before the window and the headless path
  // part.
  play.haveSeed = true;
  play.seed = eng::Engine::get().random.seed();
  const state::Result<OfferedGame> game = offeredGame(play.game);
  if (!game) {
    std::fprintf(stderr, "velmora: %s\n", game.failure().message().c_str());
    return 1;
  }
  registerScenes();
  if (!start.headless) {
    // The window opens into the network panel; seat 1 is this device's player, a net seat a
    // person on another device.
    std::vector<bool> computer;
    // Seat 1 is never marked as a computer here, even if listed as ai: "ai,ai,net" gives false,
    // true, false.
    for (size_t i = 0; i < host.seats.size(); ++i)
      computer.push_back(i > 0 && host.seats[i] == netplay::SeatKind::Computer);
    state::seatPlayers(computer);
    play.rules.store();
    // The port is handed on only if it was given, so that the default does not replace the panel's
    // own value.
    if (portOption && portOption->count() > 0) netplay::RunningGame::get().hostPort = host.port;
    netplay::RunningGame::get().internet = internet;
    return runNetPanel(play, host.name, "", start.width, start.height);
  }
  // Everything below is the headless host. Its configuration has to be complete before the Host is
  // constructed from it.
  host.game = game->name;
  host.hash = game->hash;
  host.rules = play.rules.played();
  host.lobbySeconds = lobbySeconds;

  std::string error;
  if (internet) {
    host.internet = netplay::configuredBroker(error);
    if (!host.internet) {
      std::fprintf(stderr, "velmora: %s\n", error.c_str());
      return 1;
    }
  }
  netplay::Host h(host);
  if (!h.listen(error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  if (internet) {
    // The code is printed once devices can find the room.
    const auto until = std::chrono::steady_clock::now() + kRoomWait;
    while (!h.open() && !h.lost() && std::chrono::steady_clock::now() < until)
      netplay::waitFor(std::chrono::milliseconds(20));
    // The wait ends with an open room, a lost connection or after 10 seconds; the last two are
    // reported alike.
    if (!h.open()) {
      std::fprintf(stderr, "velmora: %s (no room on the broker at %s:%d)\n",
                   netText("072_messageBT_5").c_str(), host.internet->host.c_str(),
                   host.internet->port);
      return 1;
    }
    std::printf("room: %s\n", h.room().c_str());
  } else {
    // The port is asked from the host, not taken from the configuration, where 0 stands for a free
    // port chosen while listening.
    std::printf("host: listening on %s:%u\n", host.bind.c_str(), static_cast<unsigned>(h.port()));
  }
  // When stdout is a pipe it is buffered in full, and a reader would not see the room or port
  // while the lobby is still waiting.
  std::fflush(stdout);
  // The open lobby is announced on the local network until the game starts.
  std::unique_ptr<netplay::Announcer> announcer;
  auto freeSeats = [&h] {
    return static_cast<int>(std::count_if(h.seats().begin(), h.seats().end(), [](const auto& s) {
      return s.kind == netplay::SeatKind::Open;
    }));
  };
  // An internet game has no announcer, and announce then returns at once.
  if (!internet) {
    netplay::dnssd::Game g;
    g.game = host.game;
    g.name = host.name;
    g.freeSeats = freeSeats();
    g.version = netplay::kProtocolVersion;
    g.port = h.port();
    announcer = std::make_unique<netplay::Announcer>(g, netplay::discoveryInterfaces(host.bind));
  }
  // Called on every frame: it refreshes the number of free seats while the lobby is open, stops
  // the announcement once the game has begun, and does nothing after that.
  auto announce = [&] {
    if (!announcer || announcer->stopped()) return;
    if (h.begun()) return announcer->stop();
    announcer->setFreeSeats(freeSeats());
    announcer->update();
  };

  bool failed = false;
  // A start that fails inside this callback can only be recorded; done sees the flag and ends the
  // loop.
  h.onBegin = [&](const netplay::Begin& b) {
    if (const state::Status started = startNetGame(play, h.seats(), b, true, 0, host.name);
        !started) {
      std::fprintf(stderr, "velmora: %s\n", started.failure().message().c_str());
      failed = true;
    }
  };
  std::optional<std::chrono::steady_clock::time_point> wonAt;
  // Failures end the loop at once. After a win the other devices get time to finish: the first
  // call that sees the win sets wonAt, and the loop ends when the host reports finished or more
  // than kFinishWait, 20 seconds, has passed.
  auto done = [&] {
    if (failed || session::playState().failed || h.lost()) return true;
    if (!h.bridge().won()) return false;
    if (!wonAt) wonAt = std::chrono::steady_clock::now();
    return h.finished() ||
           std::chrono::duration<double>(std::chrono::steady_clock::now() - *wonAt).count() >
               kFinishWait;
  };
  // The second function is the work of a frame: the host is updated first, so announce sees the
  // seats as they are now. The third is true before the game begins and while the bridge waits for
  // a peer.
  const bool over = runNetFrames(
      done,
      [&] {
        h.update();
        announce();
        pictureOfGame(picture, pictureTaken);
      },
      [&] { return !h.begun() || h.bridge().waitingForPeer(); }, play.limitSeconds);
  // over is also true after a lost broker or a failure, so those are tested first. Only the last
  // branch has a winner to print.
  int result = 0;
  if (h.lost()) {
    // The broker is gone: nobody reaches anybody, the game is over on every device.
    std::fprintf(stderr, "velmora: %s\n", netText("075_messageBTStart_3").c_str());
    result = 1;
  } else if (failed || session::playState().failed) {
    // A failed start has already printed its message in onBegin; only an error of the play itself
    // is still to be told.
    if (session::playState().failed)
      std::fprintf(stderr, "velmora: %s\n", session::playState().error.c_str());
    result = 1;
  } else if (!over) {
    std::fputs("velmora: the game did not end within the time limit\n", stderr);
    result = 1;
  } else {
    std::printf("winner: seat %d, turns %d\n", session::playState().winner,
                session::playState().turns);
    std::fflush(stdout);
  }
  // Every result of the loop passes through here, so the host is ended and the network polled once
  // more before the play is closed.
  h.end();
  netplay::poll();
  session::endPlay();
  return result;
}

}  // namespace velmora::cmd
