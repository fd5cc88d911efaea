// Playing one whole game from the command line:
//
//   velmora play --headless --game ID_OR_FOLDER --seats ai,ai[,ai[,ai]] [--lang ru|en]
//                [--modern] [--strict] [--auto] [--seed N] [--dice 3,5,1,...] [--record FILE]
//
// The game is read as the catalogue reads it, then the real game scene plays it. Headless, the
// simulated clock runs as fast as the CPU allows and the run ends with the line
// "winner: seat S, turns N".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

struct PlayOptions {
  std::string game;        // identifier under the resources, or a game folder
  std::vector<int> seats;  // per seat 1..n: 1 computer, 0 person
  std::string lang;        // "ru", "en" or empty for the system language
  bool modern = false;     // two tokens per seat (strict end, no automatic move)
  bool strict = false;     // strict end
  bool autoMove = false;   // automatic move
  bool headless = false;
  bool haveSeed = false;
  std::uint64_t seed = 0;
  std::vector<int> dice;          // values of the first throws, in order
  std::string record;             // JSON Lines file of the finished turns
  bool quiet = false;             // keep the game's log lines to itself
  float limitSeconds = 4 * 3600;  // simulated time after which a game counts as stuck
};

// How the game that startPlay set up is going.
struct PlayState {
  bool loaded = false;  // the game scene has been entered
  bool failed = false;  // the game cannot be played; `error` says why
  std::string error;
  int winner = 0;  // seat, once a game has been won
  int turns = 0;
};
const PlayState& playState();

// Sets the store, resources and seats up and loads the game; the game scene follows once the
// game is read. Call it before the frame loop of any backend. False (with `error`) when the
// game cannot even be looked for.
bool startPlay(const PlayOptions& o, std::string& error);
// Drops the hooks startPlay installed and closes the record.
void endPlay();

// Runs a set-up game on the headless clock until it is won, fails or passes the time limit.
// Returns the exit code and prints the final line.
int runHeadlessPlay(const PlayOptions& o);

}  // namespace velmora
