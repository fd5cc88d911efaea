// velmora play: one whole game, headless on the simulated clock or in the window, with an
// optional JSON Lines record of its turns.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/commands.h"
#include "app/game_watcher.h"
#include "app/play_run.h"
#include "app/scenes.h"
#include "engine/core/texture.h"
#include "session/session.h"

namespace velmora::cmd {

namespace {

// Plays one game from start to end, either new from the options or continued from a game file.
// playRun first settles the PlayOptions and refuses combinations that the parser could not, then
// registers the scenes and takes one of three ways: watching a folder, headless, or in the window.
// The two ways without --watch share startPlay and the catch-up of a resumed game, and finish in
// endOfPlay. List options are kept as text, checked while parsing and read into numbers later.
session::PlayOptions play;
std::string seats, dice, resume;
bool watch = false;

// "ai,person,ai": 1 for a computer seat, 0 for a person, 2 to 4 seats.
bool readSeats(std::string_view text, std::vector<int>& out) {
  out.clear();
  // Without a comma, substr takes the rest of the text and the loop ends after that item. An empty
  // item matches no name, so "ai," is refused, while "ai,person" gives 1, 0.
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view seat = text.substr(0, comma);
    if (seat == "ai")
      out.push_back(1);
    else if (seat == "person" || seat == "human")
      out.push_back(0);
    else
      return false;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The count is tested only after all names are read, so "ai" alone is a valid name but still
  // fails.
  return out.size() >= 2 && out.size() <= 4;
}

// "3,5,1": die values 1 to 6.
bool readDice(std::string_view text, std::vector<int>& out) {
  out.clear();
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    int v = 0;
    // from_chars stops at the first character that is not part of the number, so p must have
    // reached the item's end: "3x" is refused although 3 was read. A number too large for int
    // comes back as an error in ec.
    auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || ec != std::errc() || p != item.data() + item.size() || v < 1 || v > 6)
      return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    text.remove_prefix(comma + 1);
  }
}

// Turns a reader such as readSeats or readDice into an option check. The values it reads are
// dropped; playRun calls the same reader again to keep them, and can ignore its result because the
// text has passed here.
template <class Reader>
CLI::Validator listCheck(Reader read, const char* accepted) {
  return CLI::Validator(
      [read, accepted](std::string& text) {
        std::vector<int> values;
        return read(text, values) ? std::string()
                                  : std::string(accepted) + ", not \"" + text + "\"";
      },
      "");
}

}  // namespace

void playOptions(CLI::App& sub) {
  sub.add_option("--game", play.game,
                 "a game of the collection by identifier, or a game folder (required without "
                 "--resume)")
      ->type_name("ID_OR_FOLDER");
  sub.add_option("--seats", seats,
                 "one entry per seat (2 to 4): ai, or person in a window (required without "
                 "--resume)")
      ->type_name("LIST")
      ->check(listCheck(readSeats, "2 to 4 seats of ai or person separated by commas"));
  sub.add_flag("--modern", play.rules.modern,
               "two tokens per seat (with strict end, without auto move)");
  sub.add_flag("--strict", play.rules.strict,
               "strict end: only an exact throw reaches the final point");
  sub.add_flag("--auto", play.rules.autoMove, "tokens move to their target without a choice");
  sub.add_option("--dice", dice, "values of the first throws, in order")
      ->type_name("3,5,1,...")
      ->check(listCheck(readDice, "die values 1 to 6 separated by commas"));
  sub.add_option("--record", play.record, "write one JSON line per finished turn")
      ->type_name("FILE");
  sub.add_option("--save", play.save,
                 "keep the game file: the game's header and every finished turn with its choices")
      ->type_name("FILE");
  // The range starts at 1, so a stopAfter of 0 can stand for "not given" in playRun.
  sub.add_option("--stop-after", play.stopAfter,
                 "headless: end the game after TURNS finished turns")
      ->type_name("TURNS")
      ->check(CLI::Range(1, 1000000).description(""));
  // These exclusions look the options up by name, so --resume has to be added after them. A
  // missing --game or --seats is reported by playRun, since whether they are needed depends on
  // this option.
  sub.add_option("--resume", resume,
                 "play on from the last finished turn of a game file (its game, seats and rules)")
      ->type_name("FILE")
      ->excludes("--game")
      ->excludes("--seats")
      ->excludes("--modern")
      ->excludes("--strict")
      ->excludes("--auto")
      ->excludes("--dice");
  sub.add_flag("--watch", watch,
               "in the window: start the game again when a file of its folder changes, and "
               "show what stops it on screen");
}

