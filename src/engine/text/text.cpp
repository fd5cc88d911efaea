/*
 * Turns rich text into textures and keeps the recent ones for reuse. render() looks up the text
 * and style in a least-recently-used cache; on a miss, draw() walks the laid-out lines, has
 * SDL_ttf rasterise each piece in white, and blend() composites it in the wanted colour, outline
 * before fill. The cache is one static object without a lock, shared by render(), cachedLabels()
 * and clearCache(), so calls to them must not overlap.
 */
#include "engine/text/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/text/font_cache.h"
#include "engine/text/layout.h"
#include "engine/text/markup.h"

namespace eng::text {

using namespace detail;

namespace {

// ---------------------------------------------------------------- drawing

// Character boxes of a glinted piece: x bounds (pixels from the piece's start) of each
// character, and the corner weights of the glint.
struct Glint {
  std::vector<int> bounds;  // size = characters + 1
  Color color;
  std::array<float, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

// Straight-alpha "over" of a rendered surface onto the texture, the surface's own colour
// replaced by `color` (the surface is rendered white: coverage is its alpha).
void blend(Texture& dst, SDL_Surface* src, int ox, int oy, Color color,
           const Glint* glint = nullptr) {
  SDL_Surface* s = src;
  SDL_Surface* converted = nullptr;
  // The loop reads alpha as the top byte of a 32-bit pixel, so other formats are converted first;
  // only that copy is freed here, src stays the caller's.
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    s = converted;
  }
  SDL_LockSurface(s);
  auto& px = dst.pixels();
  const int W = dst.width(), H = dst.height();
  for (int y = 0; y < s->h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= H) continue;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      size_t(y) * s->pitch);
    const float v = (y + 0.5f) / float(s->h);
    // x only grows within a row, so the character index moves forward and restarts per row; pixels
    // past the last bound stay with the last character.
    size_t g = 0;
    for (int x = 0; x < s->w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= W) continue;
      unsigned cov = row[x] >> 24;
      if (cov == 0) continue;
      Color c = color;
      if (glint && glint->bounds.size() > 1) {
        while (g + 2 < glint->bounds.size() && x >= glint->bounds[g + 1]) ++g;
        const int b0 = glint->bounds[g], b1 = std::max(b0 + 1, glint->bounds[g + 1]);
        const float u = std::clamp((x + 0.5f - b0) / float(b1 - b0), 0.f, 1.f);
        // Bilinear weight of the corners: with only top-left set to 1, the middle of a box gets
        // 0.25, so a channel going from 0 to 200 becomes 50.
        const auto& k = glint->corners;
        const float w =
            k[0] * (1 - u) * (1 - v) + k[1] * u * (1 - v) + k[2] * u * v + k[3] * (1 - u) * v;
        auto lerp8 = [w](std::uint8_t a, std::uint8_t b) {
          return static_cast<std::uint8_t>(std::lround(a + (float(b) - a) * w));
        };
        c = {lerp8(color.r, glint->color.r), lerp8(color.g, glint->color.g),
             lerp8(color.b, glint->color.b), lerp8(color.a, glint->color.a)};
      }
      unsigned sa = cov * c.a / 255;
      if (sa == 0) continue;
      std::uint8_t* d = &px[(size_t(dy) * W + dx) * 4];
      unsigned da = d[3];
      unsigned oa = sa + da * (255 - sa) / 255;
      if (oa == 0) continue;
      // Dividing by oa keeps the stored colour unpremultiplied; over an empty pixel oa equals sa
      // and the source colour comes out unchanged.
      auto mix = [&](unsigned sc, unsigned dc) {
        return static_cast<std::uint8_t>((sc * sa + dc * da * (255 - sa) / 255) / oa);
      };
      d[0] = mix(c.r, d[0]);
      d[1] = mix(c.g, d[1]);
      d[2] = mix(c.b, d[2]);
      d[3] = static_cast<std::uint8_t>(oa);
    }
  }
  SDL_UnlockSurface(s);
  if (converted) SDL_FreeSurface(converted);
}

