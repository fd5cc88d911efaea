// The rule-set switch of the seat panel: Classic (one token per seat) or Modern (two tokens
// per seat, strict ending, no automatic move).
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Toggle;
}

class ModerClassicToggle : public eng::Component {
 public:
  eng::ui::Toggle* classic = nullptr;
  eng::ui::Toggle* modern = nullptr;

  void start() override;
  void onClassicMode();
  void onModernMode();
};
