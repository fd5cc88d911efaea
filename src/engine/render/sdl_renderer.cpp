#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/sdl_renderer_parts.h"

namespace eng {

using namespace pixels;
using renderer_detail::kBandPixels;
using renderer_detail::kGpuTag;
using renderer_detail::kHalfMinPixels;

namespace {
constexpr float kEps = 1e-3f;
// Translucent fills of at least this many pixels are blended by hand on the software renderer.
constexpr long long kFillReadBackPixels = 64 * 1024;

bool same(float a, float b) {
  return std::fabs(a - b) < kEps;
}
}  // namespace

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
  // A picture of one opaque colour (a plain background) is drawn as a fill of it.
  bool uniform = opaque;
  for (size_t i = 4; i < px.size() && uniform; i += 4)
    uniform = std::memcmp(&px[i], &px[0], 4) == 0;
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
  g.uniform = uniform;
  if (uniform) g.colour = {px[0], px[1], px[2], px[3]};
  if (snap_ && opaque && prescaleMinPixels_ > 0 && (long long)w * h >= kHalfMinPixels) {
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    g.half.resize(size_t(hw) * hh);
    const auto* texels = reinterpret_cast<const std::uint32_t*>(px.data());
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x)
        g.half[size_t(y) * hw + x] = texels[size_t(y) * 2 * w + size_t(x) * 2];
  }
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
  if (snap_ && g.uniform && white) {
    // Every filter gives that colour wherever the picture lands: stores, nothing to read.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, g.colour.r, g.colour.g, g.colour.b, 255);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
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
        stretchVisible(tex, g, dst, flip);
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