int playRun(const StartOptions& start) {
  if (!resume.empty()) {
    const state::Result<session::GameFile> file = session::readGameFile(resume);
    // The file is dereferenced only if it was read; otherwise its own failure is passed on. Once
    // found holds, the uses of file below are valid too.
    const state::Status found = file ? session::resumeOptions(*file, play) : file.failure();
    if (!found) {
      std::fprintf(stderr, "velmora: %s\n", found.failure().message().c_str());
      return 1;
    }
    if (file->finished()) {
      std::fprintf(stderr, "velmora: the game of %s is over: it has nothing to play on\n",
                   resume.c_str());
      return 1;
    }
    if (file->header.network)
      return usageError("--resume: the game of " + resume +
                        " was played over the network; it can be watched with velmora replay");
    // The seed arrives with StartOptions and not as an option of this command, so the exclusions
    // of --resume do not cover it.
    if (start.haveSeed)
      return usageError("--resume plays on with the game file's seed, not --seed");
    // The text is rebuilt from the file's seats because the headless check below quotes it: 1, 0
    // becomes "ai,person".
    seats.clear();
    for (int s : play.seats) seats += std::string(seats.empty() ? "" : ",") + (s ? "ai" : "person");
  } else {
    if (play.game.empty()) return usageError("--game is required: ID_OR_FOLDER, or --resume FILE");
    if (seats.empty()) return usageError("--seats is required: LIST, or --resume FILE");
    readSeats(seats, play.seats);
    if (!dice.empty()) readDice(dice, play.dice);
    play.lang = start.lang;
    play.haveSeed = start.haveSeed;
    play.seed = start.seed;
    play.windowClock = !start.headless;
  }
  if (play.stopAfter && !start.headless) return usageError("--stop-after ends headless games only");
  // Applies to resumed games as well, whose seats come from the file: one with a person in it can
  // only go on in a window.
  if (start.headless)
    for (int s : play.seats)
      if (s != 1) return usageError("--seats: headless play takes ai seats only, not " + seats);
  if (watch && start.headless) return usageError("--watch: the window only, not headless");
  if (watch && !resume.empty()) return usageError("--watch plays a game folder, not --resume");
  registerScenes();
  // This way never calls startPlay itself and returns before the catch-up and endOfPlay, so it has
  // to end the session on its own.
  if (watch) {
    const auto folder = session::gameFolder(play.game);
    if (!folder) return usageError("--watch: " + folder.failure().message());
    // The watcher starts the game itself, and shows what keeps it from starting.
    watchGame(*folder, play).reload();
    const int rc = playInWindow(start);
    session::endPlay();
    return rc;
  }
  // Nothing is drawn: pictures are read for their sizes and decoded only if something asks.
  if (start.headless) eng::Texture::setDeferDecoding(true);
  if (const state::Status started = session::startPlay(play); !started) {
    std::fprintf(stderr, "velmora: %s\n", started.failure().message().c_str());
    return 1;
  }
  int rc = 0;
  // A resumed game plays its finished turns again on the headless clock, each checked against
  // its line of the game file, and goes on from there.
  const bool caughtUp = play.resume.empty() || session::catchUp(play.limitSeconds);
  // When the catch-up fails nothing more is played. rc stays 0 here and after headless play, and
  // endOfPlay receives it either way.
  if (!caughtUp) {
  } else if (start.headless) {
    // False covers both a game that stopped without a winner and one that failed. Only the first
    // prints its turn count here.
    if (session::runHeadless(play.limitSeconds)) {
      std::printf("winner: seat %d, turns %d\n", session::playState().winner,
                  session::playState().turns);
      std::fflush(stdout);
    } else if (!session::playState().failed) {
      std::printf("stopped: turns %d\n", session::playState().turns);
      std::fflush(stdout);
    }
  } else {
    rc = playInWindow(start);
  }
  return endOfPlay(rc);
}

}  // namespace velmora::cmd
