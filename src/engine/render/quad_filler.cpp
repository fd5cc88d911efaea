// The turned-quad filler of SdlRenderer: turned and skewed pictures filled by hand on the
// software renderer, with the placements kept from frame to frame.
#include <algorithm>
#include <cmath>

#include "engine/render/sdl_renderer_parts.h"

namespace eng {

using namespace pixels;

namespace {
// Turned placements kept filled per picture, and the largest kept.
constexpr size_t kMaxKeptFills = 64;
constexpr long long kMaxKeptFillPixels = 256 * 1024;
}  // namespace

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

}  // namespace eng
