// velmora replay: a game file played again, in the window to watch (pause, a turn forward or
// back, speed) or headless to verify that it reproduces itself turn by turn.
#include <cstdio>
#include <optional>

#include "app/commands.h"
#include "app/play_run.h"
#include "app/scenes.h"
#include "session/session.h"
#include "session/watch.h"

namespace velmora::cmd {

namespace {

std::string file;
float speed = 1;

}  // namespace

void replayOptions(CLI::App& sub) {
  sub.add_option("FILE", file, "a game file written by velmora play --save")
      ->type_name("FILE")
      ->required();
  sub.add_option("--speed", speed, "speed of the game in the window (0.25 to 8, default 1)")
      ->type_name("X")
      ->check(CLI::Range(0.25f, 8.0f).description(""));
}

int replayRun(const StartOptions& start) {
  const state::Result<session::GameFile> game = session::readGameFile(file);
  session::PlayOptions play;
  const state::Status found = game ? session::resumeOptions(*game, play) : game.failure();
  if (!found) {
    std::fprintf(stderr, "velmora: %s\n", found.failure().message().c_str());
    return 1;
  }
  // The whole file is played again; nothing is written.
  play.quiet = start.headless;
  play.stopAfter = static_cast<int>(game->turns.size());
  if (!start.headless) play = session::watch(*game, play, speed);
  registerScenes();
  if (const state::Status started = session::startPlay(play); !started) {
    std::fprintf(stderr, "velmora: %s\n", started.failure().message().c_str());
    return 1;
  }
  int rc = 0;
  if (start.headless) {
    const bool won = session::runHeadless(play.limitSeconds);
    const session::PlayState& s = session::playState();
    if (!s.failed && won)
      std::printf("winner: seat %d, turns %d\n", s.winner, s.turns);
    else if (!s.failed)
      std::printf("no winner yet: turns %d reproduce\n", s.turns);
    std::fflush(stdout);
  } else {
    rc = playInWindow(start);
  }
  session::endWatch();
  return endOfPlay(rc);
}

}  // namespace velmora::cmd
