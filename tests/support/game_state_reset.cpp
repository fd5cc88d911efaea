#include "session/session.h"
#include "support/fixture.h"

namespace testing_support {

// Every test starts from a fresh process.
void resetGameState() {
  session::resetForTests();
}

}  // namespace testing_support
