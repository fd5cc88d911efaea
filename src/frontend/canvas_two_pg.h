// The small panel of Modern play with the button that switches the token to move. The turn
// controller shows it when the seat may switch.
#pragma once

#include "engine/core/object.h"

class GameLogic;

class CanvasTwoPg : public eng::Component {
 public:
  GameLogic* gamelogic = nullptr;
  // The panel shown and hidden (set in the scene); this component sits above it.
  eng::GameObject* panel = nullptr;

  void start() override;
  // Bound to the token-switch button: ignored while the camera zooms.
  void changePg();
};
