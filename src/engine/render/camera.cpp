/*
 * Keeps a process-wide list of cameras and converts between screen pixels and world units. A
 * camera joins the list in awake() and leaves it in onDestroy(), so all() and main() go through
 * them in the order they awoke. Both conversions take their scale from pixelSize() and their
 * offset from viewportCentre(); the camera's rotation plays no part.
 */
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/components.h"

namespace eng {

namespace {
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::awake() {
  cameras().push_back(this);
}
void Camera::onDestroy() {
  auto& l = cameras();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
// Covers a camera deleted without onDestroy(); after an earlier one, the second call finds nothing
// to erase.
Camera::~Camera() {
  onDestroy();
}

const std::vector<Camera*>& Camera::all() {
  return cameras();
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : cameras()) {
    if (c->targetTexture || !c->isActiveAndEnabled()) continue;
    // The comparison is strict, so at equal depth the camera that awoke first wins.
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

Vec2 Camera::pixelSize() const {
  Vec2 full = targetTexture ? Vec2{float(targetTexture->width()), float(targetTexture->height())}
                            : Vec2{float(Engine::get().platform.screenWidth),
                                   float(Engine::get().platform.screenHeight)};
  return {full.x * viewport.w, full.y * viewport.h};
}

float Camera::aspect() const {
  Vec2 p = pixelSize();
  return p.y > 0 ? p.x / p.y : 1.f;
}

// Screen points are pixels of the whole target (or screen); the camera draws into its viewport
// part, centred on its position.
Vec2 Camera::viewportCentre() const {
  const Vec2 px = pixelSize();
  // Dividing by the viewport's share recovers the full size: for a 1280x720 screen and viewport
  // {0.5, 0, 0.5, 1}, px is 640x720 and the centre is (960, 360).
  const Vec2 full{viewport.w > 0 ? px.x / viewport.w : 0, viewport.h > 0 ? px.y / viewport.h : 0};
  return {viewport.x * full.x + px.x / 2, viewport.y * full.y + px.y / 2};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  const Vec2 px = pixelSize();
  // The height sets the scale of both axes: 2 * 5 / 720 is about 0.0139 units per pixel.
  const float unitsPerPixel = px.y > 0 ? 2 * orthographicSize / px.y : 0;
  const Vec3 c = transform().position();
  const Vec2 mid = viewportCentre();
  return {c.x + (s.x - mid.x) * unitsPerPixel, c.y + (s.y - mid.y) * unitsPerPixel, c.z + s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
  const Vec2 px = pixelSize();
  const float pixelsPerUnit = orthographicSize > 0 ? px.y / (2 * orthographicSize) : 0;
  const Vec3 c = transform().position();
  const Vec2 mid = viewportCentre();
  return {(w.x - c.x) * pixelsPerUnit + mid.x, (w.y - c.y) * pixelsPerUnit + mid.y, w.z - c.z};
}

void Camera::screenPointToRay(Vec2 s, Vec3& origin, Vec3& direction) const {
  origin = screenToWorldPoint({s.x, s.y, 0});
  direction = {0, 0, 1};
}

}  // namespace eng
