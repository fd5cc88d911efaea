// velmora join: join the network game a host on the local network has created.
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/commands.h"
#include "app/net_play.h"
#include "app/person_bot.h"
#include "app/scenes.h"
#include "engine/core/engine.h"
#include "netplay/client.h"
#include "netplay/document_hash.h"
#include "netplay/network.h"
#include "netplay/room.h"
#include "netplay/running_game.h"
#include "state/balance.h"

namespace velmora::cmd {

namespace {

// Connects this device to a host's network game, reached by address or by room code. Parsing the
// command line fills the variables below, and joinRun then completes the client's configuration
// from them. With a window it hands over to runNetPanel. Headless it builds a Client, connects and
// runs frames, and the game itself starts inside onBegin, when the client reports a beginning. The
// frame loop ends on a winner, a failure or the time limit, and that outcome decides the exit
// code.
session::PlayOptions play;
netplay::Client::Config client;
std::string where, seat, roomCode;

std::string picture;
bool pictureTaken = false;

}  // namespace

void joinOptions(CLI::App& sub) {
  CLI::Option* address =
      sub.add_option("address", where, "the host's IPv4 address and port (default port 7650)")
          ->type_name("ADDRESS[:PORT]")
          ->check(CLI::Validator(
              [](std::string& text) {
                // The address and port read here are thrown away, as the check wants only a yes or
                // no. joinRun reads the text again into the client's configuration.
                std::string a;
                std::uint16_t p = 0;
                return parseHostAddress(text, a, p)
                           ? std::string()
                           : "an IPv4 address with an optional port, not \"" + text + "\"";
              },
              ""));
  CLI::Option* code =
      sub.add_option("--internet", roomCode,
                     "join the room with this code on the configured MQTT broker ([online])")
          ->type_name("CODE")
          ->check(CLI::Validator(
              [](std::string& text) {
                return netplay::room::readCode(text)
                           ? std::string()
                           : "a room code of 8 letters and digits, not \"" + text + "\"";
              },
              ""));
  // The parser refuses both ways of joining at once. Neither is marked required, so joinRun has to
  // catch the case where both are missing.
  address->excludes(code);
  sub.add_option("--name", client.name, "this player's name (default: Player)")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& text) {
            return netplay::validName(text) ? std::string()
                                            : "1 to 48 bytes of text without control characters";
          },
          ""));
  sub.add_option("--game", play.game,
                 "the game selected on this device (default: the host's game, when this device "
                 "has it)")
      ->type_name("ID_OR_FOLDER");
  sub.add_option("--seat", seat,
                 "ai: the computer plays this device's seat (headless without it, injected "
                 "input plays it as a person would)")
      ->type_name("ai")
      ->check(CLI::IsMember({"ai", "person"}).description(""));
  sub.add_option("--record", play.record, "write one JSON line per finished turn")
      ->type_name("FILE");
  sub.add_option("--picture", picture,
                 "headless: draw the game at the start of its fourth turn to this PNG file")
      ->type_name("FILE");
}

int joinRun(const StartOptions& start) {
  if (where.empty() && roomCode.empty()) {
    std::fputs("velmora: join: give the host's address, or --internet and a room's code\n", stderr);
    return 2;
  }
  if (!roomCode.empty()) {
    std::string error;
    client.internet = netplay::configuredBroker(error);
    if (!client.internet) {
      std::fprintf(stderr, "velmora: %s\n", error.c_str());
      return 1;
    }
    // Dereferenced without a test because the option's check accepted the text only when readCode
    // gave a value.
    client.room = *netplay::room::readCode(roomCode);
  } else {
    parseHostAddress(where, client.address, client.port);
  }
  // Both "person" and a missing --seat give false here, and headless that means the bot below
  // plays the seat.
  client.computer = seat == "ai";
  play.lang = start.lang;
  play.haveSeed = true;
  play.seed = eng::Engine::get().random.seed();
  registerScenes();
  // runNetPanel has no parameters for the room or the computer seat, so these go through the
  // shared RunningGame and must be set before the call.
  if (!start.headless) {
    netplay::RunningGame::get().internet = !client.room.empty();
    netplay::RunningGame::get().roomCode = client.room;
    netplay::RunningGame::get().joinWithComputer = client.computer;
    return runNetPanel(play, client.name, where, start.width, start.height);
  }
  // With --game, name and hash are known before connecting. Without it client.game stays empty,
  // which is how onBegin knows to take the game's name from the client.
  if (!play.game.empty()) {
    const state::Result<OfferedGame> game = offeredGame(play.game);
    if (!game) {
      std::fprintf(stderr, "velmora: %s\n", game.failure().message().c_str());
      return 1;
    }
    client.game = game->name;
    client.hash = game->hash;
  }
  client.hashOf = [](const std::string& game) { return netplay::gameHash(game); };
  if (client.name.empty()) client.name = "Player";

  netplay::Client c(client);
  // Carries a failed start out of the callback to the loop's stop test, since onBegin has no
  // result of its own to return.
  bool failed = false;
  // Set before connect() so that no beginning can arrive without a handler. It captures locals by
  // reference, which outlive the frame loop.
  c.onBegin = [&](const netplay::Begin& b) {
    if (client.game.empty()) play.game = c.game();  // a selected game stays as it was given
    if (const state::Status started =
            startNetGame(play, c.seats(), b, false, c.seat(), client.name);
        !started) {
      std::fprintf(stderr, "velmora: %s\n", started.failure().message().c_str());
      failed = true;
    }
  };
  c.connect();
  PersonBot bot;
  using State = netplay::Client::State;
  // The first function says when to stop, the second does one frame's work, and the third is true
  // before play begins and while the bridge waits for the other side. A false result is treated
  // below as the time limit reached.
  const bool over = runNetFrames(
      [&] {
        return failed || session::playState().failed || c.state() == State::Failed ||
               c.bridge().won();
      },
      [&] {
        c.update();
        if (!client.computer && c.state() == State::Playing) bot.step(c.seat());
        pictureOfGame(picture, pictureTaken);
      },
      [&] { return c.state() != State::Playing || c.bridge().waitingForPeer(); },
      play.limitSeconds);
  int result = 0;
  // The loop also stops on failures, so a true result from it does not yet mean a win: both kinds
  // of failure are ruled out first.
  if (c.state() == State::Failed) {
    std::fprintf(stderr, "velmora: %s\n", netText(c.failureText()).c_str());
    result = 1;
  } else if (failed || session::playState().failed) {
    // A failure to start was already printed in onBegin, so only the session's own error is
    // printed here.
    if (session::playState().failed)
      std::fprintf(stderr, "velmora: %s\n", session::playState().error.c_str());
    result = 1;
  } else if (!over) {
    std::fputs("velmora: the game did not end within the time limit\n", stderr);
    result = 1;
  } else {
    // The host hears that the game is over here before this device goes.
    for (int i = 0; i < 50; ++i) netplay::waitFor(std::chrono::milliseconds(2));
    std::printf("winner: seat %d, turns %d\n", session::playState().winner,
                session::playState().turns);
    std::fflush(stdout);
  }
  session::endPlay();
  return result;
}

}  // namespace velmora::cmd
