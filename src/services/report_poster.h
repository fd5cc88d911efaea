// Where the bug-report form goes: a poster sends a URL-encoded form to the configured host
// and reports back on the main thread. Until a host is configured every post fails with a
// reason, so the form shows its failure text and nothing leaves the machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct PostOutcome {
  bool ok = false;
  std::string error;  // network or HTTP error text when not ok
};

class ReportPoster {
 public:
  virtual ~ReportPoster() = default;
  virtual void post(const FormFields& form, std::function<void(const PostOutcome&)> done) = 0;
};

ReportPoster& reportPoster();
void setReportPoster(std::unique_ptr<ReportPoster> poster);

// Path of the receiver on the maker's host.
inline constexpr const char* reportPath = "/Velmora/Scripts/sendreport.php";

// Longest report text and contact that are sent, in characters (code points).
inline constexpr size_t reportTextLimit = 2000;
inline constexpr size_t reportContactLimit = 200;

// The form of a bug report, its nine fields in their order, from the store and the texts
// typed (each cut to its limit).
FormFields bugReportForm(const std::string& report, const std::string& contact);

}  // namespace services
