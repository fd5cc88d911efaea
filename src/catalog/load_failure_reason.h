// What failed in a server-scene download, in the player's words: no connection, an error
// answered by the server, or a file that could not be read. The scene shows it under the
// failure message; the log keeps the address and the detail.
#pragma once

#include <string>

namespace eng::net {
class Request;
}

namespace catalog {

inline constexpr const char* kNoConnection = "E01_noConnection";
inline constexpr const char* kServerError = "E02_serverError";
inline constexpr const char* kDamagedFile = "E03_damagedFile";

// The text key of a finished request that failed: no answer at all, a status of 400 or more,
// or an answer that was not what was asked for.
const char* failureReason(const eng::net::Request& request);
// The line the loading-information panel shows: the message, and under it the reason (with
// the server's status where it answered one).
std::string failureLine(const std::string& messageKey, const std::string& reasonKey, long status);

}  // namespace catalog
