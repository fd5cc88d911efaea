/*
 * Keeps an object at the centre of its anchor: a UI anchor gives a screen rectangle, another
 * object is projected through the main camera, and the result is turned back into world x and y.
 */
#include "board/kubic_position.h"

#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/ui/rect_transform.h"

void KubicPosition::start() {
  place();
}

void KubicPosition::update() {
  const eng::Platform& p = eng::platform();
  if (p.screenWidth != placedWidth_ || p.screenHeight != placedHeight_) place();
  // A change of the screen's size wakes it.
  sleepUntil(eng::Wake::Input);
}

void KubicPosition::place() {
  // Recorded before the early returns, so without an anchor or camera place is tried again only
  // after the next size change.
  placedWidth_ = eng::platform().screenWidth;
  placedHeight_ = eng::platform().screenHeight;
  if (!anchorPoint) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  eng::Vec2 screen;
  if (auto* rect = anchorPoint->getComponent<eng::ui::RectTransform>()) {
    const eng::Rect r = rect->screenRect();
    screen = {r.x + r.w / 2, r.y + r.h / 2};
  } else {
    // A world object as anchor: its place on the screen.
    const eng::Vec3 s = cam->worldToScreenPoint(anchorPoint->transform().position());
    screen = {s.x, s.y};
  }
  const eng::Vec3 world = cam->screenToWorldPoint({screen.x, screen.y, 0});
  const eng::Vec3 own = transform().position();
  transform().setPosition({world.x, world.y, own.z});
}
