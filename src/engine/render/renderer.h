// Drawing interface shared by the world pass and the screen-space canvases. Screen
// coordinates are window pixels, origin bottom-left, y up.
#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // A textured (or, with tex == nullptr, solid) quad. Corners: bottom-left, bottom-right,
  // top-right, top-left. uv == nullptr maps the whole texture upright; otherwise uv[i] is the
  // picture point at corner i, 0..1, origin at the picture's top-left (its first row).
  virtual void drawQuad(const Texture* tex, const Vec2 corners[4], Color tint,
                        const Vec2* uv = nullptr) = 0;
  virtual void fillRect(const Rect& r, Color c) = 0;
  virtual void drawTexture(const Texture& tex, const Rect& dst, Color tint) = 0;
  // Limits drawing to a rect; nullptr clears the limit.
  virtual void setClip(const Rect* clip) = 0;
  // True when every pixel of the picture is fully opaque; false when the backend cannot tell.
  virtual bool isOpaque(const Texture& /*tex*/) { return false; }

  // A new frame begins (renderFrame calls it first).
  virtual void beginFrame() {}
  // Fills the whole current target, ignoring the clip.
  virtual void clear(Color c) {
    setClip(nullptr);
    fillRect({0, 0, float(width()), float(height())}, c);
  }
  // Redirects drawing into a picture (a camera's target); width() and height() then report its
  // size. False when the backend cannot draw into pictures. Pairs with endTarget().
  virtual bool beginTarget(Texture& /*target*/) { return false; }
  virtual void endTarget() {}
  // Copies what was drawn into a target picture back into its pixels, so that code reading
  // Texture::pixels() sees the last frame. No-op for pictures that are not targets.
  virtual void readPixels(Texture& /*target*/) {}
};

// Screen-space layers drawn over the world, lowest order first (the UI canvases register here).
using OverlayFn = std::function<void(Renderer&)>;
int addOverlay(int order, OverlayFn draw);
void removeOverlay(int id);

}  // namespace eng
