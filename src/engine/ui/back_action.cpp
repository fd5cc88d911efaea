/*
 * Both setters create the panel's BackAction on demand and change only their own field, so they
 * can be called in either order.
 */
#include "engine/ui/back_action.h"

namespace eng::ui {

BackAction& setBackAction(GameObject& panel, std::function<void()> action) {
  BackAction* b = panel.getComponent<BackAction>();
  if (!b) b = &panel.addComponent<BackAction>();
  b->action = std::move(action);
  return *b;
}

void setInitialFocus(GameObject& panel, Selectable& element) {
  BackAction* b = panel.getComponent<BackAction>();
  if (!b) b = &panel.addComponent<BackAction>();
  b->initial = &element;
}

}  // namespace eng::ui
