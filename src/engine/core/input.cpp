/*
 * Trims the input snapshot between frames, so that one-frame events are seen once while fingers
 * still down carry over.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace eng {

void Input::consumeKey(Key k) {
  keysDown.erase(std::remove(keysDown.begin(), keysDown.end(), k), keysDown.end());
}

void Input::beginFrame() {
  primaryDown = primaryUp = false;
  wheel = 0;
  secondaryDelta = {};
  keysDown.clear();
  text.clear();
  pasted.clear();
  // A finished touch stays readable through the frame it ended in. It must go before the loop
  // below, which overwrites the phase that marks it.
  touches.erase(std::remove_if(touches.begin(), touches.end(),
                               [](const Touch& t) {
                                 return t.phase == TouchPhase::Ended ||
                                        t.phase == TouchPhase::Canceled;
                               }),
                touches.end());
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

}  // namespace eng
