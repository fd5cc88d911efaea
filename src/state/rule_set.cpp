/*
 * Copies the rules between RuleSet values and Balance's static fields, and writes the seats there.
 */
#include "state/rule_set.h"

#include "state/balance.h"

namespace state {

RuleSet RuleSet::stored() {
  return {Balance::optOnTwoPg, Balance::optEndStrictly, Balance::optAutoHod};
}

void RuleSet::store() const {
  const RuleSet p = played();
  Balance::optOnTwoPg = p.modern;
  Balance::optEndStrictly = p.strict;
  Balance::optAutoHod = p.autoMove;
}

void seatPlayers(const std::vector<bool>& computer) {
  Balance::numPlayers = static_cast<int>(computer.size());
  // Five entries because seats count from 1: {true, false} gives 0, 1, 0, 0, 0.
  Balance::onAI = std::vector<int>(5, 0);
  for (size_t s = 0; s < computer.size() && s < 4; ++s) Balance::onAI[s + 1] = computer[s] ? 1 : 0;
}

}  // namespace state
