#include "engine/render/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/text/text.h"

namespace eng {

namespace {

// Orthographic projection of one camera into a viewport of a target, in pixels, y up.
struct Projection {
  Vec3 eye;
  float ppu;  // pixels per world unit
  Vec2 centre;
  Vec2 operator()(Vec3 w) const {
    return {centre.x + (w.x - eye.x) * ppu, centre.y + (w.y - eye.y) * ppu};
  }
};

Projection projectionOf(const Camera& cam, const Rect& vp) {
  const float ortho = cam.orthographicSize;
  return {cam.transform().position(),
          ortho > 0 ? vp.h / (2 * ortho) : 0,
          {vp.x + vp.w / 2, vp.y + vp.h / 2}};
}

// Local rectangle (bottom-left x, y, size w, h) through a world matrix into the camera.
void quadCorners(const Mat4& m, const Projection& p, float x, float y, float w, float h,
                 Vec2 out[4]) {
  out[0] = p(m.point({x, y, 0}));
  out[1] = p(m.point({x + w, y, 0}));
  out[2] = p(m.point({x + w, y + h, 0}));
  out[3] = p(m.point({x, y + h, 0}));
}

bool outside(const Vec2 c[4], const Rect& vp) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return x1 < vp.x || x0 > vp.x + vp.w || y1 < vp.y || y0 > vp.y + vp.h;
}

// The cube's faces: number, outward normal and the direction that is "up" in its picture.
struct FaceDef {
  int number;
  Vec3 normal;
  Vec3 up;
};
constexpr FaceDef kFaces[6] = {
    {1, {0, 0, 1}, {0, 1, 0}}, {2, {1, 0, 0}, {0, 1, 0}},  {3, {0, -1, 0}, {0, 0, 1}},
    {4, {0, 1, 0}, {0, 0, 1}}, {5, {-1, 0, 0}, {0, 1, 0}}, {6, {0, 0, -1}, {0, 1, 0}},
};
// Share of full brightness a face keeps when seen edge-on.
constexpr float kAmbient = 0.35f;
// Faces turned further away than this (cosine) are seen edge-on and not drawn.
constexpr float kEdgeOn = 1e-4f;

std::uint8_t scaled(std::uint8_t c, float k) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(c * k, 0.f, 255.f)));
}

enum class Kind { Sprite, Text, Die };
struct Item {
  Kind kind;
  const Component* c;
  int order;
  float z;
};

void collect(const Scene& scene, float cameraZ, std::vector<Item>& out) {
  for (const auto& o : scene.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (const auto& comp : o->components()) {
      if (!comp->enabled()) continue;
      Item it{};
      if (auto* s = dynamic_cast<const SpriteRenderer*>(comp.get())) {
        if (!s->sprite || s->color.a == 0) continue;
        it = {Kind::Sprite, s, s->sortingOrder, 0};
      } else if (auto* t = dynamic_cast<const TextMesh*>(comp.get())) {
        if (t->text.empty() || t->color.a == 0) continue;
        it = {Kind::Text, t, t->sortingOrder, 0};
      } else if (auto* d = dynamic_cast<const DieMesh*>(comp.get())) {
        if (d->tint.a == 0) continue;
        it = {Kind::Die, d, d->sortingOrder, 0};
      } else {
        continue;
      }
      it.z = o->transform().position().z;
      // Behind the camera's plane: not seen.
      if (it.z < cameraZ) continue;
      out.push_back(it);
    }
  }
}

void spriteQuad(const SpriteRenderer& s, const Projection& p, Vec2 c[4]) {
  const Vec2 size = s.size();
  quadCorners(s.transform().localToWorld(), p, -s.pivot.x * size.x, -s.pivot.y * size.y, size.x,
              size.y, c);
}

