// Scroll areas, clipping masks and automatic lists.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

// Clips the drawing and the presses of its subtree to its rect.
class RectMask : public Component {};

// Moves `content` inside `viewport` (its own rect when none) by dragging and by the wheel.
// The content stays within bounds (no elastic overshoot); after a drag it glides on and slows
// down when `inertia` is on. Normalised positions run 0..1: vertically 1 shows the top of the
// content and 0 its bottom; horizontally 0 shows the left end. A content smaller than the
// viewport stays at the top (left).
class ScrollRect : public Interactive {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 60;  // reference units per wheel step
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Event<Vec2> onValueChanged;       // the normalised position

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float h);
  // Stops a glide.
  void stopMovement() { velocity_ = {}; }
  // Scrolls the least distance that brings a rect (window pixels) into the viewport.
  void scrollIntoView(const Rect& item);

  bool takesDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e) override;
  void wheel(float steps) override;
  void update() override;

 private:
  RectTransform& view() const;
  // Moves the content by a delta in window pixels, clamped; returns true when it moved.
  bool moveBy(Vec2 pixels);
  void clamp();
  Vec2 velocity_{};  // window pixels per second
  bool dragging_ = false;
  Canvas* canvas_ = nullptr;  // the canvas it is drawn on, found on the first update
};

// Places the active children one after the other, top to bottom (Vertical) or left to right
// (Horizontal), with padding and spacing, each at its own size along the axis; across the
// axis children are stretched to the rect (inside the padding) when `stretchChildren`, else
// kept at their size and aligned to the start. With `fitContent` the rect's own size along the
// axis follows its children (for scroll contents). In a vertical list with stretched
// children, a child that is itself a label (a Text on the child object) is as tall as its
// wrapped text when `fitLabels`, so long texts scroll whole. Runs every frame before input
// and drawing.
class LayoutGroup : public Component {
 public:
  enum class Axis { Vertical, Horizontal };
  Axis axis = Axis::Vertical;
  float spacing = 10;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool stretchChildren = true;
  bool fitContent = true;
  bool fitLabels = true;
  void layout();
};

// Runs every layout group of a subtree, innermost first.
void layoutTree(GameObject& root);

}  // namespace eng::ui
