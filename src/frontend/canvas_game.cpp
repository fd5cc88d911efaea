#include "frontend/canvas_game.h"

#include <string>

#include "assist/words.h"
#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

std::string highlighted(int value) {
  return "<color=#FFEA00FF>" + std::to_string(value) + "</color>";
}

}  // namespace

void CanvasGame::fillSlots() {
  arrCanvas = {canvasPause, canvasOption, canvasOptionHelp, canvasBugs, canvasWin,
               canvasHelp,  canvasLegend, canvasGame,       canvasLoad, canvaFon};
}

void CanvasGame::start() {
  if (Balance::onBluetooth && setOptions) setOptions->interactable = false;
  fillSlots();
  // The turn controller may already be showing the loading panel until the board exists; the
  // first switch leaves it up.
  const bool loading = canvasLoad && canvasLoad->activeSelf();
  // setGame hides the loading panel with the rest, which is why its state is read before this call
  // and put back after it. pauseSound is still true here, so the first switch makes no click.
  setGame();
  if (loading) canvasLoad->setActive(true);
  if (linkButton) linkButton->setActive(!Balance::linkAuthor.empty());
  pauseSound = false;
}

void CanvasGame::setCanvas(bool pause, bool option, bool optionHelp, bool bugs, bool win, bool help,
                           bool slot6, bool game, bool load, bool fon) {
  // Operations may be called before start (a game won in the first frames of a test).
  if (!arrCanvas[4] && canvasWin) fillSlots();
  const bool show[10] = {pause, option, optionHelp, bugs, win, help, slot6, game, load, fon};
  // Hiding everything first means that a panel wanted both before and after, such as the
  // background between pause and options, is switched off and on again.
  for (auto* panel : arrCanvas)
    if (panel) panel->setActive(false);
  for (size_t i = 0; i < arrCanvas.size(); ++i)
    if (arrCanvas[i] && show[i]) arrCanvas[i]->setActive(true);
  if (!pauseSound && Balance::mySound) Balance::mySound->setClick();
}

void CanvasGame::setGame() {
  setCanvas(false, false, false, false, false, false, false, true, false, false);
  Balance::onPause = false;
}

void CanvasGame::setPause() {
  setCanvas(true, false, false, false, false, false, false, false, false, true);
  Balance::onPause = true;
}

void CanvasGame::setOption() {
  setCanvas(false, true, false, false, false, false, false, false, false, true);
}

void CanvasGame::setOptionHelp() {
  setCanvas(false, false, true, false, false, false, false, false, false, true);
}

void CanvasGame::setcanvasBugs() {
  setCanvas(false, false, false, true, false, false, false, false, false, true);
}

void CanvasGame::setcanvasHelp() {
  setCanvas(false, false, false, false, false, true, false, false, false, true);
}

void CanvasGame::setcanvasLegend() {
  setCanvas(false, false, false, false, false, false, true, false, false, true);
}

void CanvasGame::setcanvasWin(int numWinPlayer) {
  winner_ = numWinPlayer;
  eng::Color colour{255, 255, 255, 255};
  if (numWinPlayer >= 0 && numWinPlayer < int(Balance::myColorFishka.size()))
    colour = Balance::myColorFishka[size_t(numWinPlayer)];
  if (fishkaWin1) fishkaWin1->color = colour;
  if (fishkaWin2) fishkaWin2->color = colour;
  if (numHod) numHod->setText(state::textOrEmpty("050_numHod") + highlighted(Balance::numHod));
  if (numPlayer)
    numPlayer->setText(state::textOrEmpty("076_numPlayer") + highlighted(Balance::numPlayers));
  if (nameGame) nameGame->setText("«" + Balance::gamename + "»");
  if (winWords) {
    winWords->setText(assist::winLine(numWinPlayer));
    // The line stays one line (a computer seat's win is long in Russian): smaller, not wrapped
    // into the label below it.
    winWords->fitOneLine(72, 44, 80);
  }
  for (eng::ui::Text* mark : winMarks) mark->setText(assist::seatMark(numWinPlayer));
  if (playAgain) {
    playAgain->gameObject().setActive(!Balance::onBluetooth);
    if (eng::ui::Text* label = eng::ui::labelOf(playAgain->gameObject()))
      label->setText(playAgainText());
  }
  setCanvas(false, false, false, false, true, false, false, false, false, true);
}

void CanvasGame::setExit() {
  // A network game goes to the menu too; leaving its scene ends it on this device.
  setCanvas(false, false, false, false, false, false, false, false, false, false);
  if (auto* o = eng::find("GameLogic"))
    if (auto* logic = o->getComponent<GameLogic>()) logic->setExit();
}

std::string CanvasGame::playAgainText() {
  return Balance::prefix == "ru" ? "Сыграть ещё раз" : "Play again";
}

void CanvasGame::setPlayAgain() {
  if (Balance::onBluetooth) return;
  setCanvas(false, false, false, false, false, false, false, false, true, false);
  // The seats, rules and options stay in the store; only the game's own state starts over.
  Balance::SetReset();
  eng::loadScene(scene::game);
}

void CanvasGame::setLinkAuthor() {
  if (Balance::linkAuthor.empty()) return;
  eng::platform().openURL(Balance::linkAuthor);
}