// The whole pixels of the viewport that the opaque sprite drawn over `s` certainly hides: the
// inside of its upright rectangle. False when nothing is hidden for certain (the cover is not
// drawn, turned, partly transparent, or drawn before `s`).
bool hiddenByCover(Renderer& r, const SpriteRenderer& s, const Projection& p, const Rect& vp,
                   Rect& out) {
  const SpriteRenderer* cover = s.coveredBy;
  if (!cover || !cover->sprite || cover->color.a != 255 || !cover->enabled() ||
      cover->sortingOrder <= s.sortingOrder)
    return false;
  const GameObject& o = cover->gameObject();
  if (o.isDestroyed() || !o.activeInHierarchy() || o.transform().position().z < p.eye.z)
    return false;
  Vec2 c[4];
  spriteQuad(*cover, p, c);
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
  if (!same(c[0].y, c[1].y) || !same(c[2].y, c[3].y) || !same(c[0].x, c[3].x) ||
      !same(c[1].x, c[2].x))
    return false;
  const float x0 = std::max(std::ceil(std::min(c[0].x, c[1].x)), std::ceil(vp.x));
  const float x1 = std::min(std::floor(std::max(c[0].x, c[1].x)), std::floor(vp.x + vp.w));
  const float y0 = std::max(std::ceil(std::min(c[0].y, c[3].y)), std::ceil(vp.y));
  const float y1 = std::min(std::floor(std::max(c[0].y, c[3].y)), std::floor(vp.y + vp.h));
  if (x1 <= x0 || y1 <= y0) return false;
  if (!r.isOpaque(*cover->sprite)) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// True when the sprite is drawn upright, fully opaque, over every pixel of the viewport.
bool fillsView(Renderer& r, const SpriteRenderer& s, const Projection& p, const Rect& vp) {
  if (s.color.a != 255 || !s.sprite) return false;
  Vec2 c[4];
  spriteQuad(s, p, c);
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) <= kEps; };
  if (!same(c[0].y, c[1].y) || !same(c[2].y, c[3].y) || !same(c[0].x, c[3].x) ||
      !same(c[1].x, c[2].x))
    return false;
  // Pictures land on whole pixels: a margin of a pixel keeps rounding from leaving an edge.
  const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
  const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
  return x0 <= vp.x - 1 && y0 <= vp.y - 1 && x1 >= vp.x + vp.w + 1 && y1 >= vp.y + vp.h + 1 &&
         r.isOpaque(*s.sprite);
}

void drawSprite(Renderer& r, const SpriteRenderer& s, const Projection& p, const Rect& vp) {
  Vec2 c[4];
  spriteQuad(s, p, c);
  if (outside(c, vp)) return;
  const Vec2* uv = nullptr;
  const float u0 = s.flipX ? 1.f : 0.f, u1 = 1.f - u0;
  const float top = s.flipY ? 1.f : 0.f, bottom = 1.f - top;
  const Vec2 flipped[4] = {{u0, bottom}, {u1, bottom}, {u1, top}, {u0, top}};
  if (s.flipX || s.flipY) uv = flipped;
  Rect hidden;
  const bool cut = hiddenByCover(r, s, p, vp, hidden);
  if (cut && hidden.x <= vp.x && hidden.y <= vp.y && hidden.x + hidden.w >= vp.x + vp.w &&
      hidden.y + hidden.h >= vp.y + vp.h)
    return;  // all of it hidden
  if (!cut) {
    r.drawQuad(s.sprite.get(), c, s.color, uv);
    return;
  }
  // Only the strips around the hidden rectangle: below and above it across the viewport, then
  // left and right of it. They meet on whole pixels, so none is drawn twice.
  const float hx1 = hidden.x + hidden.w, hy1 = hidden.y + hidden.h;
  const float vx1 = vp.x + vp.w, vy1 = vp.y + vp.h;
  const Rect strips[4] = {{vp.x, vp.y, vp.w, hidden.y - vp.y},
                          {vp.x, hy1, vp.w, vy1 - hy1},
                          {vp.x, hidden.y, hidden.x - vp.x, hidden.h},
                          {hx1, hidden.y, vx1 - hx1, hidden.h}};
  for (const Rect& strip : strips) {
    if (strip.w <= 0 || strip.h <= 0) continue;
    r.setClip(&strip);
    r.drawQuad(s.sprite.get(), c, s.color, uv);
  }
  r.setClip(&vp);
}

void drawText(Renderer& r, const TextMesh& t, const Projection& p, const Rect& vp) {
  text::Style style;
  style.size = t.fontSize;
  style.color = t.color;
  style.align = t.align;
  TexturePtr pic = text::render(t.text, style);
  if (!pic || pic->width() == 0 || pic->height() == 0) return;
  const float w = pic->width() * t.characterSize, h = pic->height() * t.characterSize;
  // The object's position is the middle of the text's left edge, centre or right edge.
  const float x = t.align == text::Align::Left ? 0 : t.align == text::Align::Right ? -w : -w / 2;
  Vec2 c[4];
  quadCorners(t.transform().localToWorld(), p, x, -h / 2, w, h, c);
  if (outside(c, vp)) return;
  r.drawQuad(pic.get(), c, Color{255, 255, 255, 255});
}

