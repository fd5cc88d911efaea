/*
 * Turns pictures, camera targets and labels into draw calls for the renderer, each in a screen
 * rect handed in by the caller. Both image kinds work out a destination rect, colour and picture
 * part, then share one helper that picks a plain rect or a turned quad. A label instead builds a
 * text style from its own fields and the effects on its object, renders that to a picture it
 * keeps, and draws shadow copies under it. The measuring, fitting and drawing of labels each
 * remember their last result under a string key, so whatever can change a result has to be part of
 * its key.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/components.h"

namespace eng::ui {

namespace {

Color multiply(Color a, Color b) {
  auto m = [](std::uint8_t x, std::uint8_t y) {
    // Adding 127 before dividing rounds to the nearest step instead of down, and 255 leaves the
    // other factor unchanged: 200 with 100 gives 20127 / 255 = 78.
    return static_cast<std::uint8_t>((unsigned(x) * unsigned(y) + 127) / 255);
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Corners of a rect turned by `degrees` around a point (bottom-left, bottom-right, top-right,
// top-left).
void turnedCorners(const Rect& r, Vec2 around, float degrees, Vec2 out[4]) {
  const Vec2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const float a = degrees * 3.14159265358979f / 180.f;
  const float cs = std::cos(a), sn = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = c[i] - around;
    out[i] = {around.x + d.x * cs - d.y * sn, around.y + d.x * sn + d.y * cs};
  }
}

// Draws a picture (or a solid quad with tex == nullptr) in a rect, turned by the object's z
// angle around its pivot. uv as the renderer takes it (origin top-left), nullptr for all.
void drawIn(Renderer& r, const Graphic& g, const Texture* tex, const Rect& dst, Color col,
            const Vec2* uv) {
  const float angle = g.transform().localEulerAngles().z;
  // The plain calls take neither an angle nor a picture part, so a uv forces the quad even when
  // the angle is zero.
  if (std::fabs(angle) < 1e-3f && !uv) {
    if (tex)
      r.drawTexture(*tex, dst, col);
    else
      r.fillRect(dst, col);
    return;
  }
  const RectTransform& rt = g.rect();
  const Vec2 pivot{dst.x + dst.w * rt.pivot.x, dst.y + dst.h * rt.pivot.y};
  Vec2 corners[4];
  turnedCorners(dst, pivot, angle, corners);
  r.drawQuad(tex, corners, col, uv);
}

}  // namespace

RectTransform& Graphic::rect() const {
  return rectOf(gameObject());
}

Color Graphic::drawColor() const {
  return multiply(color, tint);
}

void Image::draw(Renderer& r, const Rect& screen, float) const {
  const Color col = drawColor();
  if (col.a == 0 || screen.w <= 0 || screen.h <= 0) return;
  Rect dst = screen;
  if (sprite && preserveAspect && sprite->width() > 0 && sprite->height() > 0) {
    // The smaller ratio makes both sides fit: a 200x100 picture in a 100x100 rect gets k = 0.5 and
    // is drawn 100x50.
    const float k = std::min(screen.w / float(sprite->width()), screen.h / float(sprite->height()));
    const float w = sprite->width() * k, h = sprite->height() * k;
    const RectTransform& rt = rect();
    // The spare room is split by the pivot, which keeps the pivot point of the fitted rect on that
    // of the full one, so drawIn turns both around the same spot.
    dst = {screen.x + (screen.w - w) * rt.pivot.x, screen.y + (screen.h - h) * rt.pivot.y, w, h};
  }
  drawIn(r, *this, sprite.get(), dst, col, nullptr);
}

const Texture* RawImage::shownTexture() const {
  // A camera wins over the texture even while it has no target; there is no falling back to the
  // texture.
  if (camera) return camera->targetTexture.get();
  return texture.get();
}

void RawImage::draw(Renderer& r, const Rect& screen, float) const {
  const Color col = drawColor();
  if (col.a == 0 || screen.w <= 0 || screen.h <= 0) return;
  const Texture* tex = shownTexture();
  // Without this return the null picture would be drawn as a solid quad. With neither camera nor
  // texture, that solid quad is what gets drawn.
  if (!tex && camera) return;  // the camera has no picture yet
  const bool full = uvRect.x == 0 && uvRect.y == 0 && uvRect.w == 1 && uvRect.h == 1;
  if (!tex || full) {
    drawIn(r, *this, tex, screen, col, nullptr);
    return;
  }
  const float u0 = uvRect.x, u1 = uvRect.x + uvRect.w;
  // uvRect counts from the bottom and the renderer from the top, so v is flipped: the bottom half
  // {0, 0, 1, 0.5} gives v0 = 1 and v1 = 0.5.
  const float v0 = 1 - uvRect.y, v1 = 1 - (uvRect.y + uvRect.h);  // picture rows from the top
  // Same corner order as turnedCorners, starting bottom-left; the two must stay in step.
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  drawIn(r, *this, tex, screen, col, uv);
}

std::array<float, 4> Outline::glintCornersFor(int glintVertex, int glintWidth) {
  // Vertex i of a character's six belongs to this corner.
  static constexpr int kCorner[6] = {0, 1, 2, 2, 3, 0};
  // Flags rather than a count, so a vertex reached twice by a wide glint still counts once and no
  // corner exceeds 1.
  bool lit[6] = {};
  for (int k = -std::abs(glintWidth); k <= std::abs(glintWidth); ++k) {
    const int t = glintVertex + k;
    // A modulo that stays in 0..5 for negative t, where % would not. Vertex 0 with width 1 lights
    // 5, 0 and 1, which gives top-left 0.5 + 0.5 = 1 and top-right 1.
    const int r = t - 6 * static_cast<int>(std::floor(t / 6.0));
    if (r >= 0 && r < 6) lit[r] = true;
  }
  // Top-left and bottom-right are shared by both triangles: each of their vertices is half.
  std::array<float, 4> w{};
  static constexpr float kShare[4] = {0.5f, 1, 0.5f, 1};
  for (int i = 0; i < 6; ++i)
    if (lit[i]) w[size_t(kCorner[i])] += kShare[kCorner[i]];
  return w;
}

float Shadow::outlineSize() const {
  return std::max(std::fabs(effectDistance.x), std::fabs(effectDistance.y));
}

text::Style Text::style(float scale, float wrapWidthPixels) const {
  text::Style s;
  s.size = fontSize;
  s.color = drawColor();
  s.bold = bold;
  s.rich = richText;
  s.scale = scale;
  // Zero means no wrapping, so a wrapped label in a very narrow rect gets at least 1.
  s.wrapWidth = wrap ? std::max(1, static_cast<int>(wrapWidthPixels)) : 0;
  switch (alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      s.align = text::Align::Left;
      break;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      s.align = text::Align::Right;
      break;
    default:
      s.align = text::Align::Center;
  }
  // The first enabled effect that reports an outline ends the search. Glint is also taken from
  // effects passed before it, but not from those after it; plain shadows are left to draw.
  for (auto& c : gameObject().components()) {
    auto* sh = dynamic_cast<const Shadow*>(c.get());
    if (!sh || !sh->enabled()) continue;
    // Effects built on the outline may draw offset copies instead and still glint.
    if (auto* o = dynamic_cast<const Outline*>(sh); o && o->glintEffect) {
      s.glint = true;
      s.glintColor = o->glintColor;
      s.glintCorners = o->glintCorners;
    }
    if (!sh->isOutline()) continue;
    s.outline = true;
    s.outlineColor = sh->effectColor;
    s.outlineWidth = std::max(1, static_cast<int>(std::lround(sh->outlineSize())));
    break;
  }
  return s;
}

Vec2 Text::preferredSize(float width, float scale) const {
  // Written as a negation so that NaN is caught along with zero and negative values; the scale is
  // divided by below.
  if (!(scale > 0)) scale = 1;
  text::Style s = style(scale, width * scale);
  // With wrapping on, style turns a zero width into 1 pixel, which would break the text as
  // narrowly as possible; this restores the unwrapped measure.
  if (width <= 0) s.wrapWidth = 0;
  std::string key = text;
  // Separates the text from the numbers, so that "A1" followed by 2 and "A" followed by 12 give
  // different keys.
  key.push_back('\0');
  for (int v : {s.size, s.wrapWidth, int(s.bold), int(s.rich), int(s.outline), s.outlineWidth,
                int(std::lround(scale * 10000))}) {
    key += std::to_string(v);
    key.push_back(',');
  }
  if (key != preferredKey_) {
    const Vec2 px = text::measure(text, s);
    preferred_ = {px.x / scale, px.y / scale};
    preferredKey_ = std::move(key);
  }
  return preferred_;
}

void Text::fitOneLine(int designed, int smallest, float margin) {
  const float width = rect().size().x - margin;
  fontSize = designed;
  // Each step measures unwrapped at scale 1. From 36 with a smallest of 25 the sizes go 36, 34 and
  // so on to 26, then 25, because the step is clamped.
  while (fontSize > smallest && preferredSize().x > width)
    fontSize = std::max(smallest, fontSize - 2);
}

TexturePtr Text::rendered() const {
  const RectTransform& rt = rect();
  const Rect r = rt.screenRect();
  const text::Style s = style(rt.pixelScale(), r.w);
  return text::render(text, s);
}

float Text::fittedScale(const text::Style& s, const Rect& screen) const {
  std::string key = text;
  key.push_back('\0');
  for (int v : {s.size, s.wrapWidth, int(screen.w), int(screen.h), int(s.bold), int(s.rich),
                int(std::lround(s.scale * 10000)), int(std::lround(largeTextScale * 100))}) {
    key += std::to_string(v);
    key.push_back(',');
  }
  if (key == fitKey_) return fit_;
  fit_ = 1;
  // Tries 1.2, 1.15, 1.1, 1.05 for a setting of 1.2, and the bound just over 1 absorbs float
  // drift. The wrap width stays the same, so larger text may take more lines. If nothing fits, the
  // factor remains 1.
  for (float k = largeTextScale; k > 1.001f; k -= 0.05f) {
    text::Style larger = s;
    larger.scale = s.scale * k;
    const Vec2 px = text::measure(text, larger);
    if (px.y <= screen.h + 1 && px.x <= screen.w + 1) {
      fit_ = k;
      break;
    }
  }
  fitKey_ = std::move(key);
  return fit_;
}

void Text::draw(Renderer& r, const Rect& screen, float scale) const {
  if (text.empty() || drawColor().a == 0 || screen.w < 1) return;
  text::Style s = style(scale, screen.w);
  // Must come before the key is built, since the enlarged scale is part of it; fittedScale itself
  // expects the scale before enlarging.
  if (largeTextScale > 1) s.scale *= fittedScale(s, screen);
  // The label's alpha is applied when drawing, so fading a label does not render it again.
  const std::uint8_t alpha = s.color.a;
  s.color.a = 255;
  // Re-rendered only when what it shows changes; the text cache serves repeated labels.
  std::string key = text;
  key.push_back('\0');
  // Any style field that alters the picture has to be listed here, or the label keeps showing the
  // old one.
  for (int v : {s.size,
                int(s.color.r),
                int(s.color.g),
                int(s.color.b),
                int(s.color.a),
                int(s.align),
                s.wrapWidth,
                int(s.outline),
                int(s.outlineColor.r),
                int(s.outlineColor.g),
                int(s.outlineColor.b),
                int(s.outlineColor.a),
                s.outlineWidth,
                int(s.bold),
                int(s.rich),
                int(std::lround(s.scale * 10000)),
                int(s.glint),
                int(s.glintColor.r),
                int(s.glintColor.g),
                int(s.glintColor.b),
                int(s.glintColor.a),
                int(s.glintCorners[0] * 100),
                int(s.glintCorners[1] * 100),
                int(s.glintCorners[2] * 100),
                int(s.glintCorners[3] * 100)}) {
    key += std::to_string(v);
    key.push_back(',');
  }
  if (key != cacheKey_ || !cache_) {
    cache_ = text::render(text, s);
    cacheKey_ = std::move(key);
  }
  if (!cache_) return;
  const float tw = float(cache_->width()), th = float(cache_->height());
  // An outline makes the picture wider than the wrap width. Half of the excess hangs out on each
  // side: 206 pixels for a wrap width of 200 gives 3.
  const float pad =
      s.outline ? float((cache_->width() - (s.wrapWidth > 0 ? s.wrapWidth : 0)) / 2) : 0;
  float x = screen.x, y = screen.y;
  const int a = static_cast<int>(alignment);
  // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
  // row 1.
  const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
  if (s.wrapWidth > 0) {
    x = screen.x - pad;
  } else {
    x = col == 0 ? screen.x : col == 1 ? screen.x + (screen.w - tw) / 2 : screen.x + screen.w - tw;
  }
  // With y up, text taller than its rect spills downwards when upper, both ways when middle and
  // upwards when lower.
  y = row == 0 ? screen.y + screen.h - th : row == 1 ? screen.y + (screen.h - th) / 2 : screen.y;
  const Rect dst{std::round(x), std::round(y), tw, th};

  // A drop shadow: the label's own ink in the effect colour, offset, under the text (one copy
  // per offset of the effect, first drawn first).
  for (auto& c : gameObject().components()) {
    auto* sh = dynamic_cast<const Shadow*>(c.get());
    if (!sh || !sh->enabled() || sh->isOutline()) continue;
    Color ec = sh->effectColor;
    // The label's alpha goes into the shadow colour here, so a fade that changes it rebuilds the
    // shadow picture below, though not the text picture.
    if (sh->useGraphicAlpha) ec.a = multiply(ec, {255, 255, 255, drawColor().a}).a;
    if (shadowOf_ != cache_.get() || !shadowCache_ || shadowColor_ != ec) {
      shadowCache_ = std::make_shared<Texture>(cache_->width(), cache_->height());
      auto& dstPx = shadowCache_->pixels();
      const auto& src = cache_->pixels();
      for (size_t i = 0; i < src.size(); i += 4) {
        dstPx[i] = ec.r;
        dstPx[i + 1] = ec.g;
        dstPx[i + 2] = ec.b;
        // Keeps the shape of the ink and scales its alpha: 200 under an effect alpha of 128
        // becomes 100.
        dstPx[i + 3] = static_cast<std::uint8_t>(unsigned(src[i + 3]) * ec.a / 255);
      }
      shadowCache_->touch();
      shadowOf_ = cache_.get();
      shadowColor_ = ec;
    }
    for (int i = 0, n = sh->copyCount(); i < n; ++i) {
      const Vec2 d = sh->copyOffset(i);
      // Offsets use the window scale without the large text factor, rounded to whole pixels: {1,
      // -1} at 1.5 moves the copy by 2 and -2.
      const Rect sd{dst.x + std::round(d.x * scale), dst.y + std::round(d.y * scale), tw, th};
      r.drawTexture(*shadowCache_, sd, {255, 255, 255, 255});
    }
    break;
  }
  r.drawTexture(*cache_, dst, {255, 255, 255, alpha});
}

}  // namespace eng::ui
