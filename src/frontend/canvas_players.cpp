/*
 * Keeps the four seat buttons and the seats stored in Balance in step. Half a second after start,
 * startPause puts the stored types on the buttons; changeType then takes each new type into
 * currentButton and recounts. Both ways out write the count and the types back to Balance before
 * MainMenu takes over.
 */
#include "frontend/canvas_players.h"

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "frontend/main_menu.h"
#include "frontend/player_button.h"
#include "state/balance.h"
#include "state/text.h"

void CanvasPlayers::prepare() {
  if (!mainMenu)
    if (auto* o = eng::find("MainMenu")) mainMenu = o->getComponent<MainMenu>();
  // Points at the store's own vector, so a write through onAI changes Balance directly.
  onAI = &Balance::onAI;
  numPlayers = Balance::numPlayers;
  // Slot 0 stays empty so that a seat number from 1 to 4 is its own index.
  myBut = {nullptr, player1, player2, player3, player4};
  if (currentButton.size() != 5) currentButton.assign(5, 0);
}

void CanvasPlayers::start() {
  prepare();
  invoke("startPause", 0.5f, [this] { startPause(); });
}

void CanvasPlayers::startPause() {
  // A way out may call this before the timer fires; the pending call is dropped so it can't set
  // the buttons twice.
  cancelInvoke("startPause");
  shown_ = true;
  for (int seat = 1; seat <= 4; ++seat) {
    PlayerButton* b = myBut[size_t(seat)];
    if (!b) continue;
    const int stored = seat < int(Balance::onAI.size()) ? Balance::onAI[size_t(seat)] : 0;
    // Seats past the stored count show as off whatever onAI holds: with numPlayers 2, seats 3 and
    // 4 get kOff.
    b->setType(seat > Balance::numPlayers ? PlayerButton::kOff : stored);
  }
  сheckNumPlayers();
  changeBalanceVars();
}

void CanvasPlayers::changeType(int myNumber, int myType) {
  if (currentButton.size() != 5) currentButton.assign(5, 0);
  if (myNumber < 1 || myNumber > 4) return;
  currentButton[size_t(myNumber)] = myType;
  // Without this, on, on, off, on would count three players, and a turn order of seats 1 to 3
  // would include the empty seat 3 and miss seat 4.
  if (currentButton[3] == PlayerButton::kOff && currentButton[4] != PlayerButton::kOff && myBut[4])
    myBut[4]->setType(PlayerButton::kOff);
  сheckNumPlayers();
}

void CanvasPlayers::сheckNumPlayers() {
  if (currentButton.size() != 5) currentButton.assign(5, 0);
  numPlayers = 0;
  for (int seat = 1; seat <= 4; ++seat)
    if (currentButton[size_t(seat)] != PlayerButton::kOff) ++numPlayers;
  if (numPlayersText) {
    numPlayersText->setText(state::textOrEmpty("025_NumPlayers") + std::to_string(numPlayers));
  }
}

void CanvasPlayers::changeBalanceVars() {
  if (!onAI) prepare();
  Balance::numPlayers = numPlayers;
  std::vector<int>& seats = *onAI;
  if (seats.size() < 5) seats.resize(5, 0);
  for (int seat = 1; seat <= 4; ++seat) {
    const int type = currentButton[size_t(seat)];
    // A seat that is off keeps its old entry in the store; numPlayers alone excludes it from play.
    if (type == PlayerButton::kPerson || type == PlayerButton::kComputer)
      seats[size_t(seat)] = type == PlayerButton::kComputer ? 1 : 0;
  }
}

void CanvasPlayers::setExit() {
  // Leaving before the stored seats were shown would store the blank panel (four people).
  if (!shown_) startPause();
  сheckNumPlayers();
  changeBalanceVars();
  if (mainMenu) mainMenu->toGeneralCanvas();
}

void CanvasPlayers::setStartGame() {
  if (!shown_) startPause();
  сheckNumPlayers();
  changeBalanceVars();
  if (mainMenu) mainMenu->startGame();
}
