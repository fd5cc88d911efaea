// The ends shared by the commands that play one game (play, replay): the window where it was
// last time, and the end of the game with its failure, if any, as one line and exit 1.
#pragma once

#include "app/start_up.h"

namespace velmora::cmd {

// Runs the window until it is closed; its exit code.
int playInWindow(const StartOptions& start);
// Ends the session's game: 1 (with the reason on standard error) when it failed, else `rc`.
int endOfPlay(int rc);

}  // namespace velmora::cmd
