// A game file watched in the window: its turns played again as they went, held, a turn
// forward or back, faster or slower. The game scene shows a bar for it while watching() holds.
// A turn back plays the game again from its start up to the turn before on the simulated
// clock (the window keeps drawing), since a game only goes forward.
#pragma once

#include "session/game_file.h"
#include "session/session.h"

namespace session {

struct WatchState {
  bool paused = false;
  float speed = 1;
  int turn = 0;   // finished turns shown
  int turns = 0;  // turns of the file
  bool catchingUp = false;
};

// Watching `file`, whose options resumeOptions gave as `o`: the options to start it with
// (startPlay); the window then shows it at `speed`.
PlayOptions watch(const GameFile& file, const PlayOptions& o, float speed);
bool watching();
const WatchState& watchState();
void watchPause(bool paused);
// One turn forward (played, then held) or back (the game again up to the turn before, held).
void watchStep(int turns);
// Speeds 0.25 to 8.
void watchSpeed(float speed);
void endWatch();
// Counts the game scenes a watch has asked for: a bar whose game scene is left for anything
// else (the menu, another game) ends the watch.
int watchGeneration();

}  // namespace session
