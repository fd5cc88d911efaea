// Pixel kernels of the software drawing path, on plain R, G, B, A buffers: the red-blue swap
// into the window's channel order, the nearest and bilinear resamplers of the visible part of a
// picture, and the blend of a picture's pixels over the screen's.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <cstring>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng::pixels {

// Tinting multiplies each channel by (tint + 1) / 256.
struct Tint {
  int mod[4];
  bool white;
  explicit Tint(Color c)
      : mod{c.r + 1, c.g + 1, c.b + 1, c.a + 1}, white(c == Color{255, 255, 255, 255}) {}
  void apply(std::uint8_t* __restrict px, int n) const {
    if (white) return;
    for (int i = 0; i < n; ++i, px += 4)
      for (int k = 0; k < 4; ++k) px[k] = std::uint8_t((px[k] * mod[k]) >> 8);
  }
};

// Writing straight into the screen's surface. Pictures here are R, G, B, A in memory; the
// window's surfaces are B, G, R, A (or B, G, R, unused).
inline std::uint32_t redBlueSwapped(std::uint32_t p) {
  return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// Swaps the red and blue channels of `n` pixels in place.
void swapRedBlue(std::uint8_t* row, int n);

// Resamplers of the part of `src` that lands on the visible rect `vis` of a picture drawn at
// `dst` (both in target pixels); the result covers exactly `vis`, row by row `pitch` bytes apart,
// in the window's B, G, R order when `bgr`. Each pixel depends only on `dst` and its own place,
// never on `vis`: a picture drawn in pieces (clipped strips, the part inside the target) matches
// the picture drawn whole.
//
// Texels picked by table: row j of the result (`pitch` bytes apart) is the source row rows[j],
// its pixel i that row's texel cols[i], tinted, in B, G, R order when `bgr`. The tables hold
// texels of `src` (rows of `width` texels) and run one way each (rising or
// falling), as those of a scaled picture do. A row picked as the one before it is copied from
// the row above in `out`.
void pickTexels(const std::uint32_t* src, int width, const int* cols, int n, const int* rows, int h,
                Color tint, std::uint8_t* out, int pitch, bool bgr);
// Nearest: the texel under each pixel's centre.
void resampleNearest(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                     bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr);
// Bilinear: pixel centres sampled between the four nearest texel centres, edges clamped. Each
// channel is weighed across (a * (256 - fx) + b * fx, at most 255 * 256: exact in 16 bits),
// then down (top * (256 - fy) + bottom * fy) and rounded once: (sum + 2^15) >> 16. The vector
// loops below and the plain ones that finish a row give the same integers.
void resampleLinear(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                    bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr);

// A pixel of a picture with its own alpha (R, G, B, A) blended over a pixel of the screen, with
// the arithmetic of SDL's own blended copy into that surface (so the picture is the same as one
// drawn through a scratch picture): into R, G, B, A each channel becomes
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel's s being 255; into B, G, R, A each
// becomes d + ((s - d) * a >> 8) and the alpha a + (d * (255 - a) >> 8). Fully transparent
// pixels leave the screen as it is, opaque ones are copied.
inline void blendPixel(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, bool bgr) {
  const unsigned a = src[3];
  if (a == 0) return;
  if (a == 255) {
    std::uint32_t p;
    std::memcpy(&p, src, 4);
    if (bgr) p = redBlueSwapped(p);
    std::memcpy(dst, &p, 4);
    return;
  }
  const unsigned rest = 255 - a;
  if (bgr) {
    for (int k = 0; k < 3; ++k) {
      const int d = dst[k];
      dst[k] = std::uint8_t(((int(src[2 - k]) - d) * int(a) + (d << 8)) >> 8);
    }
    dst[3] = std::uint8_t(a + ((dst[3] * rest) >> 8));
  } else {
    for (int k = 0; k < 3; ++k) dst[k] = std::uint8_t(((src[k] * a) >> 8) + ((dst[k] * rest) >> 8));
    dst[3] = std::uint8_t(((255 * a) >> 8) + ((dst[3] * rest) >> 8));
  }
}

// A row of such pixels (four at a time in vector registers, with the same integers).
void blendRow(const std::uint8_t* src, std::uint8_t* dst, int n, bool bgr);

}  // namespace eng::pixels
