#include "engine/core/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/file.h"

namespace eng {

Texture::Texture(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0) {}

void Texture::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
  touch();
}

std::shared_ptr<Texture> Texture::decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_Load_RW(rw, 1);
  if (!raw) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&tex->pixels_[size_t(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return tex;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
  auto bytes = readFile(file);
  if (!bytes) return nullptr;
  auto t = decode(*bytes);
  if (t) t->name = file.stem().string();
  return t;
}

}  // namespace eng
