// The frame-rate readout: a label showing the average frame rate twice a second while
// `Balance::onFps` is on. Five taps on its tap target switch it on or off.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class fps : public eng::Component {
 public:
  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  eng::ui::Text* myText = nullptr;
  int clickNumber = 0;

  void start() override;
  void update() override;
  // Counts a tap; every fifth toggles the readout.
  void setClick();
};
