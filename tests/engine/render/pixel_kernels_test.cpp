// The software renderer's pixel kernels on plain buffers.
#include "engine/render/pixel_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The resamplers' vector loops (eight or four pixels at a time, texels picked by permutes from
// one or two loads) give the integers of the formulas, written here one pixel at a time: the
// nearest texel under each pixel's centre, and the bilinear weighing across, then down, rounded
// once. Sizes from four times larger to less than half, mirrored or not, in both channel
// orders, tinted or not; a picture 300 texels wide so that whole groups and the right edge's
// texels are both met.
TEST(PixelKernels, VectorLoopsGiveTheIntegersOfThePlainFormulas) {
  const eng::Texture src = picture(300, 37);
  const int sw = src.width(), sh = src.height();
  const auto& px = src.pixels();
  auto texel = [&](int x, int y, int k) { return int(px[(size_t(y) * sw + x) * 4 + k]); };
  auto nearest = [](int k, int size, int n, bool flip) {
    if (flip) k = size - 1 - k;
    return std::clamp(int(((2LL * k + 1) * n) / (2LL * size)), 0, n - 1);
  };
  // Texel and weight (out of 256) of a pixel, as the resampler places them.
  auto between = [](int k, int size, int n, bool flip, int& t0, int& t1, int& f) {
    float d = float(k) + 0.5f;
    if (flip) d = float(size) - d;
    const float u = std::clamp(d * (float(n) / float(size)) - 0.5f, 0.f, float(n - 1));
    t0 = int(u);
    t1 = std::min(n - 1, t0 + 1);
    f = int((u - float(t0)) * 256);
  };
  const eng::Color tints[] = {{255, 255, 255, 255}, {200, 255, 100, 128}};
  int mismatches = 0;
  for (int w : {1200, 301, 260, 149, 131, 97})
    for (bool flip : {false, true})
      for (bool bgr : {false, true})
        for (const eng::Color& tint : tints) {
          const SDL_Rect dst{-5, 0, w, 29};
          const SDL_Rect vis{0, 0, std::min(w - 5, 640), 29};
          const Tint t(tint);
          std::vector<std::uint8_t> a(size_t(vis.w) * vis.h * 4), b(a.size());
          resampleNearest(src, dst, vis, flip, false, tint, a.data(), vis.w * 4, bgr);
          resampleLinear(src, dst, vis, flip, !flip, tint, b.data(), vis.w * 4, bgr);
          for (int y = 0; y < vis.h; ++y)
            for (int x = 0; x < vis.w; ++x) {
              int x0, x1, fx, y0, y1, fy;
              between(x + 5, w, sw, flip, x0, x1, fx);
              between(y, dst.h, sh, !flip, y0, y1, fy);
              const int nx = nearest(x + 5, w, sw, flip), ny = nearest(y, dst.h, sh, false);
              for (int k = 0; k < 4; ++k) {
                const int across0 = texel(x0, y0, k) * (256 - fx) + texel(x1, y0, k) * fx;
                const int across1 = texel(x0, y1, k) * (256 - fx) + texel(x1, y1, k) * fx;
                const int lin = (across0 * (256 - fy) + across1 * fy + 32768) >> 16;
                const int at = bgr && k < 3 ? 2 - k : k;  // where channel k is stored
                const size_t i = (size_t(y) * vis.w + x) * 4 + at;
                const int wantNearest = (texel(nx, ny, k) * t.mod[k]) >> 8;
                const int wantLinear = (lin * t.mod[k]) >> 8;
                if (a[i] != wantNearest || b[i] != wantLinear) ++mismatches;
                if (a[i] != wantNearest && mismatches < 5)
                  ADD_FAILURE() << "nearest w " << w << " flip " << flip << " bgr " << bgr << " at "
                                << x << "," << y << "." << k;
                if (b[i] != wantLinear && mismatches < 5)
                  ADD_FAILURE() << "linear w " << w << " flip " << flip << " bgr " << bgr << " at "
                                << x << "," << y << "." << k;
              }
            }
        }
  EXPECT_EQ(mismatches, 0);
}

// Texels picked by table: rows picked twice are the row above again, and tables running either
// way pick the same texels one at a time would.
TEST(PixelKernels, PickingByTableFollowsTheTables) {
  const eng::Texture src = picture(40, 6);
  const auto* texels = reinterpret_cast<const std::uint32_t*>(src.pixels().data());
  std::vector<int> cols, rows = {5, 5, 2, 0, 0, 3};
  for (int i = 0; i < 29; ++i) cols.push_back(i * 13 / 10);  // rising, some twice
  for (int i = 28; i >= 0; --i) cols.push_back(i * 4 / 3);   // falling, some skipped
  const int n = int(cols.size());
  for (bool bgr : {false, true}) {
    std::vector<std::uint32_t> out(size_t(n) * rows.size());
    pickTexels(texels, src.width(), cols.data(), n, rows.data(), int(rows.size()),
               {255, 255, 255, 255}, reinterpret_cast<std::uint8_t*>(out.data()), n * 4, bgr);
    for (size_t j = 0; j < rows.size(); ++j)
      for (int i = 0; i < n; ++i) {
        const std::uint32_t want = texels[size_t(rows[j]) * src.width() + size_t(cols[size_t(i)])];
        ASSERT_EQ(out[j * size_t(n) + size_t(i)], bgr ? redBlueSwapped(want) : want)
            << "row " << j << " column " << i << " bgr " << bgr;
      }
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

// A row blended four pixels at a time gives blendPixel's integers for every alpha (the
// transparent and opaque ones mixed with others in a group of four, and groups all of one or
// the other), over both channel orders; an odd length runs the plain tail too.
TEST(PixelKernels, RowsBlendAsPixelByPixel) {
  std::vector<std::uint8_t> src, screen;
  std::uint32_t seed = 7;
  auto next = [&seed] { return std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24); };
  for (int a = 0; a < 256; ++a)
    for (int k = 0; k < 3; ++k) src.insert(src.end(), {next(), next(), next(), std::uint8_t(a)});
  for (int k = 0; k < 8; ++k) src.insert(src.end(), {next(), next(), next(), 0});
  for (int k = 0; k < 8; ++k) src.insert(src.end(), {next(), next(), next(), 255});
  src.insert(src.end(), {1, 2, 3, 77});
  for (size_t i = 0; i < src.size(); ++i) screen.push_back(next());
  const int n = int(src.size() / 4);
  for (bool bgr : {false, true}) {
    std::vector<std::uint8_t> want = screen, got = screen;
    for (int i = 0; i < n; ++i) blendPixel(&src[size_t(i) * 4], &want[size_t(i) * 4], bgr);
    blendRow(src.data(), got.data(), n, bgr);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(int(got[size_t(i) * 4 + k]), int(want[size_t(i) * 4 + k]))
            << "alpha " << int(src[size_t(i) * 4 + 3]) << " channel " << k << " bgr " << bgr;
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
