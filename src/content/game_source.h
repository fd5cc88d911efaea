// Where the files of one game come from: its document, board and preview pictures, pictures,
// sounds and quiz document, by path inside the game without extension ("game_xml_en",
// "images/pic1"). A game reads its own files from its source and from nothing else; only the
// collection's interface pictures and sounds come from the resources (eng::resources()).
//
// A folder is the source of a shipped game and of a game folder from anywhere; a downloaded
// game brings a source of its own (a cache folder, or files held in memory) by implementing
// this interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/audio_clip.h"
#include "engine/core/decode_limits.h"
#include "engine/core/resources.h"
#include "engine/core/texture.h"

namespace content {

class GameSource {
 public:
  virtual ~GameSource() = default;
  // Size in bytes of a file, known before it is read (documents have a size limit).
  virtual std::optional<std::uintmax_t> size(std::string_view path) const = 0;
  virtual std::optional<std::string> text(std::string_view path) const = 0;
  // Pictures and sounds decode within `limits`; on nullptr `refusal`, when given, says why
  // ("" when no such file exists).
  virtual eng::TexturePtr texture(std::string_view path, const eng::DecodeLimits& limits = {},
                                  std::string* refusal = nullptr) const = 0;
  virtual eng::ClipPtr clip(std::string_view path, const eng::DecodeLimits& limits = {},
                            std::string* refusal = nullptr) const = 0;
  // The same, decoded off the main thread where the source can (the checks before the decode
  // happen at once, in the order of the requests); here they decode at once.
  virtual std::shared_ptr<eng::PendingTexture> requestTexture(
      std::string_view path, const eng::DecodeLimits& limits) const;
  virtual std::shared_ptr<eng::PendingClip> requestClip(std::string_view path,
                                                        const eng::DecodeLimits& limits) const;
  // requestTexture keeping only the block `areaOf` gives for the picture's size (see
  // eng::Resources::requestAreaIn); here the whole picture decodes, then the block is copied.
  virtual std::shared_ptr<eng::PendingTexture> requestTextureArea(
      std::string_view path, const eng::DecodeLimits& limits, eng::Resources::AreaOf areaOf) const;
};

// The files of one folder; paths leaving it are refused.
class FolderSource : public GameSource {
 public:
  explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }
  std::optional<std::uintmax_t> size(std::string_view path) const override;
  std::optional<std::string> text(std::string_view path) const override;
  eng::TexturePtr texture(std::string_view path, const eng::DecodeLimits& limits = {},
                          std::string* refusal = nullptr) const override;
  eng::ClipPtr clip(std::string_view path, const eng::DecodeLimits& limits = {},
                    std::string* refusal = nullptr) const override;
  std::shared_ptr<eng::PendingTexture> requestTexture(
      std::string_view path, const eng::DecodeLimits& limits) const override;
  std::shared_ptr<eng::PendingClip> requestClip(std::string_view path,
                                                const eng::DecodeLimits& limits) const override;
  std::shared_ptr<eng::PendingTexture> requestTextureArea(
      std::string_view path, const eng::DecodeLimits& limits,
      eng::Resources::AreaOf areaOf) const override;

 private:
  std::filesystem::path folder_;
};

// The folder of game `id` in the collection.
std::shared_ptr<const GameSource> shippedGame(const std::string& id);

}  // namespace content
