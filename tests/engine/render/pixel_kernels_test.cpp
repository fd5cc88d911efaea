// The software renderer's pixel kernels on plain buffers.
#include "engine/render/pixel_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace eng::pixels;

eng::Texture picture(int w, int h) {
  eng::Texture t(w, h);
  auto& px = t.pixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t((i * 37 + i / 7) & 0xFF);
  return t;
}

// A picture resampled in two pieces is the picture resampled whole: each pixel depends on the
// placement and its own place only. Odd widths run the vector loops' plain tails too.
TEST(PixelKernels, ResamplingInPiecesMatchesResamplingWhole) {
  const eng::Texture src = picture(13, 9);
  const SDL_Rect dst{-3, 2, 29, 17};
  const SDL_Rect whole{0, 2, 21, 17};
  for (bool linear : {false, true})
    for (bool bgr : {false, true}) {
      auto run = [&](const SDL_Rect& vis, std::vector<std::uint8_t>& out, int pitch, int at) {
        if (linear)
          resampleLinear(src, dst, vis, true, false, {200, 255, 100, 255}, out.data() + at, pitch,
                         bgr);
        else
          resampleNearest(src, dst, vis, true, false, {200, 255, 100, 255}, out.data() + at, pitch,
                          bgr);
      };
      const int pitch = whole.w * 4;
      std::vector<std::uint8_t> a(size_t(pitch) * whole.h), b(a.size());
      run(whole, a, pitch, 0);
      run({0, 2, 8, 17}, b, pitch, 0);
      run({8, 2, 13, 17}, b, pitch, 8 * 4);
      EXPECT_EQ(a, b) << "linear " << linear << " bgr " << bgr;
    }
}

// Blending over R, G, B, A and over B, G, R, A with SDL's arithmetic; fully transparent pixels
// leave the screen, opaque ones are copied (swapped into B, G, R).
TEST(PixelKernels, BlendingFollowsTheScreensChannelOrder) {
  const struct {
    std::uint8_t src[4], dst[4];
    bool bgr;
    std::uint8_t want[4];
  } cases[] = {
      {{10, 20, 30, 0}, {1, 2, 3, 4}, false, {1, 2, 3, 4}},
      {{10, 20, 30, 255}, {1, 2, 3, 4}, false, {10, 20, 30, 255}},
      {{10, 20, 30, 255}, {1, 2, 3, 4}, true, {30, 20, 10, 255}},
      // (s * a >> 8) + (d * (255 - a) >> 8), alpha's s taken as 255.
      {{200, 100, 0, 128}, {0, 100, 200, 0}, false, {100, 50 + 49, 99, 127}},
      // d + ((s - d) * a >> 8) with s in B, G, R order; alpha a + (d * (255 - a) >> 8).
      {{200, 100, 0, 128}, {0, 100, 50, 0}, true, {0, 100, 125, 128}},
  };
  for (const auto& c : cases) {
    std::uint8_t d[4] = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
    blendPixel(c.src, d, c.bgr);
    EXPECT_EQ(std::vector<int>(d, d + 4), std::vector<int>(c.want, c.want + 4))
        << int(c.src[3]) << " bgr " << c.bgr;
  }
}

TEST(PixelKernels, TheRedBlueSwapCoversEveryPixelOfARow) {
  std::vector<std::uint8_t> row;
  for (int i = 0; i < 5; ++i) row.insert(row.end(), {std::uint8_t(i), 7, std::uint8_t(100 + i), 9});
  swapRedBlue(row.data(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row[size_t(i) * 4], 100 + i) << i;
    EXPECT_EQ(row[size_t(i) * 4 + 2], i) << i;
  }
}

}  // namespace
