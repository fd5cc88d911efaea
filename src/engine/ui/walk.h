// Walks a canvas subtree in draw order, with each object's rect, scale and clip.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui::detail {

struct Visit {
  GameObject* object;
  Rect rect;                          // window pixels
  float scale;                        // window pixels per reference unit
  const Rect* clip;                   // nullptr when unclipped
  const RectTransform::Parts* parts;  // nullptr for an object without a RectTransform
};

// Calls fn for every active object of the canvas's subtree in draw order (parents before
// children, earlier siblings first), skipping disabled nested canvases. Layout groups run
// first.
void walk(GameObject& canvasRoot, const std::function<void(const Visit&)>& fn);

std::optional<Rect> intersect(const Rect& a, const Rect& b);

}  // namespace eng::ui::detail
