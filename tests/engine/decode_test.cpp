// Pictures decoded straight into their pixels match SDL_image's reading converted to RGBA.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/file.h"
#include "engine/core/texture.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

class DecodeTest : public testing_support::HeadlessTest {};

// SDL_image's reading of the bytes, converted to RGBA rows without padding.
std::vector<std::uint8_t> sdlImageReading(const std::vector<std::uint8_t>& bytes, int& w, int& h) {
  // The stream reads straight from the vector without copying, so the bytes must stay alive during
  // the call. The final 1 makes SDL_image close the stream, on failure as well.
  SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  // On failure w and h keep the caller's values.
  if (!raw) return {};
  // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is what allows a plain
  // byte comparison.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> out(size_t(w) * h * 4);
  // Rows are copied singly because the surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[size_t(y) * w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(w) * 4);
  SDL_FreeSurface(rgba);
  return out;
}

TEST_F(DecodeTest, PicturesOfTheCollectionAndAPalettePictureDecodeAsSdlImageReadsThem) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(eng::defaultAssetsDir() / "Resources")) {
    const std::string ext = e.path().extension().string();
    // The comparison is case-sensitive, so names ending in ".JPG" or ".jpeg" are not picked up.
    if (ext == ".jpg" || ext == ".png") files.push_back(e.path());
  }
  // A picture with a palette and a colour key, which converts through SDL's surfaces.
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 3);
  // Indices cycle 0, 1, 2 along the rows, and the pitch is used because a row of five bytes may be
  // padded. For i = 7 the pixel is row 1, column 2, with index 1, which becomes the colour key
  // below.
  for (int i = 0; i < 15; ++i)
    static_cast<std::uint8_t*>(indexed->pixels)[(i / 5) * indexed->pitch + i % 5] =
        std::uint8_t(i % 3);
  SDL_SetColorKey(indexed, SDL_TRUE, 1);
  files.push_back(dataDir / "indexed.png");
  ASSERT_EQ(IMG_SavePNG(indexed, files.back().c_str()), 0);
  SDL_FreeSurface(indexed);

  // Without this a missing or nearly empty collection would pass unnoticed. The palette picture
  // counts as one, so at least twenty must come from the collection.
  ASSERT_GT(files.size(), 20u);
  for (const fs::path& f : files) {
    const auto bytes = eng::readFile(f);
    ASSERT_TRUE(bytes) << f;
    int w = 0, h = 0;
    const auto expected = sdlImageReading(*bytes, w, h);
    const eng::TexturePtr t = eng::Texture::decode(*bytes);
    ASSERT_TRUE(t) << f;
    // The size has to be settled before the pixels: std::equal walks as many texture bytes as the
    // expected vector holds and does not check the texture's own length.
    ASSERT_EQ(t->width(), w) << f;
    ASSERT_EQ(t->height(), h) << f;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), t->pixels().begin())) << f;
  }
}

}  // namespace
