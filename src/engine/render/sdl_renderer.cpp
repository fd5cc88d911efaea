#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr std::uint32_t kGpuTag = 0x56475055;
constexpr float kEps = 1e-3f;
// Frames a drawn size must stay the same before a pre-scaled copy is made.
constexpr int kStillFrames = 2;

bool same(float a, float b) {
  return std::fabs(a - b) < kEps;
}

// Bilinear resample of the part of `src` that lands on the visible rect `vis` of a picture
// drawn at `dst` (both in target pixels); the result covers exactly `vis`.
void resample(const Texture& src, const SDL_Rect& dst, const SDL_Rect& vis, bool flipX, bool flipY,
              std::vector<std::uint8_t>& out) {
  const int sw = src.width(), sh = src.height();
  out.resize(size_t(vis.w) * vis.h * 4);
  const float kx = float(sw) / float(dst.w), ky = float(sh) / float(dst.h);
  const std::uint8_t* px = src.pixels().data();
  std::vector<int> x0(size_t(vis.w)), x1(size_t(vis.w));
  std::vector<int> fx(size_t(vis.w));
  for (int i = 0; i < vis.w; ++i) {
    float d = float(vis.x + i - dst.x) + 0.5f;
    if (flipX) d = float(dst.w) - d;
    const float u = std::clamp(d * kx - 0.5f, 0.f, float(sw - 1));
    x0[size_t(i)] = int(u);
    x1[size_t(i)] = std::min(sw - 1, x0[size_t(i)] + 1);
    fx[size_t(i)] = int((u - float(x0[size_t(i)])) * 256);
  }
  for (int j = 0; j < vis.h; ++j) {
    float d = float(vis.y + j - dst.y) + 0.5f;
    if (flipY) d = float(dst.h) - d;
    const float v = std::clamp(d * ky - 0.5f, 0.f, float(sh - 1));
    const int y0 = int(v), y1 = std::min(sh - 1, y0 + 1);
    const int fy = int((v - float(y0)) * 256);
    const std::uint8_t* r0 = px + size_t(y0) * sw * 4;
    const std::uint8_t* r1 = px + size_t(y1) * sw * 4;
    std::uint8_t* o = out.data() + size_t(j) * vis.w * 4;
    for (int i = 0; i < vis.w; ++i) {
      const std::uint8_t* a = r0 + x0[size_t(i)] * 4;
      const std::uint8_t* b = r0 + x1[size_t(i)] * 4;
      const std::uint8_t* c = r1 + x0[size_t(i)] * 4;
      const std::uint8_t* e = r1 + x1[size_t(i)] * 4;
      const int wx = fx[size_t(i)];
      for (int k = 0; k < 4; ++k) {
        const int top = a[k] * (256 - wx) + b[k] * wx;
        const int bottom = c[k] * (256 - wx) + e[k] * wx;
        o[i * 4 + k] = std::uint8_t((top * (256 - fy) + bottom * fy + (1 << 15)) >> 16);
      }
    }
  }
}
}  // namespace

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
  // Pre-scaled copy of the visible part, and the placement it was made for.
  SDL_Texture* scaled = nullptr;
  int scaledKey[9] = {};
  int lastKey[9] = {};
  int stillFrames = 0;

  ~Gpu() {
    if (auto s = owner.lock()) {
      s->forget(tex);
      s->forget(scaled);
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
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    log("Renderer: cannot upload a " + std::to_string(w) + "x" + std::to_string(h) +
        " picture: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, tex.pixels().data(), w * 4);
  Gpu& g = attach(tex, t, false);
  bool opaque = true;
  const auto& px = tex.pixels();
  for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
  g.opaque = opaque;
  return t;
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

void SdlRenderer::copy(const Texture& tex, Gpu& g, const SDL_FRect& dst, SDL_RendererFlip flip,
                       Color tint) {
  const bool scaledDraw = !same(dst.w, float(g.w)) || !same(dst.h, float(g.h));
  const bool big =
      prescaleMinPixels_ > 0 && !g.target && (long long)g.w * g.h >= prescaleMinPixels_;
  SDL_Texture* t = g.tex;
  SDL_ScaleMode mode = filter_ == Filter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  const bool blendOff = g.opaque && tint.a == 255;
  if (big && scaledDraw && tint == Color{255, 255, 255, 255}) {
    if (drawPrescaled(tex, g, dst, flip)) return;
    mode = SDL_ScaleModeNearest;  // the size is still changing: the cheap filter meanwhile
  }
  SDL_SetTextureScaleMode(t, scaledDraw ? mode : SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  SDL_SetTextureBlendMode(t, blendOff ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, flip);
}

// Draws a pre-scaled copy when the drawn size has been still for a few frames, making the copy
// when needed. False when the caller should draw the picture itself this frame.
bool SdlRenderer::drawPrescaled(const Texture& tex, Gpu& g, const SDL_FRect& dst,
                                SDL_RendererFlip flip) {
  const SDL_Rect d{int(std::lround(dst.x)), int(std::lround(dst.y)), int(std::lround(dst.w)),
                   int(std::lround(dst.h))};
  if (d.w <= 0 || d.h <= 0) return true;
  SDL_Rect bounds{0, 0, width(), height()};
  if (clipped_) SDL_IntersectRect(&bounds, &clip_, &bounds);
  SDL_Rect vis;
  if (!SDL_IntersectRect(&d, &bounds, &vis)) return true;
  const int key[9] = {d.x, d.y, d.w, d.h, vis.x, vis.y, vis.w, vis.h, int(flip)};
  const bool sameAsLast = std::equal(key, key + 9, g.lastKey);
  g.stillFrames = sameAsLast ? g.stillFrames + 1 : 0;
  std::copy(key, key + 9, g.lastKey);
  if (g.scaled && std::equal(key, key + 9, g.scaledKey)) {
    SDL_RenderCopy(renderer_, g.scaled, nullptr, &vis);
    return true;
  }
  if (g.stillFrames < kStillFrames) return false;
  state_->forget(g.scaled);
  std::vector<std::uint8_t> px;
  resample(tex, d, vis, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, px);
  g.scaled =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, vis.w, vis.h);
  if (!g.scaled) return false;
  state_->textures.insert(g.scaled);
  SDL_UpdateTexture(g.scaled, nullptr, px.data(), vis.w * 4);
  SDL_SetTextureBlendMode(g.scaled, g.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  std::copy(key, key + 9, g.scaledKey);
  SDL_RenderCopy(renderer_, g.scaled, nullptr, &vis);
  return true;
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
  bool wholePicture = true;
  bool mirrorX = false, mirrorY = false;
  if (uv) {
    const bool ux = same(tc[0].x, tc[3].x) && same(tc[1].x, tc[2].x) &&
                    same(std::fabs(tc[1].x - tc[0].x), 1) && same(std::min(tc[0].x, tc[1].x), 0);
    const bool vy = same(tc[0].y, tc[1].y) && same(tc[2].y, tc[3].y) &&
                    same(std::fabs(tc[0].y - tc[3].y), 1) && same(std::min(tc[0].y, tc[3].y), 0);
    wholePicture = ux && vy;
    mirrorX = tc[0].x > tc[1].x;
    mirrorY = tc[0].y < tc[3].y;
  }
  if (!upright || !wholePicture) {
    geometry(t, c, tint, tc);
    return;
  }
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
  copy(*tex, *g, dst, SDL_RendererFlip(flip), tint);
}

void SdlRenderer::fillRect(const Rect& r, Color c) {
  if (c.a == 0 || r.w <= 0 || r.h <= 0) return;
  const SDL_FRect dst{r.x, flipY(r.y + r.h), r.w, r.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &dst);
}

void SdlRenderer::drawTexture(const Texture& tex, const Rect& dst, Color tint) {
  const Vec2 c[4] = {{dst.x, dst.y},
                     {dst.x + dst.w, dst.y},
                     {dst.x + dst.w, dst.y + dst.h},
                     {dst.x, dst.y + dst.h}};
  drawQuad(&tex, c, tint);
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
