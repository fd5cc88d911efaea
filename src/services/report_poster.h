// Where the bug-report form goes: a poster sends a URL-encoded form to the configured host;
// the post is an operation a routine waits for, and dropping it cancels the transfer. Until
// a host is configured every post fails at once with a reason, so the form shows its failure
// text and nothing leaves the machine.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace services {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// One post on its way; done once the answer (or the failure) is in.
class PostOperation : public eng::AsyncOperation {
 public:
  // Done with a status below 400.
  virtual bool ok() const = 0;
  // Network or HTTP error text when done and not ok, for the log.
  virtual std::string error() const = 0;
};

class ReportPoster {
 public:
  virtual ~ReportPoster() = default;
  virtual std::unique_ptr<PostOperation> post(const FormFields& form) = 0;
};

ReportPoster& reportPoster();
void setReportPoster(std::unique_ptr<ReportPoster> poster);

// Path of the receiver on the maker's host.
inline constexpr const char* reportPath = "/Velmora/Scripts/sendreport.php";

// Longest report text and contact that are sent, in characters (code points).
inline constexpr size_t reportTextLimit = 2000;
inline constexpr size_t reportContactLimit = 200;

// The form of a bug report, its nine fields in their order, from the store and the texts
// typed (each cut to its limit). `seat` is the colour number of the token whose turn it is
// (1 to 4; 0 when no token is current): its point goes into the form.
FormFields bugReportForm(const std::string& report, const std::string& contact, int seat);

}  // namespace services
