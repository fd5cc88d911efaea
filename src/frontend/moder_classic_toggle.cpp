/*
 * Stores the chosen rule set in Balance and marks Modern at start when it is already on.
 */
#include "frontend/moder_classic_toggle.h"

#include "engine/ui/selectable.h"
#include "state/balance.h"
#include "state/rule_set.h"

void ModerClassicToggle::start() {
  if (Balance::optOnTwoPg && modern) modern->setIsOn(true);
}

void ModerClassicToggle::onClassicMode() {
  // Classic keeps the player's own optAutoHod setting.
  state::RuleSet{false, false, Balance::optAutoHod}.store();
}

void ModerClassicToggle::onModernMode() {
  state::RuleSet{true, true, false}.store();
}
