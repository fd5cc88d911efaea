// Ending a server process this program started (nginx, php-fpm).
#pragma once

#include <sys/types.h>

namespace authoring {

// Sends `signal` to `pid`, waits up to five seconds for it to end, then kills it; `pid` becomes
// -1. Does nothing when `pid` is not above 0.
void stopChild(pid_t& pid, int signal);

}  // namespace authoring
