// A picture in memory (RGBA8, top row first). Renderers upload it on first use and keep
// their copy in `gpu`, dropped when the pixels change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decode_limits.h"

namespace eng {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // RGBA at (x, y), y counted from the top row.
  const std::uint8_t* at(int x, int y) const { return &pixels_[(size_t(y) * width_ + x) * 4]; }
  void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Call after changing pixels so renderers upload them again.
  void touch() {
    ++version_;
    gpu.reset();
  }
  std::uint64_t version() const { return version_; }
  std::string name;

  // Backend's uploaded copy.
  mutable std::shared_ptr<void> gpu;

  // The kind and size of a JPEG or PNG picture, read from its header alone.
  struct Header {
    enum class Format { jpeg, png } format;
    int width = 0, height = 0;
  };
  // Nothing when the data is not a JPEG or PNG picture or its header is damaged.
  static std::optional<Header> probe(const std::uint8_t* data, std::size_t size);

  // Decodes a JPEG or PNG picture through SDL_image once its header is within `limits` (and,
  // with a budget, the decoded size is taken from it). nullptr when the data is not a
  // picture, is too large, or memory runs out; `refusal`, when given, then says why. Safe
  // to call from any thread.
  static std::shared_ptr<Texture> decode(const std::vector<std::uint8_t>& bytes,
                                         const DecodeLimits& limits = {},
                                         std::string* refusal = nullptr);
  static std::shared_ptr<Texture> load(const std::filesystem::path& file,
                                       const DecodeLimits& limits = {},
                                       std::string* refusal = nullptr);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
