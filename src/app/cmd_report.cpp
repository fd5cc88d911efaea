// velmora report GAME [...]: the exact and the played balance of a game, with pictures
// (authoring/balance_report.h).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/commands.h"
#include "app/scenes.h"
#include "authoring/checker.h"
#include "authoring/game_package.h"
#include "authoring/report_plots.h"
#include "authoring/session_runner.h"
#include "engine/core/engine.h"
#include "session/session.h"
#include "state/balance.h"

namespace velmora::cmd {

namespace {

// Compares what a game's rules predict with what happens when it is played many times. reportRun
// finds the folder, reads its board, computes the exact answer and, unless --games is 0, plays
// games through worker processes. Both results gather in one BalanceReport, which is printed as
// text or JSON and then handed to the plots. Progress goes to standard error, so standard output
// carries the report alone.
std::string game, plotDir;
authoring::ReportOptions opt;
bool json = false, fairDie = false, quiet = false;
int jobs = 0;

double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

void reportOptions(CLI::App& sub) {
  sub.add_option("GAME", game, "a game folder, an identifier of the collection, or SERVER/ID")
      ->type_name("GAME")
      ->required();
  sub.add_option("--seats", opt.seats, "number of computer seats")
      ->type_name("N")
      ->check(wholeNumber(2, 4));
  sub.add_flag("--strict", opt.rules.strict,
               "strict end: only an exact throw reaches the final point");
  sub.add_flag("--modern", opt.rules.modern, "two tokens per seat (with strict end)");
  sub.add_option("--games", opt.games, "games to play (0: the exact answer only)")
      ->type_name("G")
      ->check(wholeNumber(0, 1000000));
  sub.add_option("--jobs", jobs, "worker processes (default: the cores)")
      ->type_name("J")
      ->check(wholeNumber(1, 256));
  sub.add_option("--seed", opt.seed, "seed of the played games")->type_name("S");
  sub.add_flag("--fair-die", fairDie,
               "play with a fair die instead of the game's own (to compare with the exact answer)");
  sub.add_flag("--json", json, "print the report as one JSON object");
  sub.add_flag("--quiet", quiet, "no progress on standard error");
  sub.add_option("--plot", plotDir, "write the length, win and stops pictures (PNG and SVG) here")
      ->type_name("DIR");
}

int reportRun(const StartOptions& start) {
  const state::Result<std::filesystem::path> folder = session::gameFolder(game);
  if (!folder) {
    std::fprintf(stderr, "velmora: %s\n", folder.failure().message().c_str());
    return 1;
  }
  const std::string lang = Balance::prefix.empty() ? "en" : Balance::prefix;
  authoring::PackageDocument doc = authoring::readPackageDocument(*folder, lang);
  if (!doc.board) {
    std::fprintf(stderr, "velmora: %s cannot be read; velmora check %s says why\n",
                 doc.file.c_str(), game.c_str());
    return 1;
  }
  // 0 means --jobs was not given. hardware_concurrency may itself return 0 when the number of
  // cores is unknown, hence the lower limit of 1.
  opt.jobs = jobs > 0 ? jobs : std::max(1, int(std::thread::hardware_concurrency()));
  (void)start;
  registerScenes();

  authoring::BalanceReport r;
  r.game = folder->filename().string();
  // A path that ends in a slash has an empty filename: "games/foo/" gives "", and its parent
  // "games/foo" then gives "foo".
  if (r.game.empty()) r.game = folder->parent_path().filename().string();
  opt.fairDie = fairDie;
  // opt is copied, so jobs and fairDie must be set before this line to show up in the report's
  // options.
  r.options = opt;
  auto t0 = std::chrono::steady_clock::now();
  // The exact and the played answer use this same rule set, without which comparing them would
  // mean nothing.
  const state::RuleSet rules = opt.rules.played();
  r.exact = authoring::exactAnswer(*doc.board, opt.seats, rules.strict, rules.modern);
  r.exactSeconds = since(t0);
  if (opt.games > 0) {
    t0 = std::chrono::steady_clock::now();
    const int points = doc.board->size();
    // Progress for a person watching: on a terminal only, four times a second.
    const bool show = !quiet && ::isatty(STDERR_FILENO);
    // Below zero means nothing has been shown yet: the first call always passes the quarter-second
    // test, and the line is wiped at the end only if one was written.
    double shown = -1;
    auto progress = [&](int done) {
      const double s = since(t0);
      // The last call, with done equal to the number of games, is shown however soon it comes
      // after the one before.
      if (!show || (s - shown < 0.25 && done < opt.games)) return;
      shown = s;
      // The lower limit avoids dividing by zero right after the start. With 300 of 1000 games done
      // in 2 s the rate is 150 games/s, and 700 / 150 shows as 5 s left.
      const double rate = done / std::max(s, 1e-6);
      std::fprintf(stderr, "\r  played %d of %d games, %.0f games/s, %.0f s left   ", done,
                   opt.games, rate, rate > 0 ? (opt.games - done) / rate : 0.0);
      std::fflush(stderr);
    };
    r.played = authoring::playedAnswer(
        opt.games, opt.jobs, opt.seed, opt.seats, points, rules.modern ? 2 : 1,
        [&] { return authoring::sessionRunner(game, opt.seats, rules, points, fairDie); },
        progress);
    r.playedSeconds = since(t0);
    // Overwrites the progress line with 70 spaces and returns to its start, so the report does not
    // begin in the middle of it.
    if (show && shown >= 0) std::fprintf(stderr, "\r%70s\r", "");
  }
  std::fputs((json ? r.json() : r.text()).c_str(), stdout);
  if (!plotDir.empty()) {
    std::string plotError;
    // Runs after the report is printed, so failing to write a picture costs the exit code but not
    // the report.
    authoring::writePlots(plotDir, r, *doc.board, *folder / "game_sprite.jpg", doc.doc.height,
                          plotError, lang);
    if (!plotError.empty()) {
      std::fprintf(stderr, "velmora: %s\n", plotError.c_str());
      return 1;
    }
  }
  return r.played.error.empty() ? 0 : 1;
}

}  // namespace velmora::cmd
