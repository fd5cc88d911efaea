// The back action of a panel: what Escape does while the panel is the top-most one shown that
// has one (close it, go back to the list, open the pause panel). Scenes put one on each panel
// that has a way back; KeyboardFocus runs it.
#pragma once

#include <functional>

#include "engine/core/object.h"

namespace eng::ui {

class BackAction : public Component {
 public:
  std::function<void()> action;
};

// Puts a back action on a panel (replacing the one it had) and returns it.
BackAction& setBackAction(GameObject& panel, std::function<void()> action);
inline BackAction& setBackAction(Component& panel, std::function<void()> action) {
  return setBackAction(panel.gameObject(), std::move(action));
}

}  // namespace eng::ui
