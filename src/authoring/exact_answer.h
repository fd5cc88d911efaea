// The exact balance of a Classic game with a fair die: each token's race as an absorbing
// Markov chain (point, carousel loop, pending missed turn; extra throws within the turn), and
// the seats' figures from the tokens' independent finishing rounds and throw counts.
#pragma once

#include <string>
#include <vector>

#include "board/board_reader.h"

namespace authoring {

struct ExactAnswer {
  bool available = false;
  std::string reason;  // why not, when it is not available

  double tokenThrowsMean = 0;  // throws one token needs alone to finish
  double turnsMean = 0;        // finished turns of every seat in a game (numHod at the win)
  int turnsMedian = 0, turnsP90 = 0;
  std::vector<double> win;    // per seat, seat 1 first
  std::vector<double> stops;  // index p: expected throws of a token alone that end on point p
  std::vector<double> turns;  // index k: chance that the game ends after k finished turns
};

ExactAnswer exactAnswer(const board::BoardDescription& board, int seats, bool strict, bool modern);

}  // namespace authoring
