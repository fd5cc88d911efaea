// A picture in memory (RGBA8, top row first). Renderers upload it on first use and keep
// their copy in `gpu`, dropped when the pixels change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decode_limits.h"

namespace eng {

namespace detail {
// Leaves the elements a vector grows by unset, for buffers whose writer sets every one.
template <class T>
struct NoFillAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = NoFillAllocator<U>;
  };
  NoFillAllocator() = default;
  template <class U>
  NoFillAllocator(const NoFillAllocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
}  // namespace detail

class Texture {
 public:
  using Pixels = std::vector<std::uint8_t, detail::NoFillAllocator<std::uint8_t>>;
  // Pixels left unset, for a writer that sets every one of them.
  struct NoFill {};

  Texture() = default;
  // Transparent black.
  Texture(int width, int height);
  Texture(int width, int height, NoFill);
  // A copy has its pixels made (a deferred picture's are made first).
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  Texture(Texture&&) = default;
  Texture& operator=(Texture&&) = default;
  int width() const { return width_; }
  int height() const { return height_; }
  Pixels& pixels() {
    makePixels();
    return pixels_;
  }
  const Pixels& pixels() const {
    makePixels();
    return pixels_;
  }
  // RGBA at (x, y), y counted from the top row.
  const std::uint8_t* at(int x, int y) const {
    makePixels();
    return &pixels_[(size_t(y) * width_ + x) * 4];
  }

  // A picture of a known size whose pixels `make` sets (they start transparent black) when
  // they are first asked for: a picture nobody draws or reads costs no decoding or filling.
  // Safe to ask for from any thread; `make` runs once.
  static std::shared_ptr<Texture> deferred(int width, int height,
                                           std::function<void(Texture&)> make);
  // False while a deferred picture's pixels are still to be made.
  bool pixelsMade() const;
  // With this on, decodeAdmitted and decodeArea read only the header and give deferred
  // pictures that decode on first use (for headless play, where nothing is drawn). Off by
  // default.
  static void setDeferDecoding(bool on);
  static bool deferDecoding();
  void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Call after changing pixels so renderers upload them again.
  void touch() {
    version_ = nextVersion();
    gpu.reset();
  }
  // Changes whenever the pixels do. Versions are drawn from one counter for every picture, so
  // a picture made where another was freed never shows the old one's version.
  std::uint64_t version() const { return version_; }
  std::string name;

  // Backend's uploaded copy.
  mutable std::shared_ptr<void> gpu;

  // The kind and size of a JPEG or PNG picture, read from its header alone.
  struct Header {
    enum class Format { jpeg, png } format;
    int width = 0, height = 0;
    int reduce = 1;           // decoded at 1/reduce of its size (DecodeLimits::fitSide)
    bool interlaced = false;  // a PNG stored interlaced, which is never decoded reduced
    int decodedWidth() const { return (width + reduce - 1) / reduce; }
    int decodedHeight() const { return (height + reduce - 1) / reduce; }
  };
  // Nothing when the data is not a JPEG or PNG picture or its header is damaged.
  static std::optional<Header> probe(const std::uint8_t* data, std::size_t size);

  // Decodes a JPEG or PNG picture once its header is within `limits` (and, with a budget, the
  // decoded size is taken from it): JPEG through libjpeg straight into the pixels, a PNG to be
  // reduced through libpng row by row into the pixels, other PNGs (and the JPEG colour spaces
  // libjpeg cannot give as RGBA) through SDL_image. nullptr when the
  // data is not a picture, is too large, or memory runs out; `refusal`, when given, then says
  // why. Safe to call from any thread.
  static std::shared_ptr<Texture> decode(const std::vector<std::uint8_t>& bytes,
                                         const DecodeLimits& limits = {},
                                         std::string* refusal = nullptr);
  static std::shared_ptr<Texture> load(const std::filesystem::path& file,
                                       const DecodeLimits& limits = {},
                                       std::string* refusal = nullptr);

  // decode() in two steps, for a caller that checks on one thread and decodes on another.
  // admit: the header, once it is within `limits` and the decoded size is taken from the
  // budget; nothing otherwise. decodeAdmitted: the picture admitted with `header`; when it
  // cannot be decoded, what admit took goes back to the budget.
  static std::optional<Header> admit(const std::vector<std::uint8_t>& bytes,
                                     const DecodeLimits& limits, std::string* refusal);
  static std::shared_ptr<Texture> decodeAdmitted(const std::vector<std::uint8_t>& bytes,
                                                 const Header& header, const DecodeLimits& limits,
                                                 std::string* refusal);

  // A block of a picture: `width` x `height` pixels from column `x` and row `y`, rows
  // counted from the top.
  struct Area {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // decodeAdmitted keeping only `area` (inside the picture), every pixel made opaque. A JPEG
  // is decoded row by row straight into the block, so the whole picture is never held.
  static std::shared_ptr<Texture> decodeArea(const std::vector<std::uint8_t>& bytes,
                                             const Header& header, const Area& area,
                                             const DecodeLimits& limits, std::string* refusal);
  // A copy of the block `area` (inside `source`), every pixel made opaque.
  static std::shared_ptr<Texture> copyArea(const Texture& source, const Area& area);

 private:
  // A deferred picture decoding `bytes` (the block `area` of it, when given) on first use.
  static std::shared_ptr<Texture> decodeLater(const std::vector<std::uint8_t>& bytes,
                                              const Header& header, const Area* area);
  static std::shared_ptr<Texture> decodeAdmittedNow(const std::vector<std::uint8_t>& bytes,
                                                    const Header& header,
                                                    const DecodeLimits& limits,
                                                    std::string* refusal);
  static std::shared_ptr<Texture> decodeAreaNow(const std::vector<std::uint8_t>& bytes,
                                                const Header& header, const Area& area,
                                                const DecodeLimits& limits, std::string* refusal);

 public:
  // For loadDecoded: a picture file is never larger than its decoded pixels and a little more.
  static constexpr const char* kKind = "picture";
  static std::int64_t maxFileBytes(const DecodeLimits& limits) {
    return limits.maxPicturePixels * 4 + (1 << 20);
  }

 private:
  struct Deferred;
  void makePixels() const {
    if (deferred_) [[unlikely]]
      makeDeferred();
  }
  void makeDeferred() const;
  int width_ = 0, height_ = 0;
  mutable Pixels pixels_;
  std::shared_ptr<Deferred> deferred_;  // set while pixels may still be due
  static std::uint64_t nextVersion();
  std::uint64_t version_ = nextVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
