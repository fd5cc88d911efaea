/*
 * Switches the menu's panels and leads out of the scene. Every panel change goes through
 * setCanvas, which hides all slots and then shows the chosen ones. The ways out first show the
 * loading panel and schedule the scene change one frame time later, and the scheduled step calls
 * Balance::SetReset before it loads the next scene. Settings are saved before a game starts and on
 * the return to the main panel.
 */
#include "frontend/main_menu.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/rule_set.h"
#include "state/scene_names.h"
#include "state/settings_record.h"

bool MainMenu::networkMenuAvailable() {
  return eng::scenes().hasScene(scene::menuBluetooth);
}

void MainMenu::fillSlots() {
  // The order must match the parameters of setCanvas, since both are paired by index. Slot 3 has
  // no panel and stays null.
  arrCanvas = {canvasLoad,       canvasMenu,       canvasPlayers, nullptr,   canvasOptions,
               canvasOptionHelp, canvasModernHelp, canvasDonate,  canvasNet, canvasNetHelp};
}

void MainMenu::start() {
  fillSlots();
  // pauseSound is still true here, so showing the loading panel plays no click.
  setLoading();
  setExitButton(false);
  // One frame later, once every panel has started: the title and the menu.
  invoke("showMenu", eng::time().deltaTime, [this] {
    if (nameTitle) nameTitle->setText(Balance::gamename);
    setCanvas(false, true, false, false, false, false, false, false, false, false);
    // Cleared only after the menu is shown; from here on each panel change clicks.
    pauseSound = false;
  });
}

void MainMenu::setCanvas(bool load, bool menu, bool players, bool slot3, bool options,
                         bool optionHelp, bool modernHelp, bool donate, bool net, bool netHelp) {
  const bool show[10] = {load,       menu,       players, slot3, options,
                         optionHelp, modernHelp, donate,  net,   netHelp};
  // All panels go off before any goes on, so two panels are never up together during a change.
  // Empty slots are skipped.
  for (auto* panel : arrCanvas)
    if (panel) panel->setActive(false);
  for (size_t i = 0; i < arrCanvas.size(); ++i)
    if (arrCanvas[i] && show[i]) arrCanvas[i]->setActive(true);
  if (!pauseSound && Balance::mySound) Balance::mySound->setClick();
}

void MainMenu::startNumPlayer() {
  setCanvas(false, false, true, false, false, false, false, false, false, false);
}

void MainMenu::startOptions() {
  setCanvas(false, false, false, false, true, false, false, false, false, false);
}

void MainMenu::startOptionsHelp() {
  setCanvas(false, false, false, false, false, true, false, false, false, false);
}

void MainMenu::startModernHelp() {
  setCanvas(false, false, false, false, false, false, true, false, false, false);
}

void MainMenu::startDonate() {
  setExitButton(false);
  setCanvas(false, false, false, false, false, false, false, true, false, false);
}

void MainMenu::startNet() {
  setCanvas(false, false, false, false, false, false, false, false, true, false);
}

void MainMenu::startNetHelp() {
  setCanvas(false, false, false, false, false, false, false, false, false, true);
}

void MainMenu::startBT() {
  // Both network entries load the same scene; this flag records which one was chosen.
  Balance::onLocalNet = false;
  setLoading();
  // The delay lets the loading panel appear before the scene change begins.
  invoke("loadBT", eng::time().deltaTime, [this] { loadBT(); });
}

void MainMenu::startLocalNet() {
  Balance::onLocalNet = true;
  setLoading();
  invoke("loadBT", eng::time().deltaTime, [this] { loadBT(); });
}

void MainMenu::loadBT() {
  Balance::SetReset();
  eng::loadScene(scene::menuBluetooth);
}

void MainMenu::startFastGame() {
  // The seats must be replaced before startGame, which saves and schedules the scene.
  state::seatPlayers({false, true});
  startGame();
}

void MainMenu::setLoading() {
  setCanvas(true, false, false, false, false, false, false, false, false, false);
}

void MainMenu::startGame() {
  setLoading();
  // Saved at once, before loadScene resets the per-game state.
  saveVar();
  invoke("loadScene", eng::time().deltaTime, [this] { loadScene(); });
}

void MainMenu::loadScene() {
  Balance::SetReset();
  eng::loadScene(scene::game);
}

void MainMenu::toGeneralCanvas() {
  // The seat panel calls this after writing its seats to Balance, so the save comes after that
  // update.
  saveVar();
  setCanvas(false, true, false, false, false, false, false, false, false, false);
  setExitButton(false);
}

void MainMenu::setExitButton(bool val) {
  if (exitButton) exitButton->setActive(val);
}

void MainMenu::exitToSelect() {
  setLoading();
  invoke("exitToSelect", eng::time().deltaTime, [this] {
    // The flag is read when the timer fires, and picks the server catalogue or the local one.
    if (Balance::onServer)
      loadSceneWWWSelect();
    else
      loadSceneSelect();
  });
}

void MainMenu::loadSceneSelect() {
  Balance::SetReset();
  eng::loadScene(scene::select);
}

void MainMenu::loadSceneWWWSelect() {
  Balance::SetReset();
  eng::loadScene(scene::selectServer);
}

void MainMenu::saveVar() {
  // With no LoadSaveLine on this object nothing is written; unlike the options panel, the menu
  // doesn't add one.
  if (auto* line = gameObject().getComponent<LoadSaveLine>()) settings::saveVar(*line);
}
