/*
 * Moves the catalogue scene from panel to panel: each action shows one panel through setCanvas()
 * and, where work follows, starts the loader or a delayed scene change. Loaders answer through the
 * onLoadXML and endLoadGame pairs of success and failure calls. pauseSound holds back the click
 * while the scene opens by itself, and catalogueFailed_ makes a catalogue failure outlast start()
 * and the quit confirmation.
 */
#include "catalog/select_logic.h"

#include "catalog/info_games.h"
#include "catalog/select_games.h"
#include "content/load_game_xml.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"
#include "state/settings_record.h"
#include "state/text.h"

void SelectLogic::fillSlots() {
  arrCanvas = {canvasLoad, canvasGeneralMenu, canvasExit, selectGames,       nullptr,
               infoGames,  canvasAbout,       canvasNews, canvasServerAbout, canvasLanguage};
}

void SelectLogic::start() {
  pauseSound = true;
  fillSlots();
  if (serverButton) serverButton->interactable = eng::scenes().hasScene(scene::selectServer);
  // The catalogue reader may have started first and failed already.
  if (!catalogueFailed_) setCanvas(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

LoadGameXML* SelectLogic::loader() const {
  return gameObject().getComponent<LoadGameXML>();
}
LoadSaveLine* SelectLogic::saveLine() const {
  return gameObject().getComponent<LoadSaveLine>();
}

void SelectLogic::setCanvas(int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8,
                            int s9, int /*s10: no such slot*/) {
  const int flags[10] = {s0, s1, s2, s3, s4, s5, s6, s7, s8, s9};
  // Everything is hidden before anything is shown, so no panel stays open from the last call. The
  // null check also covers the slot that fillSlots() leaves empty.
  for (eng::GameObject* c : arrCanvas)
    if (c) c->setActive(false);
  // The failure panel is no slot of arrCanvas, so it is hidden by hand; showFailure() therefore
  // turns it on only after its own call of setCanvas().
  if (canvasFail) canvasFail->setActive(false);
  for (int i = 0; i < 10; ++i)
    if (flags[i] == 1 && arrCanvas[size_t(i)]) arrCanvas[size_t(i)]->setActive(true);
  if (!pauseSound && Balance::mySound) Balance::mySound->setClick();
}

// Builds the list at once but leaves the current panel up for another half second, until
// startPause() opens the main menu.
void SelectLogic::onLoadXML() {
  if (selectGames)
    if (auto* list = selectGames->getComponent<SelectGames>()) list->setStartGamesList();
  invoke("startPause", 0.5f, [this] { startPause(); });
}

void SelectLogic::onLoadXMLFail(const std::string& textKey) {
  showFailure(textKey, false);
}

void SelectLogic::showFailure(const std::string& textKey, bool canGoBack) {
  // Only a failure without a way back is remembered. cancelQuit() passes failKey_ itself as
  // textKey; assigning the string to itself leaves it as it was.
  if (!canGoBack) {
    catalogueFailed_ = true;
    failKey_ = textKey;
  }
  // A failure can arrive before start() has filled the slots, and setCanvas() would then hide
  // nothing.
  if (arrCanvas[0] == nullptr) fillSlots();
  setCanvas(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  pauseSound = false;
  if (failText) failText->setText(state::text(textKey));
  if (failBack) failBack->gameObject().setActive(canGoBack);
  if (failQuit) failQuit->gameObject().setActive(!canGoBack);
  if (canvasFail) canvasFail->setActive(true);
}

void SelectLogic::startPause() {
  if (langinfo) langinfo->setText(Balance::prefix == "ru" ? "RUS" : "ENG");
  // The panel changes while pauseSound is still true, so the menu that opens by itself makes no
  // click; the player's later choices do.
  setCanvas(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  pauseSound = false;
}

void SelectLogic::onSelectGames() {
  setCanvas(0, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  Balance::onServer = false;
}

void SelectLogic::onInfoGames(int i, int j) {
  setCanvas(0, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  if (infoGames)
    if (auto* info = infoGames->getComponent<InfoGames>()) info->setInfoGames(i, j);
}

void SelectLogic::returnInfogames() {
  if (!onServer)
    onSelectGames();
  else
    setCanvas(0, 0, 0, 0, 1, 0, 0, 0, 0, 0);
}

// Returns with the loading panel up. The way on is endLoadGame(), which leads to the menu scene,
// or failLoadGame(), which shows the message with the back button.
void SelectLogic::onStartLoadGame(const std::string& id) {
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  if (LoadGameXML* l = loader()) l->loadXMLResources(id);
  Balance::gameID = id;
}

void SelectLogic::endLoadGame() {
  // The change waits for about one frame's time, some 0.017 s at 60 frames a second, instead of
  // happening inside the loader's call.
  invoke("loadScene", eng::time().deltaTime, [this] { loadScene(); });
}

void SelectLogic::failLoadGame(const std::string& textKey) {
  showFailure(textKey, true);
}

void SelectLogic::loadScene() {
  eng::loadScene(scene::menu);
}

void SelectLogic::onSelectServer() {
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  invoke("loadSceneServer", eng::time().deltaTime, [this] { loadSceneServer(); });
}

void SelectLogic::loadSceneServer() {
  Balance::onServer = true;
  // With onServerList false, SelectServerLogic::startPause() downloads the server list instead of
  // using a held one; the two lists are emptied so that nothing from an earlier visit is left in
  // them.
  Balance::onServerList = false;
  Balance::blokSelectWWW.clear();
  Balance::blokServerWWW.clear();
  eng::loadScene(scene::selectServer);
}

void SelectLogic::onGeneralMenu() {
  onServer = false;
  setCanvas(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
}

void SelectLogic::cancelQuit() {
  if (catalogueFailed_)
    showFailure(failKey_, false);
  else
    onGeneralMenu();
}

void SelectLogic::canvasQuit() {
  setCanvas(0, 0, 1, 0, 0, 0, 0, 0, 0, 0);
}

void SelectLogic::setQuit() {
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  invoke("quitAction", eng::time().deltaTime, [this] { quitAction(); });
}

void SelectLogic::quitAction() {
  eng::platform().quit();
}

void SelectLogic::setCanvasAbout() {
  setCanvas(0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
}
void SelectLogic::setCanvasNews() {
  setCanvas(0, 0, 0, 0, 0, 0, 0, 1, 0, 0);
}
void SelectLogic::setCanvasServerAbout() {
  setCanvas(0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
}
void SelectLogic::setCanvasLanguage() {
  setCanvas(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}

void SelectLogic::setLanguage(int lng) {
  if (lng == 1 || lng == 2) {
    Balance::setLanguage(lng == 1 ? "ru" : "en");
    settings::playerChoseLanguage();
    setCanvas(1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The held catalogue is in the old language, so it is dropped before the scene is loaded
    // again.
    Balance::onSelectXML = false;
    Balance::blokSelect.clear();
    invoke("reloadScene", eng::time().deltaTime, [this] { reloadScene(); });
  }
  // Runs for any `lng`, even one that changes nothing. The reload above is only scheduled, so the
  // settings are saved while this scene and its components still exist.
  if (LoadSaveLine* line = saveLine()) settings::saveVar(*line);
}

void SelectLogic::reloadScene() {
  eng::loadScene(scene::select);
}

void SelectLogic::onSelectServerEndLoadFail() {
  setCanvas(0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  eng::log("ошибка соединения");
}
