#include "frontend/canvas_options.h"

#include <algorithm>
#include <cstdio>

#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/settings_record.h"

namespace {

void show(eng::ui::Toggle* t, bool on) {
  if (t) t->setIsOnWithoutNotify(on);
}

void read(eng::ui::Toggle* t, bool& field) {
  if (t) field = t->isOn();
}

}  // namespace

void CanvasOptions::start() {
  getToggle();
}

void CanvasOptions::update() {
  const bool visible = panel && panel->activeInHierarchy();
  if (visible == onCanvas) {
    // The panel is shown or hidden by activation only.
    if (panel)
      sleepUntilActivationOf(*panel);
    else
      sleepUntil(eng::Wake::Activation);
    return;
  }
  onCanvas = visible;
  if (visible) {
    if (Balance::optOnTwoPg) Balance::optEndStrictly = true;
    if (optEndStrictly) optEndStrictly->interactable = !Balance::optOnTwoPg;
    if (optAutoHod) optAutoHod->interactable = !Balance::optOnTwoPg;
    getToggle();
  } else {
    // Hidden by any way out (back, Escape, its help): the store and the record get every
    // change at once, so a quit from wherever the player goes next loses none of them.
    leave();
  }
}

void CanvasOptions::leave() {
  // Left by a way out before the panel was hidden: the next update finds it hidden and left,
  // and writes nothing again.
  onCanvas = false;
  setToggle();
  LoadSaveLine* line = gameObject().getComponent<LoadSaveLine>();
  if (!line) line = &gameObject().addComponent<LoadSaveLine>();
  settings::saveVar(*line);
}

void CanvasOptions::getToggle() {
  show(optEndStrictly, Balance::optEndStrictly);
  show(optAutoHod, Balance::optAutoHod);
  show(optOnFullPatchHelp, Balance::optOnFullPatchHelp);
  show(optZoomAdaptive, Balance::optZoomHod);
  show(optOnMedia, Balance::optOnMedia);
  show(optOnTitres, Balance::optOnTitres);
  show(optOnMediaSound, Balance::optOnMediaSound);
  show(optOnMediaPicture, Balance::optOnMediaPicture);
  show(optOnCancelMedia, Balance::optOnCancelMedia);
  show(onSound, Balance::onSound);
  // The toggle is inverted: a stored true shows as off, and setToggle negates it again on the way
  // back.
  show(optOnEffect, !Balance::optOnEffect);
  if (pauseHelp) pauseHelp->setValueWithoutNotify(float(Balance::fullPatchPause));
  if (speedKubic) speedKubic->setValueWithoutNotify(Balance::optSpeedKubic);
  // Runs after the toggles are filled, because it reads the media toggle's state rather than the
  // store.
  setDeactivation();
  showValues();
}

void CanvasOptions::showValues() {
  char buf[32];
  if (pauseHelp && pauseHelpValue) {
    // The cast drops the fraction, as changePauseHelp does when storing, so a slider at 2.7 shows
    // and stores 2.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(pauseHelp->value()));
    pauseHelpValue->setText(buf);
  }
  if (speedKubic && speedKubicValue) {
    std::snprintf(buf, sizeof buf, "%.1f", double(speedKubic->value()));
    speedKubicValue->setText(buf);
  }
}

void CanvasOptions::setToggle() {
  read(optEndStrictly, Balance::optEndStrictly);
  read(optAutoHod, Balance::optAutoHod);
  read(optOnFullPatchHelp, Balance::optOnFullPatchHelp);
  read(optZoomAdaptive, Balance::optZoomHod);
  read(optOnMedia, Balance::optOnMedia);
  read(optOnTitres, Balance::optOnTitres);
  read(optOnMediaSound, Balance::optOnMediaSound);
  read(optOnMediaPicture, Balance::optOnMediaPicture);
  read(optOnCancelMedia, Balance::optOnCancelMedia);
  read(onSound, Balance::onSound);
  if (optOnEffect) Balance::optOnEffect = !optOnEffect->isOn();
  changePauseHelp();
  changeSpeedKubic();
  if (auto* o = eng::find("GameLogic"))
    if (auto* logic = o->getComponent<GameLogic>()) logic->setVisualEffect(Balance::optOnEffect);
}

void CanvasOptions::setDeactivation() {
  // Without a media toggle the four dependent toggles stay usable. Locking them changes only
  // whether they can be pressed; their values are kept and still stored.
  const bool media = !optOnMedia || optOnMedia->isOn();
  for (eng::ui::Toggle* t : {optOnMediaPicture, optOnMediaSound, optOnTitres, optOnCancelMedia})
    if (t) t->interactable = media;
}

void CanvasOptions::changePauseHelp() {
  if (pauseHelp) Balance::fullPatchPause = static_cast<int>(pauseHelp->value());
  showValues();
}

void CanvasOptions::changeSpeedKubic() {
  // The slider's range already keeps it above 0; a value set from code is held to it too.
  if (speedKubic) Balance::optSpeedKubic = std::max(kSpeedMin, speedKubic->value());
  showValues();
}
