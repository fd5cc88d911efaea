// A picture in memory (RGBA8, top row first). Renderers upload it on first use and keep
// their copy in `gpu`, dropped when the pixels change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

  // Decoding through SDL_image (JPEG, PNG, ...). nullptr when the data is not a picture.
  static std::shared_ptr<Texture> decode(const std::vector<std::uint8_t>& bytes);
  static std::shared_ptr<Texture> load(const std::filesystem::path& file);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
