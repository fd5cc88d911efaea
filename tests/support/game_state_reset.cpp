#include "services/desktop_services.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace testing_support {

// Every test starts from a fresh store, initialised for the fixture's system language.
void resetGameState() {
  Balance::resetForTests();
  services::stopServices();
}

}  // namespace testing_support
