// The network-play panel of the menu: three mode buttons (Bluetooth, local network,
// internet), of which only the local network is offered.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Button;
}

class CanvasNet : public eng::Component {
 public:
  eng::ui::Button* net_1 = nullptr;  // Bluetooth
  eng::ui::Button* net_2 = nullptr;  // local network
  eng::ui::Button* net_3 = nullptr;  // internet

  void start() override;
};
