// Rectangles of the interface, laid out in a reference resolution of 1920 x 1080 and scaled to
// the window.
//
// Scaling rule: one reference unit is `scale = min(windowWidth / 1920, windowHeight / 1080)`
// pixels, so the whole 1920 x 1080 design always fits the window. A root canvas covers the whole
// window, which in reference units is (windowWidth / scale) x (windowHeight / scale): one side is
// exactly 1920 or 1080, the other one is longer when the window's shape differs. Stretched
// anchors therefore fill the window, fixed-size elements keep their proportions.
//
// Coordinates are those of the screen: origin bottom-left, y up.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng::ui {

class Canvas;
class RectMask;
class LayoutGroup;
class Graphic;
class Text;

inline constexpr float kReferenceWidth = 1920;
inline constexpr float kReferenceHeight = 1080;

// Window size in pixels (the platform's screen size) and the scale of one reference unit.
Vec2 windowSize();
float canvasScale();

// Placement of a rect inside its parent: anchors (fractions of the parent's rect), pivot
// (fraction of its own rect), anchored position (from the anchor reference point to the pivot)
// and size delta (size minus the anchors' extent), all in reference units.
//
// The object's Transform adds to this: localPosition x/y moves the rect (reference units),
// localScale x/y scales it and its children around the pivot, localEulerAngles z turns the
// pictures drawn in it. So position and scale tweens work on interface objects too.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Rect in window pixels, computed from the parents at the time of the call.
  Rect screenRect() const;
  // Window pixels per reference unit for this rect (canvas scale times the scales above).
  float pixelScale() const;
  // Size of the rect in reference units (before this object's own localScale).
  Vec2 size() const;
  bool contains(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }

  // Helpers for common placements.
  void setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fill the parent, inset by the given reference units on every side.
  void stretch(float inset = 0);
  // Fixed size at an anchor point of the parent (pivot = anchor), e.g. {0, 1} top-left.
  void place(Vec2 anchor, Vec2 position, Vec2 size);
  // Sets the size along stretched axes too (adjusting sizeDelta so the rect gets this size).
  void setSize(Vec2 size);

  // The RectTransform of the parent object, or nullptr at a root.
  RectTransform* parentRect() const;

  // The interface components on this object, found once and looked up again only when the
  // object gains components (objects never lose single components).
  struct Parts {
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    LayoutGroup* layout = nullptr;
    Text* text = nullptr;
    std::vector<Graphic*> graphics;
  };
  const Parts& parts() const;

 private:
  void compute(Rect& rect, float& scale) const;
  mutable Parts parts_;
  mutable size_t scannedComponents_ = 0;
};

// The RectTransform of an object, nullptr when it has none.
RectTransform* rectIfAny(const GameObject& object);

// The RectTransform of an object; adds one when missing.
RectTransform& rectOf(GameObject& object);

namespace detail {
// Places a rect inside a known parent rect (window pixels) and the parent's per-axis scale.
void placeIn(const RectTransform& rt, const Rect& parent, Vec2 parentScale, Rect& out,
             Vec2& outScale);
}  // namespace detail

}  // namespace eng::ui
