/*
 * Runs one preview's request and decode as a coroutine, handing the raw bytes to `keep` and the
 * picture to `done`. Each way through to the end calls `done` once, with nullptr after a failed
 * request or a refused decode.
 */
#include "catalog/preview_download.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace catalog {

std::shared_ptr<eng::PendingTexture> decodePreview(
    std::vector<std::uint8_t> bytes, std::string file,
    const std::shared_ptr<eng::DecodeBudget>& budget) {
  eng::DecodeLimits limits;
  limits.fitSide = eng::kPreviewSide;
  limits.budget = budget.get();
  // The raw pointer above owns nothing; this shared owner lets a decode outlast the list that
  // asked for it.
  limits.budgetOwner = budget;
  return eng::resources().requestDecodedTexture(std::move(bytes), std::move(file), limits);
}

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
  // Has to come before the move below, which empties `bytes`. The bytes are handed over even when
  // the decode then refuses them.
  keep(bytes);
  auto decoded = decodePreview(std::move(bytes), file, budget);
  co_await *decoded;
  if (!decoded->result)
    eng::log(url + ": not a picture (" + decoded->refusal + "); " + entry + " is shown without it");
  done(decoded->result);
}

}  // namespace catalog
