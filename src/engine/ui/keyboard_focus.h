// Keyboard use of the interface. Tab and Shift+Tab (Key::BackTab) move a visible focus frame
// over the elements a press could reach now (interactable, shown, not covered by a panel above
// them, something of them drawn: a hidden tap zone is left out), in reading order: rows from the
// top, left to right in a row; the items of a scroll area count as one block at the place of the
// area. Arrows move within a list (the items of a scroll area) and within a toggle group (turning
// the toggle on), change a slider, and elsewhere move like Tab. Enter or Space activates the
// focused element: clicks a button, flips a toggle, starts editing a text input. Escape runs the
// back action of the panel on top (engine/ui/back_action.h).
//
// There is no focus until a key asks for one; a press of the pointer, or the focused element
// going away (its panel hidden or covered), ends it, and the next Tab starts from the first
// element again. Keys the focus uses are taken out of the frame's input, so that the scene's
// own keys (Space throws the die in a game) act only when the interface did not use them.
#pragma once

#include <vector>

#include "engine/core/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

// Put on a panel whose elements Tab visits column by column, the left half from the top and
// then the right half, rather than row by row across both (a panel of two columns of options).
class ReadByColumns : public Component {};

class KeyboardFocus {
 public:
  static Selectable* current();
  // Puts the focus on an element (nullptr: no focus). Scenes may call it to start a panel
  // with a chosen element focused.
  static void set(Selectable* element);
  // The elements Tab visits now, in order.
  static std::vector<Selectable*> order();
  // Runs the back action of the panel on top; false when no shown panel has one.
  static bool back();

  // One frame of keys (the event system calls it before the edited text input gets them).
  static void process(Input& in);
  // Draws the frame around the focused element (an overlay above every canvas).
  static void draw(Renderer& r);
  // Forgets an element that goes away; drops everything on an engine reset.
  static void forget(const Component* c);
  static void reset();

  static inline Color frameColor{255, 190, 20, 255};
  static inline Color frameShade{20, 20, 20, 200};
  static inline float frameWidth = 4;  // reference units
};

}  // namespace eng::ui
