// The start-up scene's component: shows the version, sets the frame rate, reads the settings
// file after a short pause and then opens the catalogue.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}
class LoadSaveLine;

class Loading : public eng::Component {
 public:
  eng::ui::Text* version = nullptr;
  eng::ui::Text* loadText = nullptr;
  LoadSaveLine* loadSave = nullptr;
  std::vector<std::string> stringData;

  void start() override;
  // Reads and applies the settings file (0.8 s after start).
  void loadVars();
  // Leaves for the catalogue (0.5 s after the settings are read).
  void endLoad();

  // Frames per second for a screen refresh rate; 0 (not reported) gives `framrate`.
  static int frameRateFor(int refreshRate);
};
