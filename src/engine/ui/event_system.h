// Hands the pointer and the keyboard to the interface once per frame, before components
// update. A press goes to the top-most element under the pointer: canvases by draw order
// (sortOrder, then creation), inside a canvas by hierarchy order (later siblings on top).
// Any graphic that is a raycast target blocks the press for what lies behind it, the world
// included: board input asks pressTakenByUI() and ignores such a press.
#pragma once

#include "engine/core/input.h"
#include "engine/core/object.h"

namespace eng::ui {

class Interactive;
class InputField;

// The pointer is over a graphic of a shown canvas that takes presses.
bool pointerOverUI();
// The current press (from the frame it went down to the frame it went up) began on the
// interface; the world behind must not react to it.
bool pressTakenByUI();

class EventSystem {
 public:
  // Registers the per-frame hook with the engine (once per engine life; canvases call it).
  static void ensure();
  // One frame of pointer and keyboard handling; the hook calls it.
  static void process();
  // True when process() has nothing to do in a frame without input.
  static bool idle();

  static Interactive* hovered();
  static Interactive* pressedElement();
  static InputField* focused();
  static void setFocus(InputField* field);
  // Forgets an element that goes away.
  static void forget(const Component* c);
  // Pixels the pointer must move before a scroll area takes the press over.
  static inline float dragThreshold = 10;
};

// The top-most graphic that takes presses at a screen point, and its handler (nearest
// interactive component at or above it that accepts the pointer). nullptr when none.
GameObject* raycastUI(Vec2 screenPoint, Interactive** handler = nullptr);

}  // namespace eng::ui
