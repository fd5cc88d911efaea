#include "engine/render/pixel_kernels.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::pixels {

void swapRedBlue(std::uint8_t* row, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  for (; i + 4 <= n; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(row + size_t(i) * 4);
    const __m128i p = _mm_loadu_si128(at);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(p, keep),
                                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                   _mm_slli_epi32(_mm_and_si128(p, low), 16))));
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t p;
    std::memcpy(&p, row + size_t(i) * 4, 4);
    p = redBlueSwapped(p);
    std::memcpy(row + size_t(i) * 4, &p, 4);
  }
}

namespace {
// Texel of each visible column (or row): the texel under the pixel's centre.
void nearestTexels(int dstStart, int dstSize, int visStart, int visSize, int n, bool flip,
                   std::vector<int>& out) {
  out.resize(size_t(visSize));
  for (int i = 0; i < visSize; ++i) {
    int k = visStart + i - dstStart;  // pixel of the drawn picture, counted in drawing order
    if (flip) k = dstSize - 1 - k;
    const long long t = ((2LL * k + 1) * n) / (2LL * dstSize);
    out[size_t(i)] = int(std::clamp<long long>(t, 0, n - 1));
  }
}
}  // namespace

void resampleNearest(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                     bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr) {
  const int sw = src.width(), sh = src.height();
  std::vector<int> xs, ys;
  nearestTexels(dst.x, dst.w, vis.x, vis.w, sw, flipX, xs);
  nearestTexels(dst.y, dst.h, vis.y, vis.h, sh, flipY, ys);
  const Tint t(tint);
  const auto* px = reinterpret_cast<const std::uint32_t*>(src.pixels().data());
  const int* __restrict cols = xs.data();
  for (int j = 0; j < vis.h; ++j) {
    std::uint8_t* row = out + size_t(j) * pitch;
    if (j > 0 && ys[size_t(j)] == ys[size_t(j) - 1]) {  // magnified: the row above again
      std::memcpy(row, row - pitch, size_t(vis.w) * 4);
      continue;
    }
    const std::uint32_t* __restrict in = px + size_t(ys[size_t(j)]) * sw;
    auto* __restrict o = reinterpret_cast<std::uint32_t*>(row);
    for (int i = 0; i < vis.w; ++i) o[i] = in[cols[i]];
    t.apply(row, vis.w);
    if (bgr) swapRedBlue(row, vis.w);
  }
}

void resampleLinear(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                    bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr) {
  const int sw = src.width(), sh = src.height();
  const float kx = float(sw) / float(dst.w), ky = float(sh) / float(dst.h);
  const auto* px = reinterpret_cast<const std::uint32_t*>(src.pixels().data());
  const size_t n = size_t(vis.w);
  // The two texels of each column, and the weights of the first and of the second, four of
  // each (one a channel).
  std::vector<int> columns(n * 2);
  int* __restrict x0 = columns.data();
  int* __restrict x1 = x0 + n;
  std::vector<std::uint16_t> weights(n * 8);
  std::uint16_t* __restrict w = weights.data();
  for (size_t i = 0; i < n; ++i) {
    float d = float(vis.x + int(i) - dst.x) + 0.5f;
    if (flipX) d = float(dst.w) - d;
    const float u = std::clamp(d * kx - 0.5f, 0.f, float(sw - 1));
    x0[i] = int(u);
    x1[i] = std::min(sw - 1, int(u) + 1);
    const auto f = std::uint16_t((u - float(int(u))) * 256);
    for (size_t k = 0; k < 4; ++k) {
      w[i * 8 + k] = std::uint16_t(256 - f);
      w[i * 8 + 4 + k] = f;
    }
  }
  // Source rows weighed across once each (R, G, B, A of a column as four 16-bit numbers), kept
  // while the next output rows reuse them.
  std::vector<std::uint16_t> acrossRows(n * 8);
  std::uint16_t* across[2] = {acrossRows.data(), acrossRows.data() + n * 4};
  int held[2] = {-1, -1};
  auto rowAcross = [&](int y, int keep) -> const std::uint16_t* {
    for (int s = 0; s < 2; ++s)
      if (held[s] == y) return across[s];
    const int s = held[0] == keep ? 1 : 0;  // keep the other row this output row needs
    held[s] = y;
    const std::uint32_t* __restrict r = px + size_t(y) * sw;
    std::uint16_t* __restrict o = across[s];
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The two texels of a column side by side in the low 64 bits (one load when they are
    // neighbours, as they are but at the right edge).
    auto texels = [&](size_t k) {
      return x1[k] == x0[k] + 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + x0[k]))
                                : _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(r[x0[k]])),
                                                     _mm_cvtsi32_si128(int(r[x1[k]])));
    };
    auto weighed = [&](size_t k) {
      return _mm_mullo_epi16(_mm_unpacklo_epi8(texels(k), zero),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + k * 8)));
    };
    for (; i + 2 <= n; i += 2) {
      const __m128i p = weighed(i), q = weighed(i + 1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i * 4),
                       _mm_add_epi16(_mm_unpacklo_epi64(p, q), _mm_unpackhi_epi64(p, q)));
    }
