#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr std::uint32_t kGpuTag = 0x56475055;
constexpr float kEps = 1e-3f;
// A placement must be drawn in this many frames before a pre-scaled copy is made for it (a
// still board, tokens sharing a picture at rest).
constexpr int kSightingsBeforeCopy = 3;
// Placements remembered per picture while deciding, and copies kept per picture.
constexpr size_t kMaxSightings = 8, kMaxCopies = 8;
// Copies of one picture being made at once, and the pixels of copies made per frame.
constexpr size_t kMaxPending = 2;
constexpr long long kBandPixels = 128 * 1024;
// Translucent fills of at least this many pixels are blended by hand on the software renderer.
constexpr long long kFillReadBackPixels = 64 * 1024;
// Copies of one picture may hold at most this many times the target's pixels.
constexpr long long kCopyBudget = 2;
// Turned placements kept filled per picture, and the largest kept.
constexpr size_t kMaxKeptFills = 64;
constexpr long long kMaxKeptFillPixels = 256 * 1024;

bool same(float a, float b) {
  return std::fabs(a - b) < kEps;
}

// Resamplers of the part of `src` that lands on the visible rect `vis` of a picture drawn at
// `dst` (both in target pixels); the result covers exactly `vis`, row by row `pitch` bytes apart.
// Each pixel depends only on `dst` and its own place, never on `vis`: a picture drawn in pieces
// (clipped strips, the part inside the target) matches the picture drawn whole. Tinting
// multiplies each channel by (tint + 1) / 256.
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

// Bilinear: pixel centres sampled between the four nearest texel centres, edges clamped. Each
// channel is weighed across (a * (256 - fx) + b * fx, at most 255 * 256: exact in 16 bits),
// then down (top * (256 - fy) + bottom * fy) and rounded once: (sum + 2^15) >> 16. The vector
// loops below and the plain ones that finish a row give the same integers.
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

// A row of such pixels.
void blendRow(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int n, bool bgr) {
  for (int i = 0; i < n; ++i, src += 4, dst += 4) blendPixel(src, dst, bgr);
}
}  // namespace

// Where pixels drawn by hand go when they are written straight into the screen's surface: the
// first pixel of the area, the distance between rows, and the channel order.
struct SdlRenderer::Direct {
  std::uint8_t* px;
  int pitch;
  bool bgr;
};

// Whether drawing goes straight to the screen's surface: not into a camera target, on the
// software renderer, in a format written here.
bool SdlRenderer::writesDirect() const {
  if (!screen_ || !snap_ || !targets_.empty() || !screen_->pixels || SDL_MUSTLOCK(screen_) ||
      screen_->format->BytesPerPixel != 4)
    return false;
  const Uint32 f = screen_->format->format;
  return f == SDL_PIXELFORMAT_RGBA32 || screenIsBgr();
}

