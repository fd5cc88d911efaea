#include "board/kubic_position.h"

#include "engine/render/components.h"

void KubicPosition::start() {
  if (!anchorPoint) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  const eng::Vec3 s = cam->worldToScreenPoint(anchorPoint->transform().position());
  const eng::Vec2 screen{s.x, s.y};
  const eng::Vec3 world = cam->screenToWorldPoint({screen.x, screen.y, 0});
  const eng::Vec3 own = transform().position();
  transform().setPosition({world.x, world.y, own.z});
}
