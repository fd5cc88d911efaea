// Canvases: layers of interface drawn over the world, shown and hidden as a whole.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace eng::ui {

// A root canvas (one with no canvas above it) covers the whole window and draws its subtree
// through a renderer overlay, lower sortOrder first; among equal orders the canvas made first
// is drawn first. A canvas inside another one draws as part of it; disabling it (or its object)
// hides its subtree. A disabled canvas neither draws nor takes presses.
class Canvas : public Component {
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order);

  // The outermost canvas above (or at) this object.
  Canvas* rootCanvas() const;
  bool isRoot() const { return rootCanvas() == this; }
  // Shown: enabled, object active, and every canvas above it enabled.
  bool shown() const;

  // Draws the subtree into the renderer (the overlay calls this).
  void draw(Renderer& r) const;

  Canvas() = default;
  // The registration with the renderer's overlays belongs to the live canvas: a copy (a kept
  // scene's) holds none, and assigning one leaves this canvas's registration and order as
  // they are.
  Canvas(const Canvas& other) : Component(other), sortOrder_(other.sortOrder_) {}
  Canvas& operator=(const Canvas&) { return *this; }
  void awake() override;
  void onDestroy() override;
  ~Canvas() override;

  // Root canvases that are shown, topmost last (draw order).
  static std::vector<Canvas*> shownRoots();
  static const std::vector<Canvas*>& all();

 private:
  void registerOverlay();
  int sortOrder_ = 0;
  int overlay_ = -1;
  std::uint64_t serial_ = 0;
  bool registered_ = false;
};

// The canvas an object belongs to (nearest canvas at or above it), nullptr when none.
Canvas* canvasOf(const GameObject& object);

}  // namespace eng::ui
