#include "content/game_source.h"

#include "content/xml_text.h"
#include "engine/core/engine.h"

namespace content {

namespace {

// The resource path of a file name: the name minus its last four characters ("" when nothing
// is left), which the resources find with any known extension.
std::string withoutExtension(std::string_view file) {
  return file.size() > 4 ? std::string(file.substr(0, file.size() - 4)) : std::string();
}

template <class P>
bool notFound(const std::shared_ptr<P>& p) {
  return !p || (p->done && !p->result && p->refusal.empty());
}

// The request by the name without extension, then, where no such file exists, by the full name.
template <class Request>
auto firstFound(std::string_view file, Request request) {
  const std::string base = withoutExtension(file);
  decltype(request(base)) p;
  if (!base.empty()) p = request(base);
  if (notFound(p)) p = request(std::string(file));
  return p;
}

}  // namespace

std::string FolderSource::where(std::string_view file) const {
  const std::string base = withoutExtension(file);
  return folder_.filename().string() + "/" + (base.empty() ? std::string(file) : base);
}

// The resources' kept pictures serve every folder, so a game read again decodes nothing twice.
std::optional<std::string> FolderSource::text(std::string_view file, std::string* refusal) const {
  std::optional<std::string> out;
  firstFound(file, [&](const std::string& path) {
    auto p = std::make_shared<PendingText>();
    p->done = true;
    if (auto size = eng::resources().fileSizeIn(folder_, path); size && *size > kMaxDocumentBytes)
      p->refusal = tooLargeText() + " (" + std::to_string(*size) + " bytes)";
    else if (auto text = eng::resources().textIn(folder_, path))
      p->result = std::make_shared<std::string>(std::move(*text));
    if (p->result) out = *p->result;
    if (refusal) *refusal = p->refusal;
    return p;
  });
  return out;
}

std::shared_ptr<PendingText> FolderSource::requestText(std::string_view file) const {
  auto p = std::make_shared<PendingText>();
  if (auto t = text(file, &p->refusal)) p->result = std::make_shared<std::string>(std::move(*t));
  p->done = true;
  return p;
}

std::shared_ptr<eng::PendingTexture> FolderSource::requestTexture(
    std::string_view file, const eng::DecodeLimits& limits, eng::Resources::AreaOf areaOf) const {
  return firstFound(file, [&](const std::string& path) {
    return areaOf ? eng::resources().requestAreaIn(folder_, path, limits, areaOf)
                  : eng::resources().requestTextureIn(folder_, path, limits);
  });
}

std::shared_ptr<eng::PendingClip> FolderSource::requestClip(std::string_view file,
                                                            const eng::DecodeLimits& limits) const {
  return firstFound(file, [&](const std::string& path) {
    return eng::resources().requestClipIn(folder_, path, limits);
  });
}

std::shared_ptr<const FolderSource> shippedGame(const std::string& id) {
  return std::make_shared<FolderSource>(eng::resources().root() / id);
}

}  // namespace content
