// A game runner over the session library: the real game code on the headless clock between
// computer seats, for the played answer of the balance report. The game scene must be
// registered by the caller, as for any session.
#pragma once

#include <string>

#include "authoring/played_answer.h"
#include "state/rule_set.h"

namespace authoring {

// Games longer than this many finished turns count as capped: a board that rarely ends would
// otherwise hold the whole report up.
inline constexpr int kTurnCap = 3000;

// Reads `game` (an identifier of the collection or a folder) once in the calling process; the
// runner then plays it afresh per seed. A game that cannot be read gives a runner whose games
// have no winner, turns or stops; the log says why. With `fairDie` every throw is scripted
// from a fair die drawn from the game's seed instead of the game's own die.
GameRunner sessionRunner(const std::string& game, int seats, state::RuleSet rules, int points,
                         bool fairDie = false);

}  // namespace authoring
