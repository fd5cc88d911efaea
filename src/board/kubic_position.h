// Places its object at the world point under a screen-space anchor when it starts, keeping its
// own depth (the die sits in a corner of the screen whatever the window's shape). When the
// window changes size it is placed again, so the die stays in its corner.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

class KubicPosition : public eng::Component {
 public:
  eng::GameObject* anchorPoint = nullptr;  // a screen-space object

  void start() override;
  void update() override;

 private:
  void place();
  int placedWidth_ = 0, placedHeight_ = 0;
};
