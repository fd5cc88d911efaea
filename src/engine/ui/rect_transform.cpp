/*
 * Turns anchors, pivot, size delta and the object's own transform into a rect in window pixels. A
 * request climbs the parent chain through computeRect and parentSpace until it meets a root canvas
 * or an object whose parent has no rect, and placeIn then places one level after another on the
 * way back down. Computed rects are not cached, so a change to an ancestor shows in the next call.
 * What is kept is the list of interface components in parts().
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"

namespace eng::ui {

Vec2 windowSize() {
  // The floor of one pixel keeps canvasScale() above zero when the platform reports an empty
  // window.
  const Platform& p = Engine::get().platform;
  return {float(std::max(1, p.screenWidth)), float(std::max(1, p.screenHeight))};
}

float canvasScale() {
  const Vec2 w = windowSize();
  // A 1280 x 1024 window gives min(0.667, 0.948) = 0.667, so a root canvas measures 1920 x 1536
  // units there.
  return std::min(w.x / kReferenceWidth, w.y / kReferenceHeight);
}

RectTransform* rectIfAny(const GameObject& object) {
  // Builders add the RectTransform first, so this usually stops at the first component.
  for (auto& c : object.components())
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) return r;
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject().parent();
  // Also null when the parent object has no RectTransform; such a rect is then laid out against
  // the window.
  return p ? rectIfAny(*p) : nullptr;
}

const RectTransform::Parts& RectTransform::parts() const {
  const auto& comps = gameObject().components();
  // The component count is the cache key. It includes this RectTransform, so the initial 0 forces
  // a first scan.
  if (scannedComponents_ != comps.size()) {
    parts_ = Parts{};
    for (auto& c : comps) {
      Component* k = c.get();
      if (k == this) continue;
      if (auto* g = dynamic_cast<Graphic*>(k)) {
        parts_.graphics.push_back(g);
        // A Text is listed among the graphics as well; for the single slots the first component
        // found wins.
        if (auto* t = dynamic_cast<Text*>(g); t && !parts_.text) parts_.text = t;
      } else if (auto* cv = dynamic_cast<Canvas*>(k); cv && !parts_.canvas) {
        parts_.canvas = cv;
      } else if (auto* m = dynamic_cast<RectMask*>(k); m && !parts_.mask) {
        parts_.mask = m;
      } else if (auto* l = dynamic_cast<LayoutGroup*>(k); l && !parts_.layout) {
        parts_.layout = l;
      }
    }
    scannedComponents_ = comps.size();
  }
  return parts_;
}

namespace {

// Rect and per-axis scale of a rect's parent space (the window for a root).
void parentSpace(const RectTransform& rt, Rect& rect, Vec2& scale);

void computeRect(const RectTransform& rt, Rect& rect, Vec2& scale) {
  const Canvas* canvas = rt.parts().canvas;
  Rect pr;
  Vec2 ps;
  parentSpace(rt, pr, ps);
  if (canvas && canvas->isRoot()) {
    // A root canvas always covers the window.
    rect = pr;
    scale = ps;
    return;
  }
  detail::placeIn(rt, pr, ps, rect, scale);
}

void parentSpace(const RectTransform& rt, Rect& rect, Vec2& scale) {
  const Canvas* canvas = rt.parts().canvas;
  RectTransform* parent = rt.parentRect();
  // A root canvas takes the window even when its object has a parent.
  if (!parent || (canvas && canvas->isRoot())) {
    const Vec2 w = windowSize();
    const float s = canvasScale();
    rect = {0, 0, w.x, w.y};
    scale = {s, s};
    return;
  }
  computeRect(*parent, rect, scale);
}

}  // namespace

namespace detail {
void placeIn(const RectTransform& rt, const Rect& pr, Vec2 ps, Rect& out, Vec2& outScale) {
  const float ax0 = pr.x + rt.anchorMin.x * pr.w, ax1 = pr.x + rt.anchorMax.x * pr.w;
  const float ay0 = pr.y + rt.anchorMin.y * pr.h, ay1 = pr.y + rt.anchorMax.y * pr.h;
  const Vec3 lp = rt.transform().localPosition();
  const Vec3 ls = rt.transform().localScale();
  // The anchors' extent is already in pixels, while sizeDelta still needs the parent's scale. For
  // a parent 960 pixels wide at scale 0.5, anchors 0 to 1 and a delta of -40 give 960 - 20 = 940.
  float w = std::max(0.f, (ax1 - ax0) + rt.sizeDelta.x * ps.x);
  float h = std::max(0.f, (ay1 - ay0) + rt.sizeDelta.y * ps.y);
  const float px = ax0 + (ax1 - ax0) * rt.pivot.x + (rt.anchoredPosition.x + lp.x) * ps.x;
  const float py = ay0 + (ay1 - ay0) * rt.pivot.y + (rt.anchoredPosition.y + lp.y) * ps.y;
  const float sx = std::fabs(ls.x), sy = std::fabs(ls.y);
  // Scaling after the pivot point is fixed makes the rect grow around it: with px = 480 and pivot
  // 0.5, width 940 at local scale 2 becomes 1880 and starts at -460.
  w *= sx;
  h *= sy;
  out = {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
  outScale = {ps.x * sx, ps.y * sy};
}
}  // namespace detail

void RectTransform::compute(Rect& rect, float& scale) const {
  Vec2 s;
  computeRect(*this, rect, s);
  // One number stands for both axes here, the vertical one.
  scale = s.y;
}

Rect RectTransform::screenRect() const {
  Rect r;
  float s;
  compute(r, s);
  return r;
}

float RectTransform::pixelScale() const {
  Rect r;
  float s;
  compute(r, s);
  return s;
}

Vec2 RectTransform::size() const {
  Rect pr;
  Vec2 ps;
  parentSpace(*this, pr, ps);
  if (const Canvas* c = parts().canvas; c && c->isRoot()) return {pr.w / ps.x, pr.h / ps.y};
  return {std::max(0.f, (anchorMax.x - anchorMin.x) * pr.w / ps.x + sizeDelta.x),
          std::max(0.f, (anchorMax.y - anchorMin.y) * pr.h / ps.y + sizeDelta.y)};
}

void RectTransform::stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::setSize(Vec2 s) {
  Rect pr;
  Vec2 ps;
  parentSpace(*this, pr, ps);
  // Inverse of size(): stretched across a parent of 1920 units, a wanted width of 1800 stores
  // -120; with coinciding anchors the delta is the size itself.
  sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * pr.w / ps.x,
               s.y - (anchorMax.y - anchorMin.y) * pr.h / ps.y};
}

RectTransform& rectOf(GameObject& object) {
  if (auto* r = rectIfAny(object)) return *r;
  return object.addComponent<RectTransform>();
}

}  // namespace eng::ui
