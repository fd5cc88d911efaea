#include "engine/render/pixel_kernels.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELMORA_PICK_AVX2 1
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

void blendRow(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int n, bool bgr) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
  const __m128i c255 = _mm_set1_epi16(255), c256 = _mm_set1_epi16(256);
  const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  // Two pixels' channels in 16-bit lanes, blended as blendPixel does.
  auto two = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i rest = _mm_sub_epi16(c255, a);
    const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(d, rest), 8);
    if (!bgr)  // (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel's s being 255
      return _mm_add_epi16(
          _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s, _mm_and_si128(c255, alphaLanes)), a), 8),
          kept);
    // d + ((s - d) * a >> 8) == (s * a + d * (256 - a)) >> 8 (at most 255 * 256), with s in
    // B, G, R order; the alpha a + (d * (255 - a) >> 8).
    const __m128i sw = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xC6), 0xC6);
    const __m128i mixed = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sw, a), _mm_mullo_epi16(d, _mm_sub_epi16(c256, a))), 8);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, mixed),
                        _mm_and_si128(alphaLanes, _mm_add_epi16(a, kept)));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * 4));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), whole = _mm_cmpeq_epi32(alpha, full);
    if (_mm_movemask_epi8(none) == 0xFFFF) continue;  // fully transparent: the screen stays
    auto* at = reinterpret_cast<__m128i*>(dst + size_t(i) * 4);
    __m128i copied = s;  // opaque pixels are copied, in the screen's order
    if (bgr)
      copied =
          _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(int(0xFF00FF00u))),
                       _mm_or_si128(_mm_and_si128(_mm_srli_epi32(s, 16), _mm_set1_epi32(0xFF)),
                                    _mm_slli_epi32(_mm_and_si128(s, _mm_set1_epi32(0xFF)), 16)));
    if (_mm_movemask_epi8(whole) == 0xFFFF) {
      _mm_storeu_si128(at, copied);
      continue;
    }
    const __m128i d = _mm_loadu_si128(at);
    __m128i out = _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                   two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    out = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, out));
    out = _mm_or_si128(_mm_and_si128(whole, copied), _mm_andnot_si128(whole, out));
    _mm_storeu_si128(at, out);
  }
#endif
  for (; i < n; ++i) blendPixel(src + size_t(i) * 4, dst + size_t(i) * 4, bgr);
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

namespace {
// One row of texels by table, one at a time.
void pickRow(const std::uint32_t* __restrict in, const int* __restrict cols, int from, int n,
             std::uint32_t* __restrict out, bool bgr) {
  for (int i = from; i < n; ++i) out[i] = bgr ? redBlueSwapped(in[cols[i]]) : in[cols[i]];
}

#if VELMORA_PICK_AVX2
// The eight texels of a row numbered by `at` (running one way, or pairs of neighbouring texels
// whose first ones do) from one or two loads of eight and a permute; false where they lie
// further apart than 16 texels or reach past the row's `width` texels. The texels of eight
// neighbouring pixels of a picture drawn at least half its size lie that close.
__attribute__((target("avx2"))) inline bool eightTexels(const std::uint32_t* row, int width,
                                                        const int* at, __m256i& out) {
  const int base = std::min({at[0], at[6], at[7]});  // the lowest, either way they run
  const __m256i idx = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                       _mm256_set1_epi32(base));
  const __m256i far = _mm256_cmpgt_epi32(idx, _mm256_set1_epi32(7));
  if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpgt_epi32(idx, _mm256_set1_epi32(15)),
                                           _mm256_cmpgt_epi32(_mm256_setzero_si256(), idx))) != 0)
    return false;
  const auto* from = reinterpret_cast<const __m256i*>(row + base);
  if (_mm256_movemask_epi8(far) == 0 && base + 8 <= width) {
    out = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(from), idx);
    return true;
  }
  if (base + 16 > width) return false;
  out = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(_mm256_loadu_si256(from), idx),
                           _mm256_permutevar8x32_epi32(_mm256_loadu_si256(from + 1), idx), far);
  return true;
}

