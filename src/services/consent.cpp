/*
 * Stores one yes-or-no answer as a key=value line, written to a temporary file that is then
 * renamed over the real one, and read back by scanning for the key.
 */
#include "services/consent.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/core/file.h"

namespace services {

namespace {
constexpr const char* kKey = "analytics_consent";
}

Consent readConsent(const std::filesystem::path& dataFolder) {
  // One line; a file past this is not one of ours.
  const eng::SmallFile file = eng::readSmallFile(dataFolder / consentFileName, 64 * 1024);
  std::istringstream in(file.bytes);
  std::string line;
  Consent answer = Consent::Unasked;
  // The last valid line for the key wins; a value other than yes or no leaves the answer found so
  // far.
  while (std::getline(in, line)) {
    // Lets the value match in a file with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos || line.substr(0, eq) != kKey) continue;
    const std::string value = line.substr(eq + 1);
    if (value == "yes")
      answer = Consent::Granted;
    else if (value == "no")
      answer = Consent::Refused;
  }
  return answer;
}

bool writeConsent(const std::filesystem::path& dataFolder, Consent answer) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  const auto file = dataFolder / consentFileName;
  const auto temp = dataFolder / (std::string(consentFileName) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    // Unasked leaves the file empty, which reads back as Unasked.
    if (answer != Consent::Unasked)
      out << kKey << '=' << (answer == Consent::Granted ? "yes" : "no") << '\n';
    // Buffered output can fail as late as the flush, so the stream is tested after it.
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

}  // namespace services
