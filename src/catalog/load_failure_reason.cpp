#include "catalog/load_failure_reason.h"

#include "engine/net/http.h"
#include "state/balance.h"

namespace catalog {

namespace {
std::string text(const std::string& key) {
  auto it = Balance::textGame.find(key);
  return it == Balance::textGame.end() ? key : it->second;
}
}  // namespace

const char* failureReason(const eng::net::Request& request) {
  if (request.unreachable()) return kNoConnection;
  if (request.status() >= 400) return kServerError;
  return kDamagedFile;
}

std::string failureLine(const std::string& messageKey, const std::string& reasonKey, long status) {
  std::string line = text(messageKey);
  if (reasonKey.empty()) return line;
  line += "\n<size=32>" + text(reasonKey);
  if (reasonKey == kServerError && status >= 400) line += " (" + std::to_string(status) + ")";
  return line + "</size>";
}

}  // namespace catalog
