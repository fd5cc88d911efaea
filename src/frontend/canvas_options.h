// The options panel, in the menu and in the game's pause panel: a toggle per option and the
// two sliders (hint delay, die speed). It reads the store when the panel appears and writes
// it back, and the settings record, whenever the panel is left; the sliders write at once.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Toggle;
class Slider;
class Text;
}  // namespace eng::ui

class CanvasOptions : public eng::Component {
 public:
  eng::ui::Toggle* optEndStrictly = nullptr;
  eng::ui::Toggle* optAutoHod = nullptr;
  eng::ui::Toggle* optOnFullPatchHelp = nullptr;
  eng::ui::Toggle* optZoomAdaptive = nullptr;  // edits optZoomHod
  eng::ui::Toggle* optOnMedia = nullptr;
  eng::ui::Toggle* optOnTitres = nullptr;
  eng::ui::Toggle* optOnMediaSound = nullptr;
  eng::ui::Toggle* optOnMediaPicture = nullptr;
  eng::ui::Toggle* optOnCancelMedia = nullptr;
  eng::ui::Toggle* onSound = nullptr;
  eng::ui::Toggle* optOnEffect = nullptr;  // shows the negation of optOnEffect
  eng::ui::Slider* pauseHelp = nullptr;
  eng::ui::Slider* speedKubic = nullptr;
  bool onCanvas = false;
  // The panel whose visibility is watched (set in the scene); this component sits on an
  // object that stays active.
  eng::GameObject* panel = nullptr;
  // Labels showing the two sliders' values (set in the scene; may be absent).
  eng::ui::Text* pauseHelpValue = nullptr;
  eng::ui::Text* speedKubicValue = nullptr;

  // Slider ranges. The die speed is the time scale of a throw: it never reaches 0, which
  // would never end the throw.
  static constexpr float kPauseMin = 0, kPauseMax = 5;
  static constexpr float kSpeedMin = 0.5f, kSpeedMax = 4;

  void start() override;
  void update() override;
  void getToggle();
  void setToggle();
  // The store and the settings record take every change of the panel.
  void leave();
  void setDeactivation();
  void changePauseHelp();
  void changeSpeedKubic();

 private:
  void showValues();
};
