// The back action of a panel: what Escape does while the panel is the top-most one shown that
// has one (close it, go back to the list, open the pause panel). Scenes put one on each panel
// that has a way back; KeyboardFocus runs it. A panel may also name the element that Enter or
// Space presses while nothing has the focus (a question's answer, a panel's way on).
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace eng::ui {

class Selectable;

class BackAction : public Component {
 public:
  std::function<void()> action;
  Selectable* initial = nullptr;  // pressed by Enter or Space while nothing has the focus
};

// Puts a back action on a panel (replacing the one it had) and returns it.
BackAction& setBackAction(GameObject& panel, std::function<void()> action);
inline BackAction& setBackAction(Component& panel, std::function<void()> action) {
  return setBackAction(panel.gameObject(), std::move(action));
}

// Names the element Enter or Space presses on `panel` (which has its back action) while nothing
// has the focus.
void setInitialFocus(GameObject& panel, Selectable& element);

}  // namespace eng::ui