TexturePtr draw(const Layout& lay, const Style& style) {
  if (lay.width <= 0 || lay.height <= 0) return nullptr;
  auto tex = std::make_shared<Texture>(lay.width, lay.height);
  FontCache& fc = fonts();
  const int o = lay.outline;
  const int inner = lay.width - 2 * o;
  const SDL_Color white{255, 255, 255, 255};
  int y = o;
  for (const Line& line : lay.lines) {
    int x0 = o;
    if (style.align == Align::Center)
      x0 += (inner - line.width) / 2;
    else if (style.align == Align::Right)
      x0 += inner - line.width;
    for (const Piece& p : line.pieces) {
      if (p.text.empty()) continue;
      TTF_Font* f = fc.get(p.px, p.bold, 0);
      if (!f) continue;
      // Pieces of different sizes share a baseline: with a line ascent of 40, a font of ascent 30
      // starts 10 pixels lower.
      const int top = y + line.ascent - TTF_FontAscent(f);
      if (o > 0) {
        if (TTF_Font* of = fc.get(p.px, p.bold, o)) {
          Color oc = style.outlineColor;
          oc.a = static_cast<std::uint8_t>(oc.a * p.color.a / 255);
          if (SDL_Surface* s = TTF_RenderUTF8_Blended(of, p.text.c_str(), white)) {
            // The outlined glyphs extend o pixels further on each side, so shifting by o centres
            // them under the fill.
            blend(*tex, s, x0 + p.x - o, top - o, oc);
            SDL_FreeSurface(s);
          }
        }
      }
      std::optional<Glint> glint;
      if (style.glint) {
        glint.emplace();
        glint->color = style.glintColor;
        glint->corners = style.glintCorners;
        glint->bounds.push_back(0);
        // Bounds are widths of growing prefixes: "AB" gives 0, the width of A and the width of AB.
        for (size_t i = 0; i < p.text.size();) {
          decode(p.text, i);
          glint->bounds.push_back(textWidth(f, p.text.substr(0, i)));
        }
      }
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), white)) {
        blend(*tex, s, x0 + p.x, top, p.color, glint ? &*glint : nullptr);
        SDL_FreeSurface(s);
      }
    }
    y += line.height;
  }
  tex->touch();
  return tex;
}

// ---------------------------------------------------------------- cache

constexpr size_t kCacheCapacity = 512;

// Each index entry points at its list node; list iterators survive splicing and the removal of
// other nodes, but both containers must change together.
struct LabelCache {
  std::list<std::pair<std::string, TexturePtr>> order;  // most recent first
  std::unordered_map<std::string, decltype(order)::iterator> index;
};

LabelCache& cache() {
  static LabelCache c;
  return c;
}

// Every Style field that changes the picture has to be part of the key, or two styles would share
// one texture. The commas keep 1,23 apart from 12,3.
std::string cacheKey(std::string_view rich, const Style& s) {
  std::string k(rich);
  k.push_back('\0');
  auto add = [&](long v) {
    k += std::to_string(v);
    k.push_back(',');
  };
  add(s.size);
  add(s.color.r), add(s.color.g), add(s.color.b), add(s.color.a);
  add(static_cast<int>(s.align));
  add(s.wrapWidth);
  add(s.outline);
  add(s.outlineColor.r), add(s.outlineColor.g), add(s.outlineColor.b), add(s.outlineColor.a);
  add(s.outlineWidth);
  add(s.bold);
  // Rounded to four decimals: 1.25 becomes 12500, and scales that round alike share a picture.
  add(std::lround(s.scale * 10000));
  add(s.rich);
  if (s.glint) {
    add(s.glintColor.r), add(s.glintColor.g), add(s.glintColor.b), add(s.glintColor.a);
    for (float c : s.glintCorners) add(std::lround(c * 1000));
  }
  return k;
}

}  // namespace

TexturePtr render(std::string_view rich, const Style& style) {
  fonts().trim();
  LabelCache& c = cache();
  std::string key = cacheKey(rich, style);
  if (auto it = c.index.find(key); it != c.index.end()) {
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->second;
  }
  TexturePtr tex = draw(layout(rich, style), style);
  // A failure is not cached, so the next call tries again.
  if (!tex) return nullptr;
  c.order.emplace_front(key, tex);
  c.index[key] = c.order.begin();
  while (c.order.size() > kCacheCapacity) {
    // The key string lives in the list node, so the index entry goes first. Callers holding the
    // texture keep it alive after eviction.
    c.index.erase(c.order.back().first);
    c.order.pop_back();
  }
  return tex;
}

size_t cachedLabels() {
  return cache().order.size();
}

void clearCache() {
  cache().order.clear();
  cache().index.clear();
}

}  // namespace eng::text
