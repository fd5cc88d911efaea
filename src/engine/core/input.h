// The input snapshot of one frame, filled by a backend or injected by a test.
// Screen coordinates are window pixels with the origin at the bottom-left, y up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{};
  Vec2 deltaPosition{};
  TouchPhase phase = TouchPhase::Began;
};

// BackTab is Tab pressed with Shift.
enum class Key {
  Escape,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Tab,
  F11,
  BackTab,
  Space,
  T,
  P,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  R,
  S
};

struct Input {
  // Primary button ("Fire1"): left mouse button or first finger.
  bool primaryDown = false;  // went down this frame
  bool primaryUp = false;    // went up this frame
  bool primaryHeld = false;
  Vec2 pointer{};  // last pointer position
  std::vector<Touch> touches;
  float wheel = 0;             // wheel steps this frame, positive away from the user
  bool secondaryHeld = false;  // right mouse button (desktop pan)
  Vec2 secondaryDelta{};
  std::vector<Key> keysDown;  // keys pressed this frame
  std::string text;           // UTF-8 text typed this frame
  std::string pasted;         // clipboard text pasted this frame

  int touchCount() const { return static_cast<int>(touches.size()); }
  const Touch& touch(int i) const { return touches.at(static_cast<size_t>(i)); }
  bool getButtonDown() const { return primaryDown; }
  bool getButtonUp() const { return primaryUp; }
  bool getButton() const { return primaryHeld; }
  bool keyDown(Key k) const {
    for (Key x : keysDown)
      if (x == k) return true;
    return false;
  }
  // Takes a key out of this frame's keys, so that what runs later does not act on it too.
  void consumeKey(Key k);
  // Clears what belongs to one frame; held state and the pointer stay.
  void beginFrame();
};

}  // namespace eng