// Eight pixels at a time; groups whose texels lie further apart, or at the row's end, are
// picked one at a time.
__attribute__((target("avx2"))) void pickRowAvx2(const std::uint32_t* __restrict in, int width,
                                                 const int* __restrict cols, int n,
                                                 std::uint32_t* __restrict out, bool bgr) {
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1,
                                        0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i p;
    if (!eightTexels(in, width, cols + i, p)) {
      pickRow(in, cols, i, i + 8, out, bgr);
      continue;
    }
    if (bgr) p = _mm256_shuffle_epi8(p, swap);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
  }
  pickRow(in, cols, i, n, out, bgr);
}

bool haveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif
}  // namespace

void pickTexels(const std::uint32_t* src, int width, const int* cols, int n, const int* rows, int h,
                Color tint, std::uint8_t* out, int pitch, bool bgr) {
  const Tint t(tint);
  for (int j = 0; j < h; ++j) {
    std::uint8_t* row = out + size_t(j) * pitch;
    if (j > 0 && rows[j] == rows[j - 1]) {  // magnified: the row above again
      std::memcpy(row, row - pitch, size_t(n) * 4);
      continue;
    }
    const std::uint32_t* in = src + size_t(rows[j]) * size_t(width);
    auto* o = reinterpret_cast<std::uint32_t*>(row);
    if (!t.white) {  // tinted before the swap, as the channels are stored in the picture
      pickRow(in, cols, 0, n, o, false);
      t.apply(row, n);
      if (bgr) swapRedBlue(row, n);
      continue;
    }
#if VELMORA_PICK_AVX2
    if (haveAvx2()) {
      pickRowAvx2(in, width, cols, n, o, bgr);
      continue;
    }
#endif
    pickRow(in, cols, 0, n, o, bgr);
  }
}

void resampleNearest(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                     bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr) {
  const int sw = src.width(), sh = src.height();
  std::vector<int> xs, ys;
  nearestTexels(dst.x, dst.w, vis.x, vis.w, sw, flipX, xs);
  nearestTexels(dst.y, dst.h, vis.y, vis.h, sh, flipY, ys);
  pickTexels(reinterpret_cast<const std::uint32_t*>(src.pixels().data()), sw, xs.data(), vis.w,
             ys.data(), vis.h, tint, out, pitch, bgr);
}

namespace {
#if VELMORA_PICK_AVX2
// Bilinear weighing across a source row, four columns at a time (the plain loop's integers):
// the columns' two texels each are picked by eightTexels, widened and weighed. `pairs` holds each
// column's two texels side by side. Returns how many columns it did; the rest is for the plain
// loop.
__attribute__((target("avx2"))) size_t acrossAvx2(const std::uint32_t* __restrict r, int width,
                                                  const int* __restrict pairs,
                                                  const std::uint16_t* __restrict w, size_t n,
                                                  std::uint16_t* __restrict o) {
  const __m256i zero = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m256i texels;
    if (!eightTexels(r, width, pairs + i * 2, texels)) break;
    // Lanes: columns i, i + 1 | i + 2, i + 3; widened, the low halves hold i and i + 2.
    const __m256i w01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i * 8));
    const __m256i w23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + i * 8 + 16));
    const __m256i p = _mm256_mullo_epi16(_mm256_unpacklo_epi8(texels, zero),
                                         _mm256_permute2x128_si256(w01, w23, 0x20));
    const __m256i q = _mm256_mullo_epi16(_mm256_unpackhi_epi8(texels, zero),
                                         _mm256_permute2x128_si256(w01, w23, 0x31));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i * 4),
                        _mm256_add_epi16(_mm256_unpacklo_epi64(p, q), _mm256_unpackhi_epi64(p, q)));
  }
  return i;
}

