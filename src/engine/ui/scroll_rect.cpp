/*
 * Scrolls content by shifting its anchored position, and stacks the children of layout groups.
 * Drags, wheel steps, glides and the position setters work out a delta in window pixels and hand
 * it to moveBy, which keeps the bounds and converts to reference units. On a shown canvas,
 * update() first runs layoutTree so that the content has its current size, then leaves it to a
 * drag in progress, glides, or pulls it back within bounds. Layout runs from the innermost group
 * outwards, because an outer group reads the sizes that inner ones have just set.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

// ---------------------------------------------------------------- ScrollRect

RectTransform& ScrollRect::view() const {
  return viewport ? *viewport : rectOf(gameObject());
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content) return {0, 1};
  const Rect v = view().screenRect();
  const Rect c = content->screenRect();
  // With y up, the content's bottom edge lies below the viewport's by the part scrolled past.
  // Viewport y 100 and height 400, content y -200 and height 1000: 600 pixels are hidden and (100
  // + 200) / 600 = 0.5. An axis with half a pixel or less hidden reports its start, left or top,
  // which also avoids dividing by almost nothing.
  const float hiddenW = c.w - v.w, hiddenH = c.h - v.h;
  Vec2 n{0, 1};
  if (hiddenW > 0.5f) n.x = std::clamp((v.x - c.x) / hiddenW, 0.f, 1.f);
  if (hiddenH > 0.5f) n.y = std::clamp((v.y - c.y) / hiddenH, 0.f, 1.f);
  return n;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
  if (!content) return;
  // The target depends on the content's size, so pending layout changes have to be applied before
  // measuring.
  layoutTree(content->gameObject());
  const Rect v = view().screenRect();
  const Rect c = content->screenRect();
  const float hiddenW = std::max(0.f, c.w - v.w), hiddenH = std::max(0.f, c.h - v.h);
  const float wantX = v.x - std::clamp(p.x, 0.f, 1.f) * hiddenW;
  const float wantY = v.y - std::clamp(p.y, 0.f, 1.f) * hiddenH;
  const Vec2 d{horizontal ? wantX - c.x : 0, vertical ? wantY - c.y : 0};
  // Taken after the layout, so a shift caused by the layout alone is not reported as a scroll.
  const Vec2 before = normalizedPosition();
  moveBy(d);
  velocity_ = {};
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  Vec2 n = normalizedPosition();
  n.y = v;
  // setNormalizedPosition moves the axes that are switched on, so the flags are swapped for the
  // call: the vertical axis moves even if it is switched off for the user, and the horizontal one
  // stays put.
  const bool h = horizontal, vv = vertical;
  vertical = true;
  horizontal = false;
  setNormalizedPosition(n);
  horizontal = h;
  vertical = vv;
}

void ScrollRect::setHorizontalNormalizedPosition(float h) {
  Vec2 n = normalizedPosition();
  n.x = h;
  const bool hh = horizontal, vv = vertical;
  vertical = false;
  horizontal = true;
  setNormalizedPosition(n);
  horizontal = hh;
  vertical = vv;
}

void ScrollRect::scrollIntoView(const Rect& r) {
  const Rect v = view().screenRect();
  Vec2 d{};
  // The top edge is tested first, so a rect reaching past both edges is aligned at its top. With a
  // viewport from 100 to 500, a rect from 520 to 580 gives 500 - 580 = -80, which moves the
  // content down.
  if (r.y + r.h > v.y + v.h)
    d.y = (v.y + v.h) - (r.y + r.h);
  else if (r.y < v.y)
    d.y = v.y - r.y;
  if (r.x < v.x)
    d.x = v.x - r.x;
  else if (r.x + r.w > v.x + v.w)
    d.x = (v.x + v.w) - (r.x + r.w);
  velocity_ = {};
  if (moveBy(d)) onValueChanged.invoke(normalizedPosition());
}

bool ScrollRect::moveBy(Vec2 d) {
  if (!content) return false;
  const Rect v = view().screenRect();
  const Rect c = content->screenRect();
  // Bounds of the content's bottom-left corner: it may not uncover the viewport. A content
  // smaller than the viewport sits at the top-left.
  const float hiddenW = c.w - v.w, hiddenH = c.h - v.h;
  float nx = c.x + d.x, ny = c.y + d.y;
  if (hiddenW > 0)
    nx = std::clamp(nx, v.x - hiddenW, v.x);
  else
    nx = v.x;
  // With a viewport at y 100 and 600 pixels hidden, the corner may lie from -500 (top shown) to
  // 100 (bottom shown).
  if (hiddenH > 0)
    ny = std::clamp(ny, v.y - hiddenH, v.y);
  else
    ny = v.y + v.h - c.h;
  // Comes after the clamping, so that an axis switched off keeps its place even where the bounds
  // would move it.
  if (!horizontal) nx = c.x;
  if (!vertical) ny = c.y;
  const float dx = nx - c.x, dy = ny - c.y;
  // Rounding noise does not count as movement; update() relies on false here to end a glide at an
  // edge.
  if (std::fabs(dx) < 1e-4f && std::fabs(dy) < 1e-4f) return false;
  RectTransform* parent = content->parentRect();
  // placeIn multiplies anchoredPosition by the parent's scale, not by the content's own, so that
  // is the one to divide by: 30 pixels at scale 0.5 are 60 units.
  const float scale = parent ? parent->pixelScale() : canvasScale();
  if (scale <= 0) return false;
  content->anchoredPosition.x += dx / scale;
  content->anchoredPosition.y += dy / scale;
  return true;
}

void ScrollRect::clamp() {
  // A zero delta still passes through the bounds, which brings the content back after it shrinks
  // or the window changes.
  moveBy({0, 0});
}

void ScrollRect::pointerDown(const PointerEvent&) {
  // A press catches gliding content, and dragging_ keeps update() from moving it until the
  // release.
  velocity_ = {};
  dragging_ = true;
}

void ScrollRect::drag(const PointerEvent& e) {
  Vec2 d{horizontal ? e.delta.x : 0, vertical ? e.delta.y : 0};
  const Vec2 before = normalizedPosition();
  moveBy(d);
  const float dt = Engine::get().time.unscaledDeltaTime;
  if (dt > 0) {
    // Smoothed, so the glide after release follows the last few frames of the drag.
    const Vec2 now = d * (1 / dt);
    // A steady drag at 1000 pixels per second starting from rest gives 500, 750, then 875.
    velocity_ = velocity_ * 0.5f + now * 0.5f;
  }
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::pointerUp(const PointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = {};
}

void ScrollRect::wheel(float steps) {
  if (!content || steps == 0) return;
  // One step at sensitivity 60 and a pixel scale of 0.5 moves 30 pixels.
  const float px = steps * scrollSensitivity * view().pixelScale();
  const Vec2 before = normalizedPosition();
  velocity_ = {};
  // Wheel away from the user shows what is above (or, scrolling sideways only, to the left).
  if (vertical)
    moveBy({0, -px});
  else if (horizontal)
    moveBy({px, 0});
  if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::update() {
  if (!content) return;
  // A scroll area on a hidden canvas has nothing to lay out or move.
  if (!canvas_) canvas_ = canvasOf(gameObject());
  if (canvas_ && !canvas_->shown()) {
    // Shown again only by activating, enabling or moving this object or one of its parents.
    sleepUntilActivationOf(gameObject());
    return;
  }
  // Runs during a drag too, so a list that changes under the pointer stays laid out.
  layoutTree(content->gameObject());
  if (dragging_) return;
  const float dt = Engine::get().time.unscaledDeltaTime;
  if (inertia && (std::fabs(velocity_.x) > 1 || std::fabs(velocity_.y) > 1) && dt > 0) {
    const Vec2 before = normalizedPosition();
    const bool moved = moveBy(velocity_ * dt);
    // The power makes the slowdown independent of the frame rate: at 0.135, two frames of half a
    // second keep about 0.367 each, together 0.135.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    if (!moved) velocity_ = {};
    if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
  } else {
    velocity_ = {};
    clamp();
  }
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::layout() {
  RectTransform& self = rectOf(gameObject());
  std::vector<RectTransform*> items;
  for (Transform* ch : transform().children()) {
    GameObject& o = ch->gameObject();
    // Skipped children take up neither room nor spacing.
    if (!o.activeSelf() || o.isDestroyed()) continue;
    items.push_back(&rectOf(o));
  }
  const bool vert = axis == Axis::Vertical;
  // Running offset from the start edge; after the loop and the end padding it is the total length.
  float along = vert ? paddingTop : paddingLeft;
  for (size_t i = 0; i < items.size(); ++i) {
    RectTransform& r = *items[i];
    // Size along the axis: a stretched child keeps the size it had.
    Vec2 size = r.size();
    if (vert) {
      if (stretchChildren) {
        if (const Text* label = r.parts().text; label && fitLabels) {
          // Wrapping needs the width the label is about to get, not the one it has now.
          const float width = self.size().x - paddingLeft - paddingRight;
          size.y = std::ceil(label->preferredSize(width, self.pixelScale()).y);
        }
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.sizeDelta = {-(paddingLeft + paddingRight), size.y};
        r.pivot = {0.5f, 1};
        // The shift makes up for uneven padding: 30 left and 10 right give a width delta of -40
        // and a shift of 10, leaving 30 and 10 units free. The offset along the list is negative
        // because y points up from the top anchor.
        r.anchoredPosition = {(paddingLeft - paddingRight) / 2, -along};
      } else {
        r.anchorMin = r.anchorMax = {0, 1};
        r.sizeDelta = size;
        r.pivot = {0, 1};
        r.anchoredPosition = {paddingLeft, -along};
      }
      along += size.y;
    } else {
      if (stretchChildren) {
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.sizeDelta = {size.x, -(paddingTop + paddingBottom)};
        r.pivot = {0, 0.5f};
        r.anchoredPosition = {along, (paddingBottom - paddingTop) / 2};
      } else {
        r.anchorMin = r.anchorMax = {0, 1};
        r.sizeDelta = size;
        r.pivot = {0, 1};
        r.anchoredPosition = {along, -paddingTop};
      }
      along += size.x;
    }
    // Spacing goes between children but not after the last: three of 100 with spacing 10 and
    // padding 5 at both ends make 330.
    if (i + 1 < items.size()) along += spacing;
  }
  along += vert ? paddingBottom : paddingRight;
  if (fitContent) {
    Vec2 s = self.size();
    if (vert)
      s.y = along;
    else
      s.x = along;
    // setSize rather than sizeDelta, since this rect may itself be stretched along the axis.
    self.setSize(s);
  }
}

void layoutTree(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  for (Transform* ch : root.transform().children()) layoutTree(ch->gameObject());
  // Checked after the recursion, so groups below an object without a rect are still laid out.
  RectTransform* rt = rectIfAny(root);
  if (!rt) return;
  if (auto* g = rt->parts().layout; g && g->enabled()) g->layout();
}

}  // namespace eng::ui
