/*
 * Keeps the window's game on disk turn by turn, plays a kept one again from its file and stores
 * won games in a history. keepStartedGame gathers seats, rules and seed into a PlayOptions and
 * hands it to observeWindowGame; from then on the session writes the finished turns and calls
 * keptTurn, which moves a won game into the history. continueKeptGame and watchLastGame go the
 * other way: they read a file, let resumeOptions check it and fill the options, then call replay.
 */
#include "session/kept_game.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/turn_script.h"
#include "content/document_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "session/session.h"
#include "session/watch.h"
#include "state/balance.h"
#include "state/rule_set.h"

namespace session {

namespace {

namespace fs = std::filesystem;

// A finished game goes into the history under a name that sorts by time; the oldest beyond
// the last kKeptHistory go.
void toHistory(const fs::path& file) {
  std::error_code ec;
  fs::create_directories(historyFolder(), ec);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Zero padding to 16 digits makes name order equal time order: 999 becomes 0000000000000999.game
  // and sorts before 0000000000001000.game. The sort below and lastFinishedGame rely on it.
  char name[40];
  std::snprintf(name, sizeof name, "%016lld.game", static_cast<long long>(now));
  fs::rename(file, historyFolder() / name, ec);
  if (ec) {
    eng::log("kept game: cannot move " + file.string() + " into the history: " + ec.message());
    return;
  }
  std::vector<fs::path> games;
  for (const auto& e : fs::directory_iterator(historyFolder(), ec))
    if (e.path().extension() == ".game") games.push_back(e.path());
  std::sort(games.begin(), games.end());
  // Adding on the left keeps the unsigned arithmetic from wrapping when there are fewer than 20
  // games. With 22 games, i = 0 and 1 are removed and 2 + 20 < 22 ends the loop.
  for (size_t i = 0; i + kKeptHistory < games.size(); ++i) fs::remove(games[i], ec);
}

// Told every finished turn of a kept game: once won, the game goes into the history.
void keptTurn(const GameLogic::TurnRecord& r) {
  if (!r.winner) return;
  // observe has already written the winning turn; the writer is closed before the move so that
  // nothing still holds the file open.
  closeGameFile();
  toHistory(keptGamePath());
}

}  // namespace

fs::path keptGamePath() {
  return eng::platform().dataPath() / "games" / "current.game";
}

fs::path historyFolder() {
  return eng::platform().dataPath() / "games" / "history";
}

std::string storedGame() {
  return Balance::onServer && !Balance::serverId.empty() && Balance::serverId != "none"
             ? Balance::serverId + "/" + Balance::GamePath
             : Balance::GamePath;
}

void keepStartedGame() {
  endWatch();
  const std::string name = storedGame();
  const state::Result<GameRef> game = findGame(name);
  const auto hash =
      game && !game->folder.empty() ? content::documentHash(*game->source()) : std::nullopt;
  if (!hash) {
    eng::log("kept game: " + name + " is not kept (its documents are not on this device)");
    return;
  }
  PlayOptions o;
  o.game = name;
  // onAI counts seats from 1 while the seats vector counts from 0, so seat 1 becomes seats[0].
  for (int s = 1; s <= Balance::numPlayers && s < 5; ++s)
    o.seats.push_back(Balance::onAI[static_cast<size_t>(s)] == 1 ? 1 : 0);
  o.rules = state::RuleSet::stored();
  o.lang = Balance::prefix;
  // The game's draws start from a seed of its own, kept in the file.
  o.haveSeed = true;
  o.seed = eng::random().next();
  // The drawn value is set as the seed at once, so the draws from here on are the ones the
  // header's seed gives again.
  eng::random().setSeed(o.seed);
  o.windowClock = true;
  o.network = Balance::onBluetooth;
  o.documents = content::hexOf(*hash);
  std::error_code ec;
  fs::create_directories(keptGamePath().parent_path(), ec);
  o.save = keptGamePath().string();
  o.onTurn = keptTurn;
  observeWindowGame(o);
}

bool canContinue(const std::string& game) {
  const state::Result<GameFile> file = readGameFile(keptGamePath().string());
  if (!file || file->header.game != game || file->header.network || file->finished()) return false;
  PlayOptions o;
  return static_cast<bool>(resumeOptions(*file, o));
}

state::Status continueKeptGame() {
  const state::Result<GameFile> file = readGameFile(keptGamePath().string());
  if (!file) return file.failure();
  PlayOptions o;
  if (state::Status s = resumeOptions(*file, o); !s) return s;
  // Watching ends only after the file has passed its checks, so a refusal leaves it as it was.
  endWatch();
  // The file is written anew as the turns are played again; until they all are, the old one
  // stays whole beside it.
  const fs::path path = keptGamePath();
  const fs::path fresh = fs::path(path).replace_extension(".new");
  // With no turns to play again the hook below would have no last turn to rename on, so the file
  // is written in place.
  o.save = (o.resume.empty() ? path : fresh).string();
  const int turns = static_cast<int>(o.resume.size());
  // With 12 saved turns, observe writes turn 12 to current.new and then calls this hook, which
  // puts it over current.game. A turn that does not reproduce makes observe return before the
  // hook, so the old file stays.
  o.onTurn = [turns, path, fresh](const GameLogic::TurnRecord& r) {
    if (r.turn == turns) {
      std::error_code ec;
      fs::rename(fresh, path, ec);
    }
    keptTurn(r);
  };
  replay(o);
  eng::Engine::get().catchingUp = [] { return board::TurnScript::active() && !playState().failed; };
  return {};
}

fs::path lastFinishedGame() {
  std::error_code ec;
  fs::path last;
  for (const auto& e : fs::directory_iterator(historyFolder(), ec))
    if (e.path().extension() == ".game" && e.path() > last) last = e.path();
  return last;
}

state::Status watchLastGame() {
  const fs::path last = lastFinishedGame();
  if (last.empty()) return state::Failure{"", "no finished game is kept"};
  const state::Result<GameFile> file = readGameFile(last.string());
  if (!file) return file.failure();
  PlayOptions o;
  if (state::Status s = resumeOptions(*file, o); !s) return s;
  o.stopAfter = static_cast<int>(file->turns.size());
  replay(watch(*file, o, 1));
  return {};
}

}  // namespace session
