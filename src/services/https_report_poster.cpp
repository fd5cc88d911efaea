/*
 * Adapts the engine's HTTP request to the PostOperation interface, so the form code can wait for
 * it and read its result.
 */
#include "services/https_report_poster.h"

#include "engine/net/http.h"

namespace services {

namespace {

class HttpsPost : public PostOperation {
 public:
  explicit HttpsPost(eng::net::RequestPtr r) : request_(std::move(r)) {}
  // A null request counts as done and not ok, so a waiting caller goes on and gets an error text.
  bool isDone() const override { return !request_ || request_->isDone(); }
  bool ok() const override { return request_ && request_->ok(); }
  std::string error() const override {
    if (!request_) return "the bug report could not be started";
    return request_->error();
  }

 private:
  eng::net::RequestPtr request_;
};

}  // namespace

std::unique_ptr<PostOperation> HttpsReportPoster::post(const FormFields& form) {
  return std::make_unique<HttpsPost>(eng::net::postForm(url_, form));
}

}  // namespace services
