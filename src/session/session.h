// One game played from start to end: find game X (an identifier of the collection or a game
// folder), set the seats and options, read it as the catalogue reads it, play it in the real
// game scene and observe its turns, optionally writing a JSON Lines record of them. The
// command line, the tests, the benchmarks and the authors' tools all play through here.
//
//   session::PlayOptions o;
//   o.game = "Q73100001";
//   o.seats = {1, 1, 1};                      // three computer seats
//   if (auto s = session::startPlay(o); !s) ... // nothing changed; s.failure() says why
//   session::runHeadless(o.limitSeconds);     // or run frames of a window
//   session::playState().winner ...
//   session::endPlay();
//
// The game scene ("004_Game", scenes/) must be registered by the caller; the session adds the
// scene that reads the game and, where none is registered, the scenes a game leaves for
// ("002_Select", "003_Menu", "007_SelectServer"), which end the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/game_logic.h"
#include "content/game_source.h"
#include "session/game_file.h"
#include "state/result.h"
#include "state/rule_set.h"

namespace session {

struct PlayOptions {
  std::string game;        // anything findGame resolves; SERVER/ID is downloaded
  std::vector<int> seats;  // per seat 1..n: 1 computer, 0 person
  std::string lang;        // "ru", "en" or empty for the language already set
  state::RuleSet rules;    // as given; played with Modern's implications
  bool haveSeed = false;   // without a seed the random draws go on as they are
  std::uint64_t seed = 0;
  std::vector<int> dice;     // values of the first throws, in order
  std::string record;        // JSON Lines file of the finished turns
  bool quiet = false;        // keep the game's log lines to itself
  std::string save;          // game file written as the game goes
  bool windowClock = false;  // thrown in real time (a window), not on the simulated clock
  int stopAfter = 0;         // ends a headless game after that many turns (0: no end)
  // Turns played before, from a game file: played again first, each checked against its line,
  // and not written to the record again (the record is the rest of the game).
  std::vector<GameTurn> resume;
  bool resumeDice = false;        // the throws of `resume` follow from the seed and are checked
  std::string documents;          // the documents' SHA-256 for the game file (replay, window games)
  bool network = false;           // a network game: its file is for watching only
  float limitSeconds = 4 * 3600;  // simulated time after which a game counts as stuck
  // Told every finished turn, after the record is written.
  std::function<void(const GameLogic::TurnRecord&)> onTurn;
};

// How the game that startPlay set up is going.
struct PlayState {
  bool loaded = false;  // the game scene has been entered
  bool failed = false;  // the game cannot be played on; `error` says why
  std::string error;
  int winner = 0;  // seat, once a game has been won
  int turns = 0;
};

// A game found: the identifier it is known by, the server it is downloaded from, and the
// folder on this device that holds its files.
struct GameRef {
  std::string id;
  std::string server;  // SERVER of SERVER/ID ("usergames" for a user game); empty otherwise
  // A game folder, the collection's folder of the game, or for SERVER/ID the packaged server
  // tree's folder (local mode) or the verified offline copy; empty for a download this device
  // does not hold yet.
  std::filesystem::path folder;

  // "ID" or "SERVER/ID", as the command line and the network name it.
  std::string name() const { return server.empty() ? id : server + "/" + id; }
  // The files of `folder`.
  std::shared_ptr<const content::FolderSource> source() const;
};

// Resolves a game folder, an identifier of the collection, or SERVER/ID (a game of a game
// server, "usergames/ID" for a user game) to one game; changes nothing. A failure names the
// game and says why it names none that could be read.
state::Result<GameRef> findGame(const std::string& game);
// The folder of `game` on this device (findGame's folder); a game of a server this device does
// not hold yet is downloaded into the offline cache first, on the headless clock.
state::Result<std::filesystem::path> gameFolder(const std::string& game);

// Sets the store, seats and hooks up and starts reading the game; the game scene follows once
// the game is read. A failure when the game cannot even be looked for or the record cannot be
// opened; nothing has changed then.
state::Status startPlay(const PlayOptions& o);
const PlayState& playState();
// The game read by startPlay once more, with the seats, rule options, seed, dice and turn
// observer of `o` (its game and record are ignored; its game file `save`, when given, is
// written anew with every turn): fresh per-game state, then the game scene again. endPlay ends
// it as it ends the first game.
void replay(const PlayOptions& o);
// The window's own games: a game the menu started is observed (its game file `o.save` written
// as it goes, `o.onTurn` told) without the session loading any scene.
void observeWindowGame(const PlayOptions& o);
// True (once) when the game scene being built is one startPlay or replay asked for.
bool claimGameScene();
// Closes the game file being written (the game it holds is over).
void closeGameFile();
// Runs frames on the headless clock until the game is won, fails, reaches its `stopAfter`
// turns or passes `limitSeconds` of simulated time (then it counts as failed). True when it
// was won.
bool runHeadless(float limitSeconds);
// Plays the turns of `resume` on the headless clock; false when one does not reproduce
// (playState().error names it).
bool catchUp(float limitSeconds);
// The options a game file's header gives (its seats, rules, seed, throws and language), with
// the file's turns to resume. Refused when its game's documents changed.
state::Status resumeOptions(const GameFile& file, PlayOptions& o);
// Drops the hooks startPlay installed and closes the record.
void endPlay();

// Everything the game code keeps for the whole process back to its start: the store, the
// hooks of the turn controller and the die, the session, the builders' caches, the network
// link, the settings cipher, the configuration and the network client's settings, the cache
// root, the decode pool's mode, and every owner above that named its reset
// (state/process_reset.h: seen dates, the running network game, services, ...). The test
// fixture calls it before and after every test.
void resetForTests();

}  // namespace session
