/*
 * Hands out a game's documents, pictures and sounds, either at once or as requests that are
 * awaited. FolderSource adds its folder to the call and leaves the work to eng::resources(). The
 * request methods of GameSource wrap the blocking texture() and clip(), so a new source has to
 * implement only the four pure virtual reads.
 */
#include "content/game_source.h"

#include "engine/core/engine.h"

namespace content {

// The resources' kept pictures serve every folder, so a game read again decodes nothing twice.
std::optional<std::uintmax_t> FolderSource::size(std::string_view path) const {
  return eng::resources().fileSizeIn(folder_, path);
}

std::optional<std::string> FolderSource::text(std::string_view path) const {
  return eng::resources().textIn(folder_, path);
}

eng::TexturePtr FolderSource::texture(std::string_view path, const eng::DecodeLimits& limits,
                                      std::string* refusal) const {
  return eng::resources().textureIn(folder_, path, limits, refusal);
}

eng::ClipPtr FolderSource::clip(std::string_view path, const eng::DecodeLimits& limits,
                                std::string* refusal) const {
  return eng::resources().clipIn(folder_, path, limits, refusal);
}

std::shared_ptr<eng::PendingTexture> GameSource::requestTexture(
    std::string_view path, const eng::DecodeLimits& limits) const {
  auto p = std::make_shared<eng::PendingTexture>();
  // The decode runs inside this call; `done` is set before the request is returned, so a caller
  // may look at `result` and `refusal` straight away.
  p->result = texture(path, limits, &p->refusal);
  p->done = true;
  return p;
}

std::shared_ptr<eng::PendingClip> GameSource::requestClip(std::string_view path,
                                                          const eng::DecodeLimits& limits) const {
  auto p = std::make_shared<eng::PendingClip>();
  p->result = clip(path, limits, &p->refusal);
  p->done = true;
  return p;
}

std::shared_ptr<eng::PendingTexture> GameSource::requestTextureArea(
    std::string_view path, const eng::DecodeLimits& limits, eng::Resources::AreaOf areaOf) const {
  // The block can be cut only from a result that is already there. A source whose requestTexture
  // finishes later has to override this method too, as FolderSource does.
  auto p = requestTexture(path, limits);
  if (p->result)
    p->result = eng::Texture::copyArea(*p->result, areaOf(p->result->width(), p->result->height()));
  return p;
}

std::shared_ptr<eng::PendingTexture> FolderSource::requestTextureArea(
    std::string_view path, const eng::DecodeLimits& limits, eng::Resources::AreaOf areaOf) const {
  return eng::resources().requestAreaIn(folder_, path, limits, std::move(areaOf));
}

std::shared_ptr<eng::PendingTexture> FolderSource::requestTexture(
    std::string_view path, const eng::DecodeLimits& limits) const {
  return eng::resources().requestTextureIn(folder_, path, limits);
}

std::shared_ptr<eng::PendingClip> FolderSource::requestClip(std::string_view path,
                                                            const eng::DecodeLimits& limits) const {
  return eng::resources().requestClipIn(folder_, path, limits);
}

std::shared_ptr<const GameSource> shippedGame(const std::string& id) {
  // Nothing is read here; a missing folder shows only when its files are asked for.
  return std::make_shared<FolderSource>(eng::resources().root() / id);
}

}  // namespace content
