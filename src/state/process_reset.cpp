/*
 * Gathers reset functions in a list built on first use, so it exists whichever source file's
 * static registers first.
 */
#include "state/process_reset.h"

#include <vector>

namespace state {

namespace {
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> all;  // filled during static initialisation
  return all;
}
}  // namespace

ProcessReset::ProcessReset(const char*, void (*reset)()) {
  resets().push_back(reset);
}

void resetProcessOwners() {
  for (auto* r : resets()) r();
}

}  // namespace state