// Pixels p .. p + 3 weighed down, each channel 0..255 in 16 bits: the 16-bit sums taken as
// signed (x - 2^15) so that one multiply-add weighs a top and a bottom channel, the 2^15 * 256
// taken off added back with the rounding.
__attribute__((target("avx2"))) inline __m256i fourDown(const std::uint16_t* top,
                                                        const std::uint16_t* bottom, __m256i k) {
  const __m256i sign = _mm256_set1_epi16(std::int16_t(-32768));
  const __m256i back = _mm256_set1_epi32(32768 * 256 + 32768);
  const __m256i a =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top)), sign);
  const __m256i b =
      _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom)), sign);
  const __m256i s0 = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), k), back);
  const __m256i s1 = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), k), back);
  return _mm256_packs_epi32(_mm256_srli_epi32(s0, 16), _mm256_srli_epi32(s1, 16));
}

// Bilinear weighing down (top and bottom rows of weighed columns), eight pixels at a time, with
// the SSE2 loop's arithmetic; in B, G, R order when `bgr`. Returns how many pixels it did.
__attribute__((target("avx2"))) size_t downAvx2(const std::uint16_t* __restrict top,
                                                const std::uint16_t* __restrict bottom, unsigned fy,
                                                size_t n, std::uint8_t* __restrict o, bool bgr) {
  const __m256i k = _mm256_set1_epi32(int((fy << 16) | (256 - fy)));
  const __m256i swap = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1,
                                        0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    // Packed lanes hold pixels 0, 1, 4, 5 | 2, 3, 6, 7: put back in order.
    __m256i px = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(fourDown(top + i * 4, bottom + i * 4, k),
                            fourDown(top + i * 4 + 16, bottom + i * 4 + 16, k)),
        0xD8);
    if (bgr) px = _mm256_shuffle_epi8(px, swap);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i * 4), px);
  }
  return i;
}
#endif
}  // namespace

void resampleLinear(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX,
                    bool flipY, Color tint, std::uint8_t* out, int pitch, bool bgr) {
  const int sw = src.width(), sh = src.height();
  const float kx = float(sw) / float(dst.w), ky = float(sh) / float(dst.h);
  const auto* px = reinterpret_cast<const std::uint32_t*>(src.pixels().data());
  const size_t n = size_t(vis.w);
#if VELMORA_PICK_AVX2
  const bool avx2 = haveAvx2();
#endif
  // The two texels of each column, and the weights of the first and of the second, four of
  // each (one a channel).
  std::vector<int> columns(n * 4);
  int* __restrict x0 = columns.data();
  int* __restrict x1 = x0 + n;
  int* __restrict pairs = x1 + n;  // x0, x1 of each column side by side
  std::vector<std::uint16_t> weights(n * 8);
  std::uint16_t* __restrict w = weights.data();
  for (size_t i = 0; i < n; ++i) {
    float d = float(vis.x + int(i) - dst.x) + 0.5f;
    if (flipX) d = float(dst.w) - d;
    const float u = std::clamp(d * kx - 0.5f, 0.f, float(sw - 1));
    x0[i] = int(u);
    x1[i] = std::min(sw - 1, int(u) + 1);
    pairs[i * 2] = x0[i];
    pairs[i * 2 + 1] = x1[i];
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
#if VELMORA_PICK_AVX2
    if (avx2) i = acrossAvx2(r, sw, pairs, w, n, o);
#endif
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
    // Put in B, G, R order as they are made where no tint follows, the rest below.
    size_t swapFrom = 0;
#if VELMORA_PICK_AVX2
    if (avx2) {
      i = downAvx2(top, bottom, fy, n, o, bgr && t.white);
      if (t.white) swapFrom = i;
    }
#endif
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
    if (bgr) swapRedBlue(o + swapFrom * 4, vis.w - int(swapFrom));
  }
}

}  // namespace eng::pixels
