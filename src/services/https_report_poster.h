// The bug report over HTTPS: a POST of the form to the receiver on the configured host,
// through the engine's HTTP client (certificates verified, timeouts, status 400 and above a
// failure).
#pragma once

#include <string>

#include "services/report_poster.h"

namespace services {

class HttpsReportPoster : public ReportPoster {
 public:
  // `url`: the receiver, "https://HOST/Velmora/Scripts/sendreport.php".
  explicit HttpsReportPoster(std::string url) : url_(std::move(url)) {}
  std::unique_ptr<PostOperation> post(const FormFields& form) override;
  const std::string& url() const { return url_; }

 private:
  std::string url_;
};

}  // namespace services
