// Packaged resources, loaded by path without extension (e.g. "Q73100001/game_xml_en") from
// assets/Resources. Paths are relative; ".." and absolute paths are refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/audio_clip.h"
#include "engine/core/routine.h"
#include "engine/core/texture.h"

namespace eng {

// A picture or a sound on its way from its file: done, on the main thread, once it has been
// decoded or refused. A routine may co_await it.
template <class T>
class Pending : public AsyncOperation {
 public:
  bool isDone() const override { return done; }
  std::shared_ptr<T> result;  // nullptr when there is no such file or it was refused
  std::string refusal;        // why it was refused; "" when no file exists
  bool done = false;
  // What the decode works on, held here only: a request dropped takes its decode with it.
  std::shared_ptr<void> job;
};
using PendingTexture = Pending<Texture>;
using PendingClip = Pending<AudioClip>;

class Resources {
 public:
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& root() const { return root_; }
  // The file behind a resource path: the first existing file named path + one of the known
  // extensions (or the path itself when it already has one). Empty when none exists. Safe to
  // call from any thread.
  std::optional<std::filesystem::path> locate(std::string_view path) const {
    return locateIn(root_, path);
  }
  // The size in bytes of the file behind a resource path, read before the file is.
  std::optional<std::uintmax_t> fileSize(std::string_view path) const {
    return fileSizeIn(root_, path);
  }
  std::optional<std::string> text(std::string_view path) const { return textIn(root_, path); }
  // Pictures are decoded once per file: small ones (interface pictures) stay decoded for the
  // whole run, large ones as long as somebody holds them. Callers must not change the pixels
  // of a picture they got here; they copy it first.
  // Both decode within `limits`; a picture kept from before still counts against the
  // budget of the limits. On nullptr `refusal`, when given, says why ("" when no file exists).
  TexturePtr texture(std::string_view path, const DecodeLimits& limits = {},
                     std::string* refusal = nullptr) const {
    return textureIn(root_, path, limits, refusal);
  }
  ClipPtr clip(std::string_view path, const DecodeLimits& limits = {},
               std::string* refusal = nullptr) const {
    return clipIn(root_, path, limits, refusal);
  }

  // The same under another folder than the root (a game's own folder), sharing the kept
  // pictures; nothing outside `folder` is searched.
  std::optional<std::filesystem::path> locateIn(const std::filesystem::path& folder,
                                                std::string_view path) const;
  std::optional<std::uintmax_t> fileSizeIn(const std::filesystem::path& folder,
                                           std::string_view path) const;
  std::optional<std::string> textIn(const std::filesystem::path& folder,
                                    std::string_view path) const;
  TexturePtr textureIn(const std::filesystem::path& folder, std::string_view path,
                       const DecodeLimits& limits = {}, std::string* refusal = nullptr) const;
  ClipPtr clipIn(const std::filesystem::path& folder, std::string_view path,
                 const DecodeLimits& limits = {}, std::string* refusal = nullptr) const;

  // textureIn and clipIn with the decode on the decode pool. What is quick happens at once, on
  // the calling (main) thread and in the order of the requests: the file is found, a kept
  // picture is looked up, the file is read and its header checked against `limits` and the
  // budget. Only the decode itself runs on a worker; the result is handed back on the main
  // thread, where a decoded picture is then kept as textureIn keeps it. `limits.budgetOwner`
  // keeps the budget alive for a decode that outlives its caller.
  std::shared_ptr<PendingTexture> requestTextureIn(const std::filesystem::path& folder,
                                                   std::string_view path,
                                                   const DecodeLimits& limits = {}) const;
  std::shared_ptr<PendingClip> requestClipIn(const std::filesystem::path& folder,
                                             std::string_view path,
                                             const DecodeLimits& limits = {}) const;
  // requestTextureIn decoding only the block that `areaOf` gives for the picture's width and
  // height (it must lie inside), made opaque. The block is not the file's picture: no kept
  // picture is looked up or kept. The budget is taken for the whole picture.
  using AreaOf = std::function<Texture::Area(int width, int height)>;
  std::shared_ptr<PendingTexture> requestAreaIn(const std::filesystem::path& folder,
                                                std::string_view path, const DecodeLimits& limits,
                                                AreaOf areaOf) const;

