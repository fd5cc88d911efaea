// Plays a person's seat on a headless device the way a person would, through injected input:
// a swipe from the die, a tap on the target point, a tap on an answer, on the confirm button
// and on the result's close button. Network tests use it for a seat played by a person.
#pragma once

#include "engine/core/math.h"

namespace eng {
class GameObject;
}

namespace velmora {

class PersonBot {
 public:
  // Called once a frame; acts only while `seat` is on turn and waits for a person.
  void step(int seat);

 private:
  bool tapObject(eng::GameObject& uiObject);
  // Frames left of a gesture under way; nothing new starts before it ends.
  int busy_ = 0;
  int phase_ = 0;
  eng::Vec2 pendingRelease_{};
};

}  // namespace velmora
