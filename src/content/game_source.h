// Where the files of one game come from, asked for by their file name inside the game
// ("game_xml_en.xml", "images/pic1.jpg"): a game reads its own files from its source and from
// nothing else. Every request is on its way at once and done on the main thread: a folder
// answers documents at once and decodes pictures and sounds on the engine's decode pool; a
// server answers when the bytes arrived (http_source.h).
#pragma once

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

// A document's text on its way; `refusal` says why there is none ("" when no such file).
using PendingText = eng::Pending<std::string>;

class GameSource {
 public:
  virtual ~GameSource() = default;
  // How messages name `file` ("Q73100001/images/pic1", or its address).
  virtual std::string where(std::string_view file) const = 0;
  virtual std::shared_ptr<PendingText> requestText(std::string_view file) const = 0;
  // With `areaOf`, only that block of the picture is kept (see eng::Resources::requestAreaIn).
  virtual std::shared_ptr<eng::PendingTexture> requestTexture(
      std::string_view file, const eng::DecodeLimits& limits,
      eng::Resources::AreaOf areaOf = nullptr) const = 0;
  virtual std::shared_ptr<eng::PendingClip> requestClip(std::string_view file,
                                                        const eng::DecodeLimits& limits) const = 0;
  // The game was read whole and stored; a download keeps its files now.
  virtual void stored() const {}
};

// The files of one folder; paths leaving it are refused. A file is found by its name minus
// its last four characters with any known extension ("images/pic1.jpg" may be pic1.png), then
// by its full name. Messages name files as FOLDER-NAME/path-without-extension.
class FolderSource : public GameSource {
 public:
  explicit FolderSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& folder() const { return folder_; }
  // The text of a document at once (documents over content::kMaxDocumentBytes are refused).
  std::optional<std::string> text(std::string_view file, std::string* refusal = nullptr) const;
  std::string where(std::string_view file) const override;
  std::shared_ptr<PendingText> requestText(std::string_view file) const override;
  std::shared_ptr<eng::PendingTexture> requestTexture(
      std::string_view file, const eng::DecodeLimits& limits,
      eng::Resources::AreaOf areaOf = nullptr) const override;
  std::shared_ptr<eng::PendingClip> requestClip(std::string_view file,
                                                const eng::DecodeLimits& limits) const override;

 private:
  std::filesystem::path folder_;
};

// The folder of game `id` in the collection.
std::shared_ptr<const FolderSource> shippedGame(const std::string& id);

}  // namespace content
