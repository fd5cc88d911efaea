// Starting and ending the server processes this program runs (nginx, php-fpm).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace serve {

// Starts `args` (the program first, looked up on PATH, then at each of `fallbacks`) with its
// output appended to `log`; the child ends with this process, even when it is killed. Returns
// the child's id, or -1 when it could not be forked.
pid_t startChild(const std::vector<std::string>& args, const std::filesystem::path& log,
                 const std::vector<std::string>& fallbacks = {});

// Sends `signal` to `pid`, waits up to five seconds for it to end, then kills it; `pid` becomes
// -1. Does nothing when `pid` is not above 0.
void stopChild(pid_t& pid, int signal);

// True while the child `pid` runs; once it has ended (and is reaped) `pid` becomes -1.
bool childRunning(pid_t& pid);

// The last line of a child's log that is not empty, "" when there is none: what it said last,
// for a message saying why it did not start.
std::string lastLogLine(const std::filesystem::path& file);

}  // namespace serve
