/*
 * Runs the window at the size asked for, then turns the session's final state into an exit code: a
 * failed game gives 1 whatever rc was.
 */
#include "app/play_run.h"

#include <cstdio>

#include "engine/sdl/window.h"
#include "frontend/window_file.h"
#include "session/session.h"

namespace velmora::cmd {

int playInWindow(const StartOptions& start) {
  eng::sdl::WindowOptions w;
  if (start.width) w.width = start.width, w.height = start.height;
  rememberWindow(w, start.width != 0);
  return eng::sdl::runWindow(w);
}

int endOfPlay(int rc) {
  session::endPlay();
  if (session::playState().failed) {
    std::fprintf(stderr, "velmora: %s\n", session::playState().error.c_str());
    return 1;
  }
  return rc;
}

}  // namespace velmora::cmd