std::vector<DieFace> dieFaces(const DieMesh& die, const Projection& p) {
  std::vector<DieFace> faces;
  const Mat4& m = die.transform().localToWorld();
  const float half = die.size / 2;
  for (const FaceDef& f : kFaces) {
    const Vec3 right = cross(f.up, -f.normal);
    Vec3 w[4];
    const float s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
      w[i] = m.point((f.normal + right * s[i][0] + f.up * s[i][1]) * half);
    // Orthographic along z: the projected area over the true area is how squarely the face
    // looks at the camera; its sign tells front from back.
    const Vec3 e1 = w[1] - w[0], e2 = w[3] - w[0];
    const float projected = e1.x * e2.y - e1.y * e2.x;
    const float area = cross(e1, e2).length();
    if (area <= 0) continue;
    const float facing = std::min(1.f, projected / area);
    if (facing < kEdgeOn) continue;
    const float k = kAmbient + (1 - kAmbient) * facing;
    DieFace face;
    face.number = f.number;
    for (int i = 0; i < 4; ++i) face.corners[i] = p(w[i]);
    face.color = {scaled(die.tint.r, k), scaled(die.tint.g, k), scaled(die.tint.b, k), die.tint.a};
    faces.push_back(face);
  }
  return faces;
}

void drawDie(Renderer& r, const DieMesh& d, const Projection& p, const Rect& vp) {
  for (const DieFace& f : dieFaces(d, p)) {
    if (outside(f.corners, vp)) continue;
    r.drawQuad(d.faces[size_t(f.number - 1)].get(), f.corners, f.color);
  }
}

bool coversAll(const Rect& vp, const Renderer& r) {
  return vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= float(r.width()) &&
         vp.y + vp.h >= float(r.height());
}

Rect viewportIn(const Camera& cam, float w, float h) {
  return {cam.viewport.x * w, cam.viewport.y * h, cam.viewport.w * w, cam.viewport.h * h};
}

std::vector<Camera*> drawingCameras(bool targets) {
  std::vector<Camera*> list;
  for (Camera* c : Camera::all())
    if (c->isActiveAndEnabled() && !c->gameObject().isDestroyed() &&
        bool(c->targetTexture) == targets)
      list.push_back(c);
  std::stable_sort(list.begin(), list.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return list;
}

}  // namespace

void spriteCorners(const SpriteRenderer& s, const Camera& cam, const Rect& vp, Vec2 out[4]) {
  const Vec2 size = s.size();
  quadCorners(s.transform().localToWorld(), projectionOf(cam, vp), -s.pivot.x * size.x,
              -s.pivot.y * size.y, size.x, size.y, out);
}

std::vector<DieFace> visibleDieFaces(const DieMesh& die, const Camera& cam, const Rect& vp) {
  return dieFaces(die, projectionOf(cam, vp));
}

void renderCamera(Renderer& r, const Camera& cam, const Rect& vp) {
  if (vp.w <= 0 || vp.h <= 0) return;
  const Projection p = projectionOf(cam, vp);
  std::vector<Item> items;
  Engine& e = Engine::get();
  collect(e.scene(), p.eye.z, items);
  collect(e.keptScene(), p.eye.z, items);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;  // farther first
  });
  // A background picture that fills the view leaves nothing of the clear to see.
  const bool hidden = !items.empty() && items.front().kind == Kind::Sprite &&
                      fillsView(r, *static_cast<const SpriteRenderer*>(items.front().c), p, vp);
  if (cam.clearBackground && !hidden && coversAll(vp, r)) {
    r.clear(cam.background);
  } else if (cam.clearBackground && !hidden) {
    r.setClip(&vp);
    r.fillRect(vp, cam.background);
  }
  r.setClip(&vp);
  for (const Item& it : items) {
    switch (it.kind) {
      case Kind::Sprite:
        drawSprite(r, *static_cast<const SpriteRenderer*>(it.c), p, vp);
        break;
      case Kind::Text:
        drawText(r, *static_cast<const TextMesh*>(it.c), p, vp);
        break;
      case Kind::Die:
        drawDie(r, *static_cast<const DieMesh*>(it.c), p, vp);
        break;
    }
  }
  r.setClip(nullptr);
}

void renderWorld(Renderer& r) {
  for (Camera* cam : drawingCameras(true)) {
    Texture& target = *cam->targetTexture;
    if (target.width() <= 0 || target.height() <= 0) continue;
    if (!r.beginTarget(target)) continue;
    renderCamera(r, *cam, viewportIn(*cam, float(target.width()), float(target.height())));
    r.endTarget();
    if (cam->readBackPixels) r.readPixels(target);
  }
  for (Camera* cam : drawingCameras(false))
    renderCamera(r, *cam, viewportIn(*cam, float(r.width()), float(r.height())));
}

void renderFrame(Renderer& r) {
  r.beginFrame();
  bool covered = false;
  for (Camera* cam : drawingCameras(false)) {
    const Rect& v = cam->viewport;
    covered = covered || (cam->clearBackground && cam->background.a == 255 && v.x <= 0 &&
                          v.y <= 0 && v.x + v.w >= 1 && v.y + v.h >= 1);
  }
  if (!covered) r.clear(Color{0, 0, 0, 255});
  renderWorld(r);
  renderOverlays(r);
}

}  // namespace eng