  // A picture or a sound whose bytes are already in memory (a download), named `name`:
  // admitted against `limits` and the budget at once, decoded on the decode pool as the
  // requests above are. Nothing is kept for later requests.
  std::shared_ptr<PendingTexture> requestDecodedTexture(std::vector<std::uint8_t> bytes,
                                                        std::string name,
                                                        const DecodeLimits& limits,
                                                        AreaOf areaOf = nullptr) const;
  std::shared_ptr<PendingClip> requestDecodedClip(std::vector<std::uint8_t> bytes, std::string name,
                                                  const DecodeLimits& limits) const;

  // True when the path stays inside the resource folder.
  static bool safePath(std::string_view path);

 private:
  std::filesystem::path root_;
  // The regular files of each folder looked in, listed again when the folder changed; one
  // look-up costs a status call of the folder however many extensions it tries.
  struct Listing {
    bool listed = false;
    std::int64_t changedSec = 0, changedNsec = 0;
    std::unordered_set<std::string> files;
  };
  struct Listings {
    Listings() = default;
    // Resources are copied and assigned whole (a benchmark keeps a warm set): the listings go
    // with them.
    Listings(const Listings& o) {
      std::lock_guard<std::mutex> lock(o.mutex);
      folders = o.folders;
    }
    Listings& operator=(const Listings& o) {
      if (this == &o) return *this;
      std::scoped_lock lock(mutex, o.mutex);
      folders = o.folders;
      return *this;
    }
    mutable std::mutex mutex;
    std::unordered_map<std::string, Listing> folders;
  };
  mutable Listings listings_;
  struct Cached {
    std::int64_t writtenSec = 0, writtenNsec = 0;  // last change of the file
    std::uintmax_t size = 0;
    TexturePtr kept;                // small pictures
    std::weak_ptr<Texture> shared;  // large ones
  };
  mutable std::map<std::string, Cached> textures_;

  // What remains of a picture's load once its file is read and admitted, and then of a
  // sound's: the decode.
  struct TextureJob {
    std::vector<std::uint8_t> bytes;
    Texture::Header header{};
    DecodeLimits limits;
    std::string key, name;
    Cached stamp;
    std::optional<Texture::Area> area;  // only this block, not kept
    PendingTexture* owner = nullptr;
    TexturePtr picture;
    std::string refusal;
  };
  struct ClipJob {
    std::vector<std::uint8_t> bytes;
    AudioClip::Header header{};
    DecodeLimits limits;
    std::string name;
    PendingClip* owner = nullptr;
    ClipPtr clip;
    std::string refusal;
  };
  // textureIn up to the decode: a request that is done when that settled it, else `job` is
  // the decode that remains. finishTexture settles it with the decoded picture and keeps it.
  std::shared_ptr<PendingTexture> startTexture(const std::filesystem::path& folder,
                                               std::string_view path, const DecodeLimits& limits,
                                               std::shared_ptr<TextureJob>& job,
                                               const AreaOf* areaOf = nullptr) const;
  void finishTexture(PendingTexture& p, TextureJob& job) const;
  // The header check of bytes read; `p` is settled on a refusal, else `job` is the decode.
  void admitTexture(std::vector<std::uint8_t> bytes, const DecodeLimits& limits,
                    const AreaOf* areaOf, PendingTexture& p,
                    std::shared_ptr<TextureJob>& job) const;
  void admitClip(std::vector<std::uint8_t> bytes, const DecodeLimits& limits, PendingClip& p,
                 std::shared_ptr<ClipJob>& job) const;
  std::shared_ptr<PendingTexture> decodeOnPool(std::shared_ptr<PendingTexture> p,
                                               std::shared_ptr<TextureJob> job) const;
  std::shared_ptr<PendingClip> decodeOnPool(std::shared_ptr<PendingClip> p,
                                            std::shared_ptr<ClipJob> job) const;
  std::shared_ptr<PendingClip> startClip(const std::filesystem::path& folder, std::string_view path,
                                         const DecodeLimits& limits,
                                         std::shared_ptr<ClipJob>& job) const;
};

// Where the assets (a folder holding Resources/ and servers/) are looked for, in order:
// $VELMORA_ASSETS alone when it is set; else assets/ beside the program or one folder up, the
// installed share/velmora/assets relative to the program's bin/ folder, and, for a program
// still in its build folder only, the source tree's assets/. An installed or moved program
// therefore never reads a checkout's assets.
std::vector<std::filesystem::path> assetsSearch();
// The first folder of assetsSearch() that holds Resources/, if any.
std::optional<std::filesystem::path> findAssetsDir();
// findAssetsDir(), else the first folder searched (whose reads then fail).
std::filesystem::path defaultAssetsDir();

}  // namespace eng
