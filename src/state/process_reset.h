// How the process-wide owners of the folders above state/ go back to the start of the process.
// An owner names its reset once, in its own source file:
//
//   const state::ProcessReset kReset("catalog::SeenDates", [] { SeenDates::get().reset(); });
//
// and session::resetForTests runs every one (after those it resets itself).
#pragma once

namespace state {

class ProcessReset {
 public:
  ProcessReset(const char* owner, void (*reset)());
};

// Runs every reset named so far, in the order they were named.
void resetProcessOwners();

}  // namespace state