bool SdlRenderer::screenIsBgr() const {
  const Uint32 f = screen_ ? screen_->format->format : 0;
  return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

// The screen's surface at `area` (inside it), once what is queued has been drawn.
bool SdlRenderer::direct(const SDL_Rect& area, Direct& out) {
  if (!writesDirect()) return false;
  const bool bgr = screenIsBgr();
  if (area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 || area.x + area.w > screen_->w ||
      area.y + area.h > screen_->h)
    return false;
  SDL_RenderFlush(renderer_);  // what was drawn before lies under what is written now
  out = {static_cast<std::uint8_t*>(screen_->pixels) + size_t(area.y) * size_t(screen_->pitch) +
             size_t(area.x) * 4,
         screen_->pitch, bgr};
  return true;
}

struct SdlRenderer::State {
  std::unordered_set<SDL_Texture*> textures;
  void forget(SDL_Texture*& t) {
    if (!t) return;
    textures.erase(t);
    SDL_DestroyTexture(t);
    t = nullptr;
  }
};

// The uploaded copy of one picture, kept in Texture::gpu.
struct SdlRenderer::Gpu {
  std::uint32_t tag = kGpuTag;
  std::weak_ptr<State> owner;
  const State* ownerId = nullptr;
  SDL_Texture* tex = nullptr;
  std::uint64_t version = 0;
  int w = 0, h = 0;
  bool target = false;
  bool opaque = false;
  // Pre-scaled (and tinted) copies by placement, and placements seen but not yet copied.
  using Key = std::array<int, 10>;
  struct Copy {
    Key key;
    SDL_Texture* tex;
    long long pixels;
    std::uint64_t used;
  };
  struct Sighting {
    Key key;
    int count;
    std::uint64_t frame;  // the last frame it was seen in
  };
  // A copy being made: its rows are resampled a band at a time straight into its texture.
  struct Pending {
    Key key;
    SDL_Texture* tex;
    int rowsDone;
    bool bgr;  // in the window's B, G, R order
  };
  std::vector<Copy> copies;
  std::vector<Sighting> sightings;
  std::vector<Pending> pending;
  // Turned placements filled by hand: the filled pixels (R, G, B, A before blending, the
  // bounds' size) are kept once a placement is drawn in two frames in a row, and blended in
  // again while it stays.
  struct Fill {
    std::array<float, 16> corners;  // x, y and texture coordinates of the four corners
    Color tint;
    SDL_Rect at;
    std::uint64_t frame;  // the last frame it was drawn in
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Fill> fills;

  ~Gpu() {
    if (auto s = owner.lock()) {
      s->forget(tex);
      for (Copy& c : copies) s->forget(c.tex);
      for (Pending& p : pending) s->forget(p.tex);
    }
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), state_(std::make_shared<State>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  snap_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderer::~SdlRenderer() {
  if (!targets_.empty()) SDL_SetRenderTarget(renderer_, nullptr);
  for (SDL_Texture* t : state_->textures) SDL_DestroyTexture(t);
  state_->textures.clear();
}

void SdlRenderer::forgetUploads() {
  if (!targets_.empty()) SDL_SetRenderTarget(renderer_, nullptr);
  targets_.clear();
  for (SDL_Texture* t : state_->textures) SDL_DestroyTexture(t);
  state_->textures.clear();
  // Copies held by pictures point at the old state: they see it gone and upload again.
  state_ = std::make_shared<State>();
  stream_ = nullptr;
  streamW_ = streamH_ = 0;
}

int SdlRenderer::width() const {
  if (!targets_.empty()) return targets_.back()->width();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  if (!targets_.empty()) return targets_.back()->height();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

SdlRenderer::Gpu* SdlRenderer::gpuOf(const Texture& tex) const {
  auto* g = static_cast<Gpu*>(tex.gpu.get());
  if (g && g->tag == kGpuTag && g->ownerId == state_.get() && !g->owner.expired()) return g;
  return nullptr;
}

SdlRenderer::Gpu& SdlRenderer::attach(const Texture& tex, SDL_Texture* t, bool target) {
  auto g = std::make_shared<Gpu>();
  g->owner = state_;
  g->ownerId = state_.get();
  g->tex = t;
  g->version = tex.version();
  g->w = tex.width();
  g->h = tex.height();
  g->target = target;
  state_->textures.insert(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Gpu& ref = *g;
  tex.gpu = std::move(g);  // frees a copy made by another renderer or before a change
  return ref;
}

SDL_Texture* SdlRenderer::upload(const Texture& tex) {
  if (Gpu* g = gpuOf(tex); g && (g->target || g->version == tex.version())) return g->tex;
  const int w = tex.width(), h = tex.height();
  if (w <= 0 || h <= 0 || tex.pixels().size() < size_t(w) * h * 4) return nullptr;
  bool opaque = true;
  const auto& px = tex.pixels();
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  // Drawn into the window's surface, an opaque picture is kept in the surface's own format:
  // SDL would otherwise convert every pixel of every copy.
  const Uint32 format = nativeFormat(opaque);
  SDL_Texture* t = SDL_CreateTexture(
      renderer_, format,
      format == SDL_PIXELFORMAT_RGBA32 ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING, w,
      h);
  if (!t) {
    log("Renderer: cannot upload a " + std::to_string(w) + "x" + std::to_string(h) +
        " picture: " + SDL_GetError());
    return nullptr;
  }
  if (format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  } else {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4, format, pixels, pitch);
      SDL_UnlockTexture(t);
    }
  }
  Gpu& g = attach(tex, t, false);
  g.opaque = opaque;
  ++work_.uploads;
  work_.uploaded += (long long)w * h;
  return t;
}

// The format pictures and copies drawn into the screen are kept in: the window surface's own for
// opaque ones, whose copies are then plain copies of memory; translucent ones stay as they are,
// so that SDL blends them with the same arithmetic as always.
Uint32 SdlRenderer::nativeFormat(bool opaque) const {
  if (!opaque || !writesDirect() || !screenIsBgr()) return SDL_PIXELFORMAT_RGBA32;
  return screen_->format->format;
}

void SdlRenderer::geometry(SDL_Texture* t, const Vec2 c[4], Color tint, const Vec2 uv[4]) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {c[i].x, flipY(c[i].y)};
    v[i].color = {tint.r, tint.g, tint.b, tint.a};
    v[i].tex_coord = {uv[i].x, uv[i].y};
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t,
                            filter_ == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

// The software renderer's own triangle filler is slow (about 17 ns a pixel here): turned and
// skewed pictures are filled here, straight into the screen's surface (each pixel once, stored
// or blended) or else into a scratch picture the size of their bounds that is then blended in
// with one plain copy. Nearest sampling, as SDL's filler does.
bool SdlRenderer::rasterQuad(const Texture& tex, Gpu& g, const Vec2 c[4], Color tint,
                             const Vec2 uv[4]) {
  const int tw = tex.width(), th = tex.height();
  if (tw <= 0 || th <= 0 || tex.pixels().size() < size_t(tw) * th * 4) return false;
  // Corners in target pixels, y down.
  float px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = c[i].x;
    py[i] = flipY(c[i].y);
  }
  SDL_Rect bounds{0, 0, width(), height()};
  if (clipped_) SDL_IntersectRect(&bounds, &clip_, &bounds);
  const int x0 = std::max(bounds.x, int(std::floor(std::min({px[0], px[1], px[2], px[3]}))));
  const int y0 = std::max(bounds.y, int(std::floor(std::min({py[0], py[1], py[2], py[3]}))));
  const int x1 =
      std::min(bounds.x + bounds.w, int(std::ceil(std::max({px[0], px[1], px[2], px[3]}))));
  const int y1 =
      std::min(bounds.y + bounds.h, int(std::ceil(std::max({py[0], py[1], py[2], py[3]}))));
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return true;  // nothing visible
  const SDL_Rect at{x0, y0, w, h};
  work_.filled += (long long)w * h;
  // On the screen's surface every pixel is written once where it is: stored when the quad
  // comes out opaque, blended otherwise; a placement kept from the frames before is blended in
  // from its pixels. Anywhere else the quad is filled into the scratch picture, which is then
  // blended in. Where the two triangles meet, the second one's pixels are the ones kept.
  Direct out{};
  const bool onScreen = direct(at, out);
  Gpu::Fill* kept = nullptr;
  if (onScreen) {
    // The placement's kept fill when it was drawn in the frame before as well (its pixels
    // still to be made when they are empty); otherwise it is noted as drawn in this frame.
    // Placements not drawn in the frame before are forgotten.
    std::array<float, 16> corners;
    for (size_t i = 0; i < 4; ++i) {
      corners[i * 4] = px[i];
      corners[i * 4 + 1] = py[i];
      corners[i * 4 + 2] = uv[i].x;
      corners[i * 4 + 3] = uv[i].y;
    }
    std::erase_if(g.fills, [this](const Gpu::Fill& f) { return f.frame + 1 < frame_; });
    auto same = std::find_if(g.fills.begin(), g.fills.end(), [&](const Gpu::Fill& f) {
      return f.corners == corners && f.tint == tint && SDL_RectEquals(&f.at, &at);
    });
    if (same != g.fills.end()) {
      if (same->frame + 1 == frame_ || !same->pixels.empty()) kept = &*same;
      same->frame = frame_;
    } else if (g.fills.size() < kMaxKeptFills && (long long)w * h <= kMaxKeptFillPixels) {
      g.fills.push_back({corners, tint, at, frame_, {}});
    }
    if (kept && !kept->pixels.empty()) {
      for (int y = 0; y < h; ++y)
        blendRow(kept->pixels.data() + size_t(y) * w * 4, out.px + size_t(y) * out.pitch, w,
                 out.bgr);
      return true;
    }
  }
  const bool store = g.opaque && tint.a == 255;
  const std::uint8_t* src = tex.pixels().data();
  const int mod[4] = {tint.r + 1, tint.g + 1, tint.b + 1, tint.a + 1};
  // Each triangle: its corners, and the texel coordinates as affine functions of the pixel
  // centre, t = t0 + x * dtx + y * dty.
  struct Triangle {
    float tx[3], ty[3], sign;
    float udx, udy, u0, vdx, vdy, v0;
    int bx0, bx1, by0, by1;
  };
  static const int kTris[2][3] = {{0, 1, 2}, {0, 2, 3}};
  Triangle tris[2];
  int count = 0;
  for (const auto& tri : kTris) {
    const int a = tri[0], b = tri[1], d = tri[2];
    const float area = (px[b] - px[a]) * (py[d] - py[a]) - (py[b] - py[a]) * (px[d] - px[a]);
    if (std::fabs(area) < 1e-6f) continue;
    const float inv = 1.f / area;
    auto plane = [&](float va, float vb, float vd, float& dx, float& dy, float& at0) {
      dx = ((vb - va) * (py[d] - py[a]) - (vd - va) * (py[b] - py[a])) * inv;
      dy = ((vd - va) * (px[b] - px[a]) - (vb - va) * (px[d] - px[a])) * inv;
      at0 = va - dx * px[a] - dy * py[a];
    };
    Triangle& t = tris[count++];
    plane(uv[a].x * tw, uv[b].x * tw, uv[d].x * tw, t.udx, t.udy, t.u0);
    plane(uv[a].y * th, uv[b].y * th, uv[d].y * th, t.vdx, t.vdy, t.v0);
    t.tx[0] = px[a], t.tx[1] = px[b], t.tx[2] = px[d];
    t.ty[0] = py[a], t.ty[1] = py[b], t.ty[2] = py[d];
    t.sign = area > 0 ? 1.f : -1.f;
    t.bx0 = std::max(x0, int(std::floor(std::min({t.tx[0], t.tx[1], t.tx[2]}))));
    t.bx1 = std::min(x1, int(std::ceil(std::max({t.tx[0], t.tx[1], t.tx[2]}))));
    t.by0 = std::max(y0, int(std::floor(std::min({t.ty[0], t.ty[1], t.ty[2]}))));
    t.by1 = std::min(y1, int(std::ceil(std::max({t.ty[0], t.ty[1], t.ty[2]}))));
  }
  // The pixels [sx0, sx1) of a row inside all three edges of a triangle.
  auto span = [](const Triangle& t, int y, int& sx0, int& sx1) {
    sx0 = sx1 = 0;
    if (y < t.by0 || y >= t.by1) return;
    const float cy = float(y) + 0.5f;
    float lo = float(t.bx0), hi = float(t.bx1);
    for (int e = 0; e < 3; ++e) {
      const float ax = t.tx[e], ay = t.ty[e], bx = t.tx[(e + 1) % 3], by = t.ty[(e + 1) % 3];
      // Inside when sign * ((bx - ax) * (cy - ay) - (by - ay) * (x - ax)) >= 0.
      const float k = -(by - ay) * t.sign;
      const float m = (bx - ax) * (cy - ay) * t.sign + (by - ay) * ax * t.sign;
      if (std::fabs(k) < 1e-9f) {
        if (m < 0) lo = hi;
        continue;
      }
      const float bound = -m / k;  // k * x + m >= 0
      if (k > 0)
        lo = std::max(lo, bound);
      else
        hi = std::min(hi, bound);
    }
    sx0 = std::max(t.bx0, int(std::ceil(lo - 0.5f)));
    sx1 = std::min(t.bx1, int(std::ceil(hi - 0.5f)));
  };
  // The pixels [from, to) of a triangle's span starting at sx0, texel coordinates in 16.16
  // fixed point stepped along the row from the span's start.
  // Into `row` R, G, B, A as they are (blend false, swapped false), or as the screen stores them
  // (swapped: B, G, R), or blended over it.
  auto fill = [&](const Triangle& t, int y, int sx0, int from, int to, std::uint8_t* row,
                  bool blend, bool swapped) {
    if (from >= to) return;
    const float cy = float(y) + 0.5f, start = float(sx0) + 0.5f;
    const std::int64_t su = std::int64_t(t.udx * 65536.f), sv = std::int64_t(t.vdx * 65536.f);
    std::int64_t fu = std::int64_t((t.u0 + t.udx * start + t.udy * cy) * 65536.f);
    std::int64_t fv = std::int64_t((t.v0 + t.vdx * start + t.vdy * cy) * 65536.f);
    fu += su * (from - sx0);
    fv += sv * (from - sx0);
    // Copies the loop can keep in registers (its stores could alias anything captured).
    const std::uint8_t* const texels = src;
    const int lastU = tw - 1, lastV = th - 1, width = tw;
    const int r = swapped && !blend ? 2 : 0, b = 2 - r;  // where a stored pixel keeps them
    const int m0 = mod[0], m1 = mod[1], m2 = mod[2], m3 = mod[3];
    // Along a turned row nearly every pixel's texel lies on another row of the picture: the
    // texel some pixels ahead is asked for early, so that several are on their way at once.
    constexpr int kAhead = 24;
    const std::int64_t au = su * kAhead, av = sv * kAhead;
    std::uint8_t* o = row + size_t(std::max(0, from - x0)) * 4;
    for (int x = from; x < to; ++x, fu += su, fv += sv, o += 4) {
      const int u = std::clamp(int(fu >> 16), 0, lastU);
      const int v = std::clamp(int(fv >> 16), 0, lastV);
      const int nu = std::clamp(int((fu + au) >> 16), 0, lastU);
      const int nv = std::clamp(int((fv + av) >> 16), 0, lastV);
      __builtin_prefetch(texels + (size_t(nv) * width + nu) * 4);
      const std::uint8_t* p = texels + (size_t(v) * width + u) * 4;
      const std::uint8_t q[4] = {std::uint8_t((p[0] * m0) >> 8), std::uint8_t((p[1] * m1) >> 8),
                                 std::uint8_t((p[2] * m2) >> 8), std::uint8_t((p[3] * m3) >> 8)};
      if (blend) {
        blendPixel(q, o, swapped);
      } else {
        o[r] = q[0];
        o[1] = q[1];
        o[b] = q[2];
        o[3] = q[3];
      }
    }
  };
  auto fillAll = [&](std::uint8_t* base, size_t pitch, bool blend, bool swapped) {
    for (int y = y0; y < y1; ++y) {
      int a0 = 0, a1 = 0, b0 = 0, b1 = 0;
      if (count > 0) span(tris[0], y, a0, a1);
      if (count > 1) span(tris[1], y, b0, b1);
      std::uint8_t* row = base + size_t(y - y0) * pitch;
      if (b0 < b1) {  // the first triangle's pixels outside the second's, then the second's
        fill(tris[0], y, a0, a0, std::min(a1, b0), row, blend, swapped);
        fill(tris[0], y, a0, std::max(a0, b1), a1, row, blend, swapped);
        fill(tris[1], y, b0, b0, b1, row, blend, swapped);
      } else {
        fill(tris[0], y, a0, a0, a1, row, blend, swapped);
      }
    }
  };
  if (kept) {  // drawn in the frame before as well: kept from now on
    kept->pixels.assign(size_t(w) * h * 4, 0);
    fillAll(kept->pixels.data(), size_t(w) * 4, false, false);
    for (int y = 0; y < h; ++y)
      blendRow(kept->pixels.data() + size_t(y) * w * 4, out.px + size_t(y) * out.pitch, w, out.bgr);
    return true;
  }
  if (onScreen) {
    fillAll(out.px, size_t(out.pitch), !store, out.bgr);
    return true;
  }
  if (!scratchTexture(w, h)) return false;
  scratch_.assign(size_t(w) * h * 4, 0);
  fillAll(scratch_.data(), size_t(w) * 4, false, false);
  SDL_SetTextureColorMod(stream_, 255, 255, 255);
  SDL_SetTextureAlphaMod(stream_, 255);
  SDL_SetTextureBlendMode(stream_, SDL_BLENDMODE_BLEND);
  const SDL_Rect part{0, 0, w, h};
  SDL_UpdateTexture(stream_, &part, scratch_.data(), w * 4);
  SDL_RenderCopy(renderer_, stream_, &part, &at);
  // The scratch picture is reused by the next filled quad: draw this copy now, so that what
  // is queued later (the panels over the board) lands on top of it and not under it.
  SDL_RenderFlush(renderer_);
  return true;
}

void SdlRenderer::beginFrame() {
  ++frame_;
  work_ = {};
  bandBudget_ = kBandPixels;
}

void SdlRenderer::copy(const Texture& tex, Gpu& g, const SDL_FRect& dst, SDL_RendererFlip flip,
                       Color tint) {
  const bool scaledDraw = !same(dst.w, float(g.w)) || !same(dst.h, float(g.h));
  const bool white = tint == Color{255, 255, 255, 255};
  SDL_ScaleMode mode = filter_ == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (snap_ && !g.target) {
    // Software renderer: dst is on whole pixels (drawQuad rounds it).
    const SDL_Rect d{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    const SDL_Rect bounds = visibleBounds();
    SDL_Rect inside;
    const bool inView = SDL_IntersectRect(&d, &bounds, &inside) && SDL_RectEquals(&inside, &d);
    if (prescaleMinPixels_ > 0 && (scaledDraw || !white) &&
        (long long)g.w * g.h >= prescaleMinPixels_) {
      if (drawPrescaled(tex, g, dst, flip, tint)) return;
      // The placement is still changing: the cheap filter meanwhile. SDL's own scaling of an
      // opaque untinted picture lying wholly in view is the fastest; anything else is drawn
      // straight into its visible part (SDL scales, tints and blends in one slow pass).
      const SDL_Rect target{0, 0, width(), height()};
      if (white && g.opaque && !inView && SDL_RectEquals(&bounds, &target)) {
        SDL_SetTextureScaleMode(g.tex, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(g.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(g.tex, 255);
        SDL_SetTextureBlendMode(g.tex, SDL_BLENDMODE_NONE);
        stretchVisible(g, dst, flip);
        return;
      }
      if (!(inView && white && g.opaque)) {
        drawVisible(tex, g, d, flip, tint, false);
        return;
      }
      mode = SDL_ScaleModeNearest;
    } else if (scaledDraw && !inView) {
      // SDL scales a picture that reaches past the target's edges or the clip through a
      // temporary surface as large as the whole drawn picture, and moves its sampling by a
      // fraction of a texel when clipping: only the visible part is drawn instead.
      drawVisible(tex, g, d, flip, tint, filter_ == Filter::Linear);
      return;
    }
  }
  SDL_Texture* t = g.tex;
  SDL_SetTextureScaleMode(t, scaledDraw ? mode : SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_SetTextureBlendMode(t, g.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!(g.opaque && tint.a == 255)) countBlended(dst);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, flip);
}

void SdlRenderer::countBlended(const SDL_FRect& dst) {
  const SDL_Rect d{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  const SDL_Rect bounds = visibleBounds();
  SDL_Rect vis;
  if (SDL_IntersectRect(&d, &bounds, &vis)) work_.blended += (long long)vis.w * vis.h;
}

SDL_Rect SdlRenderer::visibleBounds() const {
  SDL_Rect bounds{0, 0, width(), height()};
  if (clipped_) SDL_IntersectRect(&bounds, &clip_, &bounds);
  return bounds;
}

SDL_Texture* SdlRenderer::scratchTexture(int w, int h) {
  if (!stream_ || streamW_ < w || streamH_ < h) {
    if (stream_) state_->forget(stream_);
    streamW_ = std::max(streamW_, w);
    streamH_ = std::max(streamH_, h);
    stream_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                streamW_, streamH_);
    if (!stream_) {
      streamW_ = streamH_ = 0;
      return nullptr;
    }
    state_->textures.insert(stream_);
  }
  return stream_;
}

// The part of a picture drawn at `d` that lies inside the target and the clip, resampled
// straight from the picture's pixels into the scratch picture and copied in 1:1.
void SdlRenderer::drawVisible(const Texture& tex, const Gpu& g, const SDL_Rect& d,
                              SDL_RendererFlip flip, Color tint, bool linear) {
  const SDL_Rect bounds = visibleBounds();
  SDL_Rect vis;
  if (d.w <= 0 || d.h <= 0 || !SDL_IntersectRect(&d, &bounds, &vis)) return;
  if (tex.pixels().size() < size_t(tex.width()) * tex.height() * 4) return;
  work_.resampled += (long long)vis.w * vis.h;
  const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
  // Rows are put in the screen's channel order while they are still in the cache.
  auto resample = [&](std::uint8_t* to, int pitch, bool bgr) {
    if (linear)
      resampleLinear(tex, d, vis, fx, fy, tint, to, pitch, bgr);
    else
      resampleNearest(tex, d, vis, fx, fy, tint, to, pitch, bgr);
  };
  const bool blended = !(g.opaque && tint.a == 255);
  if (Direct out; direct(vis, out)) {
    if (!blended) {
      resample(out.px, out.pitch, out.bgr);
      return;
    }
    scratch_.resize(size_t(vis.w) * vis.h * 4);
    resample(scratch_.data(), vis.w * 4, false);
    for (int y = 0; y < vis.h; ++y)
      blendRow(scratch_.data() + size_t(y) * vis.w * 4, out.px + size_t(y) * out.pitch, vis.w,
               out.bgr);
    return;
  }
  SDL_Texture* s = scratchTexture(vis.w, vis.h);
  const SDL_Rect part{0, 0, vis.w, vis.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (!s || SDL_LockTexture(s, &part, &pixels, &pitch) != 0) return;
  resample(static_cast<std::uint8_t*>(pixels), pitch, false);
  SDL_UnlockTexture(s);
  SDL_SetTextureColorMod(s, 255, 255, 255);
  SDL_SetTextureAlphaMod(s, 255);
  SDL_SetTextureBlendMode(s, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, s, &part, &vis);
  // The scratch picture is reused by the next draw: this copy is made now.
  SDL_RenderFlush(renderer_);
}

namespace {
// Texel ranges [k0, k1) of one axis (counted in drawing order) that cover the visible pixels
// [v0, v1] of a picture of n texels drawn from `start`, `size` pixels long: the partial texels
// at either end apart from the whole ones in between.
struct Span {
  int k0, k1;
};
int visibleSpans(float start, float size, int n, float v0, float v1, Span out[3]) {
  const float per = size / float(n);
  const float u0 = std::clamp((v0 - start) / per, 0.f, float(n));
  const float u1 = std::clamp((v1 - start) / per, 0.f, float(n));
  const int a = int(std::floor(u0)), b = int(std::ceil(u0));
  const int c = int(std::floor(u1)), d = int(std::ceil(u1));
  if (d <= a) return 0;
  if (b >= c) {
    out[0] = {a, d};
    return 1;
  }
  int count = 0;
  if (a < b) out[count++] = {a, b};
  out[count++] = {b, c};
  if (c < d) out[count++] = {c, d};
  return count;
}
}  // namespace

// An opaque picture reaching past the target's edges (no clip cutting it), drawn by SDL's own
// scaling without its temporary surface as large as the whole drawn picture: the whole texels
// that are visible as one piece inside the target, and the partial texels at the edges as thin
// pieces. Faster than resampling by hand, but texel borders may land a pixel apart from the
// picture drawn whole, so it serves only while a placement keeps changing.
void SdlRenderer::stretchVisible(Gpu& g, const SDL_FRect& dst, SDL_RendererFlip flip) {
  const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
  SDL_Rect bounds{0, 0, width(), height()};
  if (clipped_) SDL_IntersectRect(&bounds, &clip_, &bounds);
  Span xs[3], ys[3];
  const int nx = visibleSpans(dst.x, dst.w, g.w, float(bounds.x), float(bounds.x + bounds.w), xs);
  const int ny = visibleSpans(dst.y, dst.h, g.h, float(bounds.y), float(bounds.y + bounds.h), ys);
  const float px = dst.w / float(g.w), py = dst.h / float(g.h);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Span& sx = xs[i];
      const Span& sy = ys[j];
      const SDL_Rect src{fx ? g.w - sx.k1 : sx.k0, fy ? g.h - sy.k1 : sy.k0, sx.k1 - sx.k0,
                         sy.k1 - sy.k0};
      const float l = std::round(dst.x + float(sx.k0) * px);
      const float t = std::round(dst.y + float(sy.k0) * py);
      const SDL_FRect to{l, t, std::round(dst.x + float(sx.k1) * px) - l,
                         std::round(dst.y + float(sy.k1) * py) - t};
      if (to.w <= 0 || to.h <= 0) continue;
      if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, g.tex, &src, &to);
      else
        SDL_RenderCopyExF(renderer_, g.tex, &src, &to, 0, nullptr, flip);
    }
}

// Draws a pre-scaled copy of the picture for this placement, making one once the placement has
// been drawn in a few frames (over several draws for a large one). A picture that fits the
// target is copied whole at its drawn size (usable anywhere on the target); a larger one only
// for its visible part at this exact place. False when the caller should draw the picture
// itself.
bool SdlRenderer::drawPrescaled(const Texture& tex, Gpu& g, const SDL_FRect& dst,
                                SDL_RendererFlip flip, Color tint) {
  const SDL_Rect d{int(std::lround(dst.x)), int(std::lround(dst.y)), int(std::lround(dst.w)),
                   int(std::lround(dst.h))};
  if (d.w <= 0 || d.h <= 0) return true;
  const long long targetPixels = (long long)width() * height();
  const SDL_Rect bounds = visibleBounds();
  SDL_Rect vis;
  if (!SDL_IntersectRect(&d, &bounds, &vis)) return true;
  // A copy of the whole placement serves wherever it moves; one that is partly hidden (past
  // the target's edge, or cut to strips by the clip) is made only for its visible part.
  const bool whole = (long long)d.w * d.h <= targetPixels && SDL_RectEquals(&vis, &d);
  const int packedTint = int((std::uint32_t(tint.r) << 24) | (std::uint32_t(tint.g) << 16) |
                             (std::uint32_t(tint.b) << 8) | tint.a);
  const Gpu::Key key =
      whole ? Gpu::Key{0, 0, d.w, d.h, 0, 0, d.w, d.h, int(flip), packedTint}
            : Gpu::Key{d.x, d.y, d.w, d.h, vis.x, vis.y, vis.w, vis.h, int(flip), packedTint};
  const SDL_Rect part = whole ? SDL_Rect{0, 0, d.w, d.h} : vis;
  const SDL_Rect at = whole ? d : vis;
  auto draw = [&](Gpu::Copy& c, const SDL_Rect& where) {
    c.used = ++useClock_;
    if (!(g.opaque && tint.a == 255))
      countBlended({float(where.x), float(where.y), float(where.w), float(where.h)});
    SDL_RenderCopy(renderer_, c.tex, nullptr, &where);  // 1:1, cut by the clip
    return true;
  };
  // Any copy holding what is to be drawn serves: one of the whole placement, or one of a
  // larger part of it (the background made before the board cut it to strips).
  for (Gpu::Copy& c : g.copies) {
    const Gpu::Key& k = c.key;
    if (k[8] != key[8] || k[9] != key[9]) continue;
    const bool wholeCopy =
        k[0] == 0 && k[1] == 0 && k[4] == 0 && k[5] == 0 && k[6] == k[2] && k[7] == k[3];
    if (wholeCopy && k[2] == d.w && k[3] == d.h) return draw(c, d);
    const SDL_Rect area{k[4], k[5], k[6], k[7]};
    SDL_Rect both;
    if (k[0] == d.x && k[1] == d.y && k[2] == d.w && k[3] == d.h &&
        SDL_IntersectRect(&area, &vis, &both) && SDL_RectEquals(&both, &vis))
      return draw(c, area);
  }

  // A copy is made a band of rows per frame, so that no frame pays for a whole large copy;
  // the caller draws the picture the cheap way until it is complete.
  auto job = std::find_if(g.pending.begin(), g.pending.end(),
                          [&](const Gpu::Pending& p) { return p.key == key; });
  if (job == g.pending.end()) {
    auto seen = std::find_if(g.sightings.begin(), g.sightings.end(),
                             [&](const Gpu::Sighting& x) { return x.key == key; });
    if (seen == g.sightings.end()) {
      if (g.sightings.size() >= kMaxSightings) g.sightings.erase(g.sightings.begin());
      g.sightings.push_back({key, 1, frame_});
      return false;
    }
    if (seen->frame != frame_) {
      seen->frame = frame_;
      ++seen->count;
    }
    if (seen->count < kSightingsBeforeCopy) return false;
    g.sightings.erase(seen);
    if (g.pending.size() >= kMaxPending) {
      state_->forget(g.pending.front().tex);
      g.pending.erase(g.pending.begin());
    }
    // An opaque copy drawn into the window's surface is made in the surface's own format, as
    // uploads are.
    const Uint32 format = nativeFormat(g.opaque && tint.a == 255);
    const bool bgr = format != SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
    if (!t) return false;
    state_->textures.insert(t);
    g.pending.push_back({key, t, 0, bgr});
    job = g.pending.end() - 1;
  }
  // Each pixel depends on the placement and its own place only: bands join seamlessly. All
  // copies being made share one budget of pixels a frame.
  if (bandBudget_ > 0) {
    const SDL_Rect placed = whole ? SDL_Rect{0, 0, d.w, d.h} : d;
    const int rows = int(std::clamp<long long>(bandBudget_ / part.w, 1, part.h));
    const int y0 = job->rowsDone, y1 = std::min(part.h, y0 + rows);
    bandBudget_ -= (long long)(y1 - y0) * part.w;
    const SDL_Rect band{part.x, part.y + y0, part.w, y1 - y0};
    const SDL_Rect rowsOfBand{0, y0, part.w, y1 - y0};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(job->tex, &rowsOfBand, &locked, &pitch) != 0) return false;
    auto* bandRows = static_cast<std::uint8_t*>(locked);
    resampleLinear(tex, placed, band, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, tint,
                   bandRows, pitch, job->bgr);
    work_.copyRows += (long long)band.w * band.h;
    SDL_UnlockTexture(job->tex);
    job->rowsDone = y1;
  }
  if (job->rowsDone == 0) return false;
  if (job->rowsDone < part.h) {
    // The rows made so far are copied 1:1; the rest is resampled the cheap way, within them.
    const int done = job->rowsDone;
    const SDL_Rect madeRows{0, 0, part.w, done}, madeAt{at.x, at.y, part.w, done};
    SDL_SetTextureColorMod(job->tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(job->tex, 255);
    SDL_SetTextureBlendMode(job->tex,
                            g.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, job->tex, &madeRows, &madeAt);
    const SDL_Rect clip = clip_;
    const bool clipped = clipped_;
    SDL_Rect rest{at.x, at.y + done, part.w, part.h - done};
    if (!clipped || SDL_IntersectRect(&rest, &clip, &rest)) {
      clip_ = rest;
      clipped_ = true;
      drawVisible(tex, g, d, flip, tint, false);
      clip_ = clip;
      clipped_ = clipped;
    }
    return true;
  }
  SDL_Texture* t = job->tex;
  g.pending.erase(job);
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_SetTextureBlendMode(t, g.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Room for the new copy: drop the least recently drawn ones.
  const long long pixels = (long long)part.w * part.h;
  long long held = pixels;
  for (const Gpu::Copy& c : g.copies) held += c.pixels;
  while (!g.copies.empty() &&
         (g.copies.size() >= kMaxCopies || held > kCopyBudget * targetPixels)) {
    auto oldest =
        std::min_element(g.copies.begin(), g.copies.end(),
                         [](const Gpu::Copy& a, const Gpu::Copy& b) { return a.used < b.used; });
    held -= oldest->pixels;
    state_->forget(oldest->tex);
    g.copies.erase(oldest);
  }
  g.copies.push_back({key, t, pixels, 0});
  return draw(g.copies.back(), at);
}

void SdlRenderer::drawQuad(const Texture* tex, const Vec2 c[4], Color tint, const Vec2* uv) {
  if (tint.a == 0) return;
  SDL_Texture* t = nullptr;
  Gpu* g = nullptr;
  if (tex) {
    t = upload(*tex);
    if (!t) return;
    g = gpuOf(*tex);
  }
  static const Vec2 kUpright[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Vec2* tc = uv ? uv : kUpright;
  // An upright rectangle (possibly mirrored) showing the whole picture is a plain copy, which
  // every SDL backend does faster than triangles.
  const bool upright = same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) &&
                       same(c[1].x, c[2].x) && !same(c[0].x, c[1].x) && !same(c[0].y, c[3].y);
  // Texture coordinates that run along the rectangle's edges: a (possibly mirrored) part of
  // the picture, drawn as a copy as well.
  const bool uvAligned = same(tc[0].x, tc[3].x) && same(tc[1].x, tc[2].x) &&
                         same(tc[0].y, tc[1].y) && same(tc[2].y, tc[3].y) &&
                         !same(tc[0].x, tc[1].x) && !same(tc[0].y, tc[3].y);
  if (!upright || !uvAligned) {
    // Turned or skewed. The filler reads the picture's pixels, which a camera target does not
    // keep up to date: targets go through SDL's own triangles.
    if (!(snap_ && tex && !g->target && rasterQuad(*tex, *g, c, tint, tc)))
      geometry(t, c, tint, tc);
    return;
  }
  bool mirrorX = tc[0].x > tc[1].x, mirrorY = tc[0].y < tc[3].y;
  const float u0 = std::min(tc[0].x, tc[1].x), u1 = std::max(tc[0].x, tc[1].x);
  const float v0 = std::min(tc[0].y, tc[3].y), v1 = std::max(tc[0].y, tc[3].y);
  const bool wholePicture = same(u0, 0) && same(u1, 1) && same(v0, 0) && same(v1, 1);
  if (c[1].x < c[0].x) mirrorX = !mirrorX;
  if (c[3].y < c[0].y) mirrorY = !mirrorY;
  const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
  const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
  SDL_FRect dst{x0, flipY(y1), x1 - x0, y1 - y0};
  if (snap_) {
    // The software renderer cuts float rects to whole pixels: round the edges instead, so
    // neighbouring pictures meet and a pre-scaled copy lands exactly where the picture would.
    const float l = std::round(dst.x), t = std::round(dst.y);
    dst = {l, t, std::round(dst.x + dst.w) - l, std::round(dst.y + dst.h) - t};
    if (dst.w <= 0 || dst.h <= 0) return;
  }
  if (!t) {
    SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  if (wholePicture) {
    copy(*tex, *g, dst, SDL_RendererFlip(flip), tint);
    return;
  }
  // A part of the picture, to whole texels.
  const int sx0 = int(std::lround(u0 * float(g->w))), sx1 = int(std::lround(u1 * float(g->w)));
  const int sy0 = int(std::lround(v0 * float(g->h))), sy1 = int(std::lround(v1 * float(g->h)));
  const SDL_Rect src{std::clamp(sx0, 0, g->w), std::clamp(sy0, 0, g->h),
                     std::clamp(sx1, 0, g->w) - std::clamp(sx0, 0, g->w),
                     std::clamp(sy1, 0, g->h) - std::clamp(sy0, 0, g->h)};
  if (src.w <= 0 || src.h <= 0) return;
  SDL_SetTextureScaleMode(t,
                          filter_ == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_SetTextureBlendMode(
      t, g->opaque && tint.a == 255 && !g->target ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!(g->opaque && tint.a == 255 && !g->target)) countBlended(dst);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, t, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

void SdlRenderer::fillRect(const Rect& r, Color c) {
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  const SDL_FRect dst{r.x, flipY(r.y + r.h), r.w, r.h};
  if (snap_ && c.a < 255 && fillBlended(dst, c)) return;
  // An opaque fill is a plain store; SDL blends every pixel otherwise, slowly.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &dst);
}

// The software renderer blends a fill into most targets through a generic per-pixel path
// (about 7 ns a pixel here): a large translucent fill reads the covered pixels back, blends
// them by the same arithmetic and copies them in again, four times faster.
bool SdlRenderer::fillBlended(const SDL_FRect& dst, Color c) {
  // The pixels SDL's own fill covers, inside the clip.
  const SDL_Rect r{int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)};
  const SDL_Rect bounds = visibleBounds();
  SDL_Rect vis;
  if (!SDL_IntersectRect(&r, &bounds, &vis)) return true;
  if ((long long)vis.w * vis.h < kFillReadBackPixels) return false;
  // SDL's blend: the colour weighed by its alpha, plus what is there weighed by the rest, each
  // rounded down: v * rest / 255 + add, with x / 255 == (x + 1 + (x >> 8)) >> 8 for every
  // x <= 255 * 255. The colour's part repeats every pixel: a run of 16 pixels is blended with
  // a run of 16 of them (which the compiler turns into vector code).
  const unsigned a = c.a, rest = 255 - a;
  const unsigned add[4] = {c.r * a / 255, c.g * a / 255, c.b * a / 255, a};
  constexpr int kRun = 64;  // bytes
  std::uint8_t pattern[kRun];
  auto blendRows = [&pattern, &vis, rest](std::uint8_t* rows, int pitch) {
    const std::uint16_t k = std::uint16_t(rest);
    auto blend = [k](std::uint8_t v, std::uint8_t plus) {
      const std::uint16_t x = std::uint16_t(v * k);
      return std::uint8_t(((x + 1 + (x >> 8)) >> 8) + plus);
    };
    const int n = vis.w * 4;
    for (int y = 0; y < vis.h; ++y) {
      std::uint8_t* __restrict p = rows + size_t(y) * pitch;
      int x = 0;
      for (; x + kRun <= n; x += kRun)
        for (int i = 0; i < kRun; ++i) p[x + i] = blend(p[x + i], pattern[i]);
      for (; x < n; ++x) p[x] = blend(p[x], pattern[x % kRun]);
    }
  };
  auto makePattern = [&](bool bgr) {
    for (int i = 0; i < kRun; ++i) {
      const int k = i % 4;
      const int channel = bgr && k < 3 ? 2 - k : k;  // the channel stored at byte k
      pattern[i] = std::uint8_t(add[channel]);
    }
  };
  // On the screen's surface the pixels are blended where they are.
  if (Direct out; direct(vis, out)) {
    makePattern(out.bgr);
    blendRows(out.px, out.pitch);
    return true;
  }
  SDL_Texture* s = scratchTexture(vis.w, vis.h);
  const SDL_Rect part{0, 0, vis.w, vis.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (!s || SDL_LockTexture(s, &part, &pixels, &pitch) != 0) return false;
  auto* out = static_cast<std::uint8_t*>(pixels);
  if (SDL_RenderReadPixels(renderer_, &vis, SDL_PIXELFORMAT_RGBA32, out, pitch) != 0) {
    SDL_UnlockTexture(s);
    return false;
  }
  makePattern(false);
  blendRows(out, pitch);
  SDL_UnlockTexture(s);
  SDL_SetTextureColorMod(s, 255, 255, 255);
  SDL_SetTextureAlphaMod(s, 255);
  SDL_SetTextureBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, s, &part, &vis);
  SDL_RenderFlush(renderer_);  // the scratch picture is reused by the next draw
  return true;
}

void SdlRenderer::drawTexture(const Texture& tex, const Rect& dst, Color tint) {
  const Vec2 c[4] = {{dst.x, dst.y},
                     {dst.x + dst.w, dst.y},
                     {dst.x + dst.w, dst.y + dst.h},
                     {dst.x, dst.y + dst.h}};
  drawQuad(&tex, c, tint);
}

bool SdlRenderer::isOpaque(const Texture& tex) {
  if (!upload(tex)) return false;
  const Gpu* g = gpuOf(tex);
  return g && g->opaque && !g->target;
}

void SdlRenderer::setClip(const Rect* clip) {
  if (!clip) {
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = int(std::floor(clip->x)), x1 = int(std::ceil(clip->x + clip->w));
  const int top = int(std::floor(flipY(clip->y + clip->h)));
  const int bottom = int(std::ceil(flipY(clip->y)));
  clip_ = {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  clipped_ = true;
  if (clip_.w == 0 || clip_.h == 0) {
    // SDL treats an empty clip rect as "no clip": clip to a pixel outside instead.
    clip_ = {-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void SdlRenderer::clear(Color c) {
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

bool SdlRenderer::beginTarget(Texture& target) {
  Gpu* g = gpuOf(target);
  if (!g || !g->target || g->w != target.width() || g->h != target.height()) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                       target.width(), target.height());
    if (!t)
      t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                            target.width(), target.height());
    if (!t) {
      log(std::string("Renderer: cannot make a camera target: ") + SDL_GetError());
      return false;
    }
    g = &attach(target, t, true);
  }
  if (SDL_SetRenderTarget(renderer_, g->tex) != 0) return false;
  targets_.push_back(&target);
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

void SdlRenderer::endTarget() {
  if (targets_.empty()) return;
  targets_.pop_back();
  SDL_Texture* back = nullptr;
  if (!targets_.empty())
    if (Gpu* g = gpuOf(*targets_.back())) back = g->tex;
  SDL_SetRenderTarget(renderer_, back);
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::readPixels(Texture& target) {
  Gpu* g = gpuOf(target);
  if (!g || !g->target) return;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, g->tex) != 0) return;
  auto& px = target.pixels();
  px.resize(size_t(g->w) * g->h * 4);
  // The pixels now match the drawn picture: no touch(), the uploaded copy stays valid.
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), g->w * 4);
  SDL_SetRenderTarget(renderer_, previous);
}

}  // namespace eng
