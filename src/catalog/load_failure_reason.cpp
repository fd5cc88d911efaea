/*
 * Sorts a failed request into one of three text keys and builds the two-line message the player
 * sees.
 */
#include "catalog/load_failure_reason.h"

#include "engine/net/http.h"
#include "state/balance.h"
#include "state/text.h"

namespace catalog {

const char* failureReason(const eng::net::Request& request) {
  if (request.unreachable()) return kNoConnection;
  if (request.status() >= 400) return kServerError;
  return kDamagedFile;
}

std::string failureLine(const std::string& messageKey, const std::string& reasonKey, long status) {
  std::string line = state::text(messageKey);
  if (reasonKey.empty()) return line;
  line += "\n<size=32>" + state::text(reasonKey);
  // With status 404 the reason ends in " (404)"; below 400 no number is added.
  if (reasonKey == kServerError && status >= 400) line += " (" + std::to_string(status) + ")";
  return line + "</size>";
}

}  // namespace catalog
