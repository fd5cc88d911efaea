#include "catalog/preview_download.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace catalog {

eng::Routine downloadPreview(std::string url, std::string file, std::string entry,
                             std::shared_ptr<eng::DecodeBudget> budget,
                             std::function<void(const std::vector<std::uint8_t>&)> keep,
                             std::function<void(eng::TexturePtr)> done) {
  auto pic = eng::net::Client::get().get(url, eng::net::Kind::Picture);
  co_await *pic;
  if (!pic->ok()) {
    eng::log(pic->error() + "; " + entry + " is shown without its preview");
    done(nullptr);
    co_return;
  }
  auto bytes = pic->takeBytes();
  pic.reset();
  keep(bytes);
  eng::DecodeLimits limits;
  limits.fitSide = eng::kPreviewSide;
  limits.budget = budget.get();
  limits.budgetOwner = budget;
  auto decoded = eng::resources().requestDecodedTexture(std::move(bytes), file, limits);
  co_await *decoded;
  if (!decoded->result)
    eng::log(url + ": not a picture (" + decoded->refusal + "); " + entry + " is shown without it");
  done(decoded->result);
}

}  // namespace catalog
