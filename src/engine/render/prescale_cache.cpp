// The pre-scale cache of SdlRenderer: copies of large pictures scaled and tinted once per
// placement and then drawn 1:1, made a band of rows per frame; and SDL's own scaling of the
// visible texels while a placement keeps changing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/sdl_renderer_parts.h"

namespace eng {

using namespace pixels;
using renderer_detail::kBandPixels;
using renderer_detail::kKeptCopyPixels;

namespace {
// A placement must be drawn in this many frames before a pre-scaled copy is made for it (a
// still board, tokens sharing a picture at rest).
constexpr int kSightingsBeforeCopy = 3;
// Placements remembered per picture while deciding, and copies kept per picture.
constexpr size_t kMaxSightings = 8, kMaxCopies = 8;
// Copies of one picture being made at once.
constexpr size_t kMaxPending = 2;
// Copies of one picture may hold at most this many times the target's pixels.
constexpr long long kCopyBudget = 2;
// A large opaque picture drawn moving at most this scale is picked from its even texels.
constexpr float kHalfScale = 0.7f;
}  // namespace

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
// picture drawn whole, so it serves only while a placement keeps changing. Into the screen's
// surface the pieces are picked straight into its pixels, texel for texel as SDL's nearest
// scaling picks them (its 16.16 steps from half a step in), eight pixels at a time.
void SdlRenderer::stretchVisible(const Texture& tex, Gpu& g, const SDL_FRect& dst,
                                 SDL_RendererFlip flip) {
  const bool fx = flip & SDL_FLIP_HORIZONTAL, fy = flip & SDL_FLIP_VERTICAL;
  SDL_Rect bounds{0, 0, width(), height()};
  if (clipped_) SDL_IntersectRect(&bounds, &clip_, &bounds);
  Span xs[3], ys[3];
  const int nx = visibleSpans(dst.x, dst.w, g.w, float(bounds.x), float(bounds.x + bounds.w), xs);
  const int ny = visibleSpans(dst.y, dst.h, g.h, float(bounds.y), float(bounds.y + bounds.h), ys);
  const float px = dst.w / float(g.w), py = dst.h / float(g.h);
  // Where each span lands, in whole pixels.
  auto landing = [](float start, float per, const Span& s, float& at, float& size) {
    at = std::round(start + float(s.k0) * per);
    size = std::round(start + float(s.k1) * per) - at;
  };
  const bool pick = flip == SDL_FLIP_NONE && tex.pixels().size() >= size_t(g.w) * g.h * 4;
  if (pick && nx > 0 && ny > 0) {
    // The texel of every visible column and row, span by span.
    auto texels = [&landing](const Span* spans, int count, float start, float per, int lo, int hi,
                             std::vector<int>& out, int& first) {
      out.clear();
      first = lo;
      for (int k = 0; k < count; ++k) {
        float at = 0, size = 0;
        landing(start, per, spans[k], at, size);
        if (size <= 0) continue;
        const int a = int(at), n = int(size);
        const auto step =
            std::uint32_t((std::uint32_t(spans[k].k1 - spans[k].k0) << 16) / std::uint32_t(n));
        std::uint32_t pos = step / 2;
        for (int i = 0; i < n; ++i, pos += step)
          if (a + i >= lo && a + i < hi) {
            if (out.empty()) first = a + i;
            out.push_back(spans[k].k0 + int(pos >> 16));
          }
      }
    };
    int x0 = 0, y0 = 0;
    texels(xs, nx, dst.x, px, bounds.x, bounds.x + bounds.w, pickCols_, x0);
    texels(ys, ny, dst.y, py, bounds.y, bounds.y + bounds.h, pickRows_, y0);
    const SDL_Rect area{x0, y0, int(pickCols_.size()), int(pickRows_.size())};
    if (area.w == 0 || area.h == 0) return;
    if (Direct out; direct(area, out)) {
      work_.resampled += (long long)area.w * area.h;
      const std::uint32_t* from = reinterpret_cast<const std::uint32_t*>(tex.pixels().data());
      int fromW = g.w;
      if (!g.half.empty() && dst.w <= kHalfScale * float(g.w) && dst.h <= kHalfScale * float(g.h)) {
        // Drawn well below its size: the even texels, from the half-size copy that holds only
        // them, a quarter of the memory to read (each pixel shows the texel SDL would pick, or
        // the one before it).
        for (int& c : pickCols_) c >>= 1;
        for (int& r : pickRows_) r >>= 1;
        from = g.half.data();
        fromW = (g.w + 1) / 2;
      }
      pickTexels(from, fromW, pickCols_.data(), area.w, pickRows_.data(), area.h,
                 {255, 255, 255, 255}, out.px, out.pitch, out.bgr);
      return;
    }
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const Span& sx = xs[i];
      const Span& sy = ys[j];
      const SDL_Rect src{fx ? g.w - sx.k1 : sx.k0, fy ? g.h - sy.k1 : sy.k0, sx.k1 - sx.k0,
                         sy.k1 - sy.k0};
      SDL_FRect to;
      landing(dst.x, px, sx, to.x, to.w);
      landing(dst.y, py, sy, to.y, to.h);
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
    SDL_Rect shown;
    if (Direct out;
        !c.kept.empty() && SDL_IntersectRect(&where, &bounds, &shown) && direct(shown, out)) {
      // Blended by hand with SDL's arithmetic, the part inside the target and the clip.
      for (int y = 0; y < shown.h; ++y)
        blendRow(
            c.kept.data() + (size_t(shown.y - where.y + y) * c.w + size_t(shown.x - where.x)) * 4,
            out.px + size_t(y) * out.pitch, shown.w, out.bgr);
      return true;
    }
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
  work_.provisional = true;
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
    g.pending.push_back({key, t, 0, bgr, {}});
    job = g.pending.end() - 1;
    if (!(g.opaque && tint.a == 255) && (long long)part.w * part.h <= kKeptCopyPixels &&
        writesDirect())
      job->kept.resize(size_t(part.w) * part.h * 4);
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
    if (job->kept.empty()) {
      resampleLinear(tex, placed, band, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, tint,
                     bandRows, pitch, job->bgr);
    } else {
      std::uint8_t* rows = job->kept.data() + size_t(y0) * part.w * 4;
      resampleLinear(tex, placed, band, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, tint,
                     rows, part.w * 4, job->bgr);
      for (int y = 0; y < band.h; ++y)
        std::memcpy(bandRows + size_t(y) * pitch, rows + size_t(y) * part.w * 4,
                    size_t(part.w) * 4);
    }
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
  std::vector<std::uint8_t> kept = std::move(job->kept);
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
  g.copies.push_back({key, t, pixels, 0, std::move(kept), part.w});
  return draw(g.copies.back(), at);
}

}  // namespace eng
