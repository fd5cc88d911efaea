// Things drawn in a rect: solid or picture images, raw images (a picture or a camera's
// target), labels with rich text, and the shadow and outline effects of labels.
#pragma once

#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/core/texture.h"
#include "engine/render/renderer.h"
#include "engine/text/text.h"
#include "engine/ui/rect_transform.h"

namespace eng {
class Camera;
}

namespace eng::ui {

// Base of everything drawn in a RectTransform. raycastTarget: the graphic takes presses
// (so they do not reach what is behind it); the element that handles them is the nearest
// interactive component on its object or above it.
class Graphic : public Component {
 public:
  Color color{255, 255, 255, 255};
  bool raycastTarget = true;

  RectTransform& rect() const;
  // Draws into the given screen rect; `scale` is window pixels per reference unit.
  virtual void draw(Renderer& r, const Rect& screen, float scale) const = 0;
  // Colour after the tint of a button or toggle transition.
  Color drawColor() const;
  // Set by selectables for their transition; multiplied into the colour.
  Color tint{255, 255, 255, 255};
};

// A picture or, with no sprite, a solid rect of the colour.
class Image : public Graphic {
 public:
  TexturePtr sprite;
  bool preserveAspect = false;  // fit the picture inside the rect, keeping its shape
  void draw(Renderer& r, const Rect& screen, float scale) const override;
};

// A picture shown as is, or the target picture of a camera.
class RawImage : public Graphic {
 public:
  TexturePtr texture;
  Camera* camera = nullptr;  // when set (and it has a target), its target is shown
  Rect uvRect{0, 0, 1, 1};   // part of the picture shown, in 0..1, origin bottom-left
  const Texture* shownTexture() const;
  void draw(Renderer& r, const Rect& screen, float scale) const override;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label: rich text (see engine/text/text.h) in the rect, wrapped at the rect's width,
// aligned by `alignment`. Sizes (fontSize and <size=N>) are reference units. Text taller than
// the rect overflows it vertically. A label takes no presses unless raycastTarget is set.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool bold = false;

  void setText(std::string t) { text = std::move(t); }
  // Every label drawn up to this many times larger (a reading option), as far as its text
  // still fits its rect; never smaller than designed. 1 draws labels as designed.
  static inline float largeTextScale = 1;
  // Size in reference units the text needs; wrapped at `width` (reference units) when > 0.
  // Measured as drawn at `scale` window pixels per unit (the hinted sizes of a small window
  // differ a little). Remembered for the last text, size, width and scale asked.
  Vec2 preferredSize(float width = 0, float scale = 1) const;
  // Sets the size to the largest from `designed` down to `smallest` at which the text stays
  // one line within the rect's width less `margin` (a long translation made smaller, not
  // wrapped into what lies below); `smallest` when even that does not fit.
  void fitOneLine(int designed, int smallest, float margin = 0);
  // The picture drawn for the current text at the current window scale (nullptr when empty).
  TexturePtr rendered() const;
  // The style the text is rendered with at a pixel scale (effects included).
  text::Style style(float scale, float wrapWidthPixels) const;
  void draw(Renderer& r, const Rect& screen, float scale) const override;

 private:
  // The factor largeTextScale comes down to for the text and rect last drawn.
  float fittedScale(const text::Style& s, const Rect& screen) const;
  mutable std::string fitKey_;
  mutable float fit_ = 1;
  mutable TexturePtr cache_, shadowCache_;
  mutable std::string cacheKey_;
  mutable const Texture* shadowOf_ = nullptr;
  mutable std::string preferredKey_;
  mutable Vec2 preferred_{};
  mutable Color shadowColor_{};
};

// Drop shadow of the label on the same object: a copy of the text in effectColor, offset by
// effectDistance (reference units, y up). Enabled/disabled like any component.
class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 128};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  // True for an outline drawn all around the glyphs instead of offset copies.
  virtual bool isOutline() const { return false; }
  // The offset copies drawn under the text, first drawn first (reference units, y up).
  virtual int copyCount() const { return 1; }
  virtual Vec2 copyOffset(int) const { return effectDistance; }
  // Outline width in reference units (the larger of the two distances).
  virtual float outlineSize() const;
};

// Outline of the label on the same object, drawn all around the glyphs, effectDistance wide.
// Effects built on it override outlineSize() (e.g. the reach of their furthest offset).
class Outline : public Shadow {
 public:
  bool isOutline() const override { return true; }
  // Glint on the label's own characters while the effect is on (see text::Style::glint).
  bool glintEffect = false;
  Color glintColor{255, 255, 255, 255};
  std::array<float, 4> glintCorners{};  // top-left, top-right, bottom-right, bottom-left

  // Corner weights that glint the vertices (glintVertex + k) mod 6, k = -glintWidth ..
  // glintWidth, of a character drawn as two triangles with the six vertices top-left,
  // top-right, bottom-right | bottom-right, bottom-left, top-left. A corner with one of its
  // two vertices glinted counts half.
  static std::array<float, 4> glintCornersFor(int glintVertex, int glintWidth);
};

}  // namespace eng::ui