#endif
    for (; i < n; ++i) {
      const auto* a = reinterpret_cast<const std::uint8_t*>(r + x0[i]);
      const auto* b = reinterpret_cast<const std::uint8_t*>(r + x1[i]);
      for (size_t k = 0; k < 4; ++k)
        o[i * 4 + k] = std::uint16_t(a[k] * w[i * 8 + k] + b[k] * w[i * 8 + 4 + k]);
    }
    return across[s];
  };
  const Tint t(tint);
  for (int j = 0; j < vis.h; ++j) {
    float d = float(vis.y + j - dst.y) + 0.5f;
    if (flipY) d = float(dst.h) - d;
    const float v = std::clamp(d * ky - 0.5f, 0.f, float(sh - 1));
    const int y0 = int(v), y1 = std::min(sh - 1, y0 + 1);
    const unsigned fy = unsigned((v - float(y0)) * 256);
    const std::uint16_t* __restrict top = rowAcross(y0, y1);
    const std::uint16_t* __restrict bottom = rowAcross(y1, y0);
    std::uint8_t* __restrict o = out + size_t(j) * pitch;
    size_t i = 0;
#if defined(__SSE2__)
    // The 16-bit sums taken as signed (x - 2^15, which a sign flip gives) so that one
    // multiply-add weighs a top and a bottom channel; the 2^15 * 256 taken off is added back
    // with the rounding.
    const __m128i k = _mm_set1_epi32(int((fy << 16) | (256 - fy)));
    const __m128i sign = _mm_set1_epi16(std::int16_t(-32768));
    const __m128i back = _mm_set1_epi32(32768 * 256 + 32768);
    auto two = [&](size_t p) {  // two pixels' channels, each 0..255 in 16 bits
      const __m128i a =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + p * 4)), sign);
      const __m128i b =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + p * 4)), sign);
      const __m128i s0 = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), k), back);
      const __m128i s1 = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), k), back);
      return _mm_packs_epi32(_mm_srli_epi32(s0, 16), _mm_srli_epi32(s1, 16));
    };
    for (; i + 4 <= n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i * 4), _mm_packus_epi16(two(i), two(i + 2)));
#endif
    for (; i < n; ++i)
      for (size_t c = 0; c < 4; ++c)
        o[i * 4 + c] = std::uint8_t(
            (unsigned(top[i * 4 + c]) * (256 - fy) + unsigned(bottom[i * 4 + c]) * fy + 32768) >>
            16);
    t.apply(o, vis.w);
    if (bgr) swapRedBlue(o, vis.w);
  }
}

}  // namespace eng::pixels
