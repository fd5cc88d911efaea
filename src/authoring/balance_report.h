// The balance report of a game: the exact answer and the answer as played, side by side, as
// text for a person or as one JSON object.
#pragma once

#include <cstdint>
#include <string>

#include "authoring/exact_answer.h"
#include "authoring/played_answer.h"
#include "state/rule_set.h"

namespace authoring {

struct ReportOptions {
  int seats = 4;
  state::RuleSet rules;  // automatic move is no matter for the balance
  int games = 2000;
  int jobs = 1;
  std::uint64_t seed = 1;
  bool fairDie = false;  // the played games throw a fair die instead of the game's own
};

struct BalanceReport {
  std::string game;
  ReportOptions options;
  ExactAnswer exact;
  PlayedAnswer played;
  double exactSeconds = 0, playedSeconds = 0;  // how long each answer took

  std::string text() const;
  std::string json() const;
  // Why the played answer lies away from the exact one when the game's own die is the reason
  // (its repeat filter), or "" when it does not lie away or the die is fair.
  std::string dieNote() const;
};

}  // namespace authoring
