#include "support/fixture.h"

namespace testing_support {

// Filled in once the shared store exists: every test starts from a fresh store.
void resetGameState() {}

}  // namespace testing_support
