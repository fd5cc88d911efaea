#include "netplay/running_game.h"
#include "services/desktop_services.h"
#include "session/session.h"
#include "support/fixture.h"

namespace testing_support {

// Every test starts from a fresh process: store, hooks, session and builders' caches.
void resetGameState() {
  session::resetForTests();
  services::stopServices();
  netplay::RunningGame::resetForTests();
}

}  // namespace testing_support
