/*
 * Keeps the list of live canvases and draws each root canvas through an overlay callback. Drawing
 * walks the object tree from the root, parents before children, working out each rect, scale and
 * clip on the way down. Nested canvases register overlays too, but their callbacks draw nothing
 * because the root's walk already reaches them. Sort order, then a serial number, decides which
 * root is on top, and shownRoots() gives that same order to other code.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/walk.h"

namespace eng::ui {

namespace {
std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> list;
  return list;
}
std::uint64_t nextSerial = 1;
}  // namespace

namespace {
// Prefers the parts kept by the rect transform and looks the component up only on objects without
// one.
Canvas* canvasOn(const GameObject& o) {
  if (RectTransform* rt = rectIfAny(o)) return rt->parts().canvas;
  return o.getComponent<Canvas>();
}
}  // namespace

Canvas* canvasOf(const GameObject& object) {
  // The search starts at the object itself, so a canvas on it wins over one further up.
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = canvasOn(*o)) return c;
  return nullptr;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // Goes on to the top without stopping at the first match, so the outermost canvas is the one
  // left in root.
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = canvasOn(*o)) root = c;
  return root;
}

bool Canvas::shown() const {
  if (!isActiveAndEnabled()) return false;
  // One disabled canvas above hides this one even when its own flags are on.
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (auto* c = canvasOn(*o); c && !c->enabled()) return false;
  return true;
}

void Canvas::setSortOrder(int order) {
  // Setting the same order again keeps the canvas's place among its equals, as no new serial is
  // taken.
  if (order == sortOrder_) return;
  sortOrder_ = order;
  if (registered_) {
    // Re-registered overlays draw after those of the same order: presses follow suit.
    removeOverlay(overlay_);
    registered_ = false;
    serial_ = nextSerial++;
    registerOverlay();
  }
}

namespace {
// Canvases still alive when the process ends go with the engine, after the overlay list may be
// gone: this guard, made after the list's first use, goes first and tells them to leave it.
bool exiting = false;
struct ExitGuard {
  ~ExitGuard() { exiting = true; }
};
}  // namespace

void Canvas::registerOverlay() {
  if (registered_) return;
  // The callback holds this, so the overlay must be removed before the canvas goes. Being a root
  // is checked at each draw, so a canvas moved under another stops drawing itself.
  overlay_ = addOverlay(sortOrder_, [this](Renderer& r) {
    if (isRoot() && shown()) draw(r);
  });
  static ExitGuard guard;
  registered_ = true;
}

void Canvas::awake() {
  serial_ = nextSerial++;
  canvases().push_back(this);
  rectOf(gameObject());
  registerOverlay();
  EventSystem::ensure();
}

void Canvas::onDestroy() {
  if (exiting) return;
  if (registered_) removeOverlay(overlay_);
  registered_ = false;
  auto& l = canvases();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Canvas::~Canvas() {
  // Cleanup may already have run by now; a second pass is harmless, as the flag is cleared and
  // erasing an absent pointer does nothing.
  onDestroy();
}

const std::vector<Canvas*>& Canvas::all() {
  return canvases();
}

std::vector<Canvas*> Canvas::shownRoots() {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases())
    if (!c->gameObject().isDestroyed() && c->isRoot() && c->shown()) out.push_back(c);
  // Sorted back to front, so the last entry is the top-most. Orders 10, 0, 10 with serials 1, 2, 3
  // come out as serials 2, 1, 3.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder_ != b->sortOrder_) return a->sortOrder_ < b->sortOrder_;
    return a->serial_ < b->serial_;
  });
  return out;
}

void Canvas::draw(Renderer& r) const {
  // Clips live on the walk's stack: compare them by value.
  std::optional<Rect> currentClip;
  auto same = [](const std::optional<Rect>& a, const Rect* b) {
    if (!a || !b) return !a && !b;
    return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
  };
  // Starts from no clip, to match the empty currentClip; otherwise a clip left by earlier drawing
  // could go unnoticed.
  r.setClip(nullptr);
  detail::walk(gameObject(), [&](const detail::Visit& v) {
    if (!v.parts) return;
    bool clipped = false;
    for (const Graphic* g : v.parts->graphics) {
      if (!g->enabled()) continue;
      // The clip is compared once per object, and only when an enabled graphic is about to draw,
      // so empty objects cause no clip changes.
      if (!clipped && !same(currentClip, v.clip)) {
        r.setClip(v.clip);
        currentClip = v.clip ? std::optional<Rect>(*v.clip) : std::nullopt;
      }
      clipped = true;
      g->draw(r, v.rect, v.scale);
    }
  });
  // Clears the last clip so it does not cut whatever is drawn next.
  r.setClip(nullptr);
}

namespace detail {

std::optional<Rect> intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that merely touch count as not overlapping. {0, 0, 100, 100} and {60, 20, 100, 50} give
  // {60, 20, 40, 50}.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

void visitNode(GameObject& o, const Rect& parentRect, Vec2 parentScale, const Rect* clip, bool root,
               const std::function<void(const Visit&)>& fn) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  RectTransform* rt = rectIfAny(o);
  const RectTransform::Parts* parts = rt ? &rt->parts() : nullptr;
  // A disabled nested canvas hides its whole subtree; the starting canvas is exempt, its callers
  // having checked it.
  if (!root && parts && parts->canvas && !parts->canvas->enabled()) return;
  Rect rect = parentRect;
  Vec2 scale = parentScale;
  // An object without a rect transform passes its parent's rect and scale on unchanged.
  if (rt && !root) placeIn(*rt, parentRect, parentScale, rect, scale);
  // The clip pointer may refer to a local of a calling visitNode, so fn must copy the clip if it
  // needs it after returning.
  fn({&o, rect, scale.y, clip, parts});
  // A clipping mask limits what its children draw; a fully clipped subtree is skipped.
  std::optional<Rect> inner;
  const Rect* childClip = clip;
  if (parts && parts->mask && parts->mask->enabled()) {
    inner = clip ? intersect(*clip, rect) : std::optional<Rect>(rect);
    if (!inner) return;
    childClip = &*inner;
  }
  for (Transform* ch : o.transform().children())
    visitNode(ch->gameObject(), rect, scale, childClip, false, fn);
}

}  // namespace

void walk(GameObject& canvasRoot, const std::function<void(const Visit&)>& fn) {
  // Layout runs first, so the rects read during the walk are up to date.
  layoutTree(canvasRoot);
  const Vec2 w = windowSize();
  const float s = canvasScale();
  Rect rect{0, 0, w.x, w.y};
  // A root canvas covers the window; a nested canvas drawn on its own starts from its rect.
  Vec2 scale{s, s};
  bool root = true;
  if (auto* c = canvasOn(canvasRoot); c && !c->isRoot()) {
    if (auto* rt = rectIfAny(canvasRoot)) {
      // The starting object is not placed again by visitNode, so a nested canvas needs its own
      // screen rect and scale here.
      rect = rt->screenRect();
      float ps = rt->pixelScale();
      scale = {ps, ps};
    }
  }
  visitNode(canvasRoot, rect, scale, nullptr, root, fn);
}

}  // namespace detail

}  // namespace eng::ui
