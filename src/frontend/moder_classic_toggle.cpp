/*
 * Copies the chosen rule set into the shared Balance options and, at start, shows a stored
 * two-token choice on the Modern toggle.
 */
#include "frontend/moder_classic_toggle.h"

#include "engine/ui/selectable.h"
#include "state/balance.h"

void ModerClassicToggle::start() {
  if (Balance::optOnTwoPg && modern) modern->setIsOn(true);
}

void ModerClassicToggle::onClassicMode() {
  Balance::optOnTwoPg = false;
  Balance::optEndStrictly = false;
}

void ModerClassicToggle::onModernMode() {
  Balance::optOnTwoPg = true;
  Balance::optEndStrictly = true;
  Balance::optAutoHod = false;
}
