/*
 * Turns key presses into the same actions the board and its buttons offer. Each pressed key goes
 * to the quiz first, and one it doesn't take is matched to a throw, a move, a token switch or
 * pause. The board actions check the step or zoom state and personPlays themselves, so a key at
 * the wrong moment does nothing. Back actions are registered once at start on the panels of
 * CanvasGame.
 */
#include "frontend/keyboard_play.h"

#include "board/control.h"
#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/move_rules.h"
#include "engine/core/engine.h"
#include "engine/ui/back_action.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "frontend/canvas_game.h"
#include "media/canvas_quiz.h"
#include "media/canvas_quiz_pic.h"
#include "state/balance.h"

namespace {
bool shown(eng::ui::Canvas* c) {
  return c && c->shown();
}
bool active(eng::GameObject* o) {
  return o && o->activeInHierarchy();
}
// Presses a button the way a click would: nothing when it is hidden or not interactable.
bool press(eng::ui::Button* b) {
  if (!b || !b->acceptsPointer()) return false;
  b->press();
  return true;
}
}  // namespace

void KeyboardPlay::start() {
  if (!gameLogic) gameLogic = gameObject().getComponent<GameLogic>();
  if (!canvasGame)
    if (eng::GameObject* o = eng::find("CanvasGame")) canvasGame = o->getComponent<CanvasGame>();
  if (!canvasQuiz)
    if (eng::GameObject* o = eng::find("CanvasQuizTxt")) canvasQuiz = o->getComponent<CanvasQuiz>();
  if (CanvasGame* g = canvasGame) {
    // The actions hold the CanvasGame pointer itself, so that object must live as long as its
    // panels can call them.
    if (g->canvasGame) eng::ui::setBackAction(*g->canvasGame, [g] { g->setPause(); });
    if (g->canvasPause) eng::ui::setBackAction(*g->canvasPause, [g] { g->setGame(); });
    if (g->canvasHelp) eng::ui::setBackAction(*g->canvasHelp, [g] { g->setPause(); });
    if (g->canvasLegend) eng::ui::setBackAction(*g->canvasLegend, [g] { g->setPause(); });
    if (g->canvasWin) eng::ui::setBackAction(*g->canvasWin, [g] { g->setExit(); });
  }
}

bool KeyboardPlay::personPlays() const {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  // The range check comes before onAI[p] is read. A negative player number would become a huge
  // size_t and fail the same check.
  if (Balance::onPause || p >= Balance::onAI.size() || Balance::onAI[p] == 1) return false;
  if (auto* control = gameObject().getComponent<Control>(); control && control->onBlock)
    return false;
  // In a network game the seat's onPlayersBT entry must be nonzero and the game must have started.
  if (Balance::onBluetooth && (Balance::onPlayersBT[p] == 0 || !Balance::onStartGameBT))
    return false;
  return true;
}

void KeyboardPlay::update() {
  const eng::Input& in = eng::input();
  if (in.keysDown.empty()) {
    // No key went down this frame, so updates stop until there is input again.
    sleepUntil(eng::Wake::Input);
    return;
  }
  for (eng::Key k : in.keysDown) {
    // The quiz comes first because Enter has two meanings: it confirms an answer while a quiz is
    // up and moves the token otherwise.
    if (quizKey(k)) continue;
    switch (k) {
      case eng::Key::Space:
        throwDie();
        break;
      case eng::Key::Enter:
        moveToTarget();
        break;
      case eng::Key::T:
        switchToken();
        break;
      case eng::Key::P:
        togglePause();
        break;
      default:
        break;
    }
  }
}

void KeyboardPlay::throwDie() {
  // The direction class is drawn as a computer seat draws it, from the one seeded Random.
  if (gameLogic && Balance::numStep == 1 && personPlays()) gameLogic->setTochAI();
}

void KeyboardPlay::moveToTarget() {
  // A move is taken in step 2 only, after the throw of step 1, and not while optAutoHod is on or
  // the camera zooms.
  if (!gameLogic || Balance::numStep != 2 || Balance::optAutoHod || Balance::onZoom ||
      !personPlays())
    return;
  Fishka* f = Balance::currentPg ? Balance::currentPg->getComponent<Fishka>() : nullptr;
  if (!f) return;
  const int t = f->myNumber;
  // The target is the token's position plus the die. On the carousel wrapCarousel maps it;
  // elsewhere it stops at the last point: if numpointsEnd were 60, a token on 58 throwing 5 would
  // get 63, cut to 60.
  int target = Balance::currentPos[static_cast<size_t>(t)] + Balance::numKubicPoints;
  if (Balance::onCarousel[static_cast<size_t>(t)] == 1)
    target = board::wrapCarousel(t, target);
  else if (target > Balance::numpointsEnd)
    target = Balance::numpointsEnd;
  gameLogic->setPoints(target);
}

void KeyboardPlay::switchToken() {
  if (!gameLogic || Balance::onZoom || !personPlays()) return;
  // Goes through the button, so a hidden or disabled switch refuses the key as it refuses a click.
  press(gameLogic->сanvasTwoPgButton);
}

bool KeyboardPlay::quizKey(eng::Key k) {
  CanvasQuiz* q = canvasQuiz;
  if (!q) return false;
  // Slot 0 is the text question, slot 1 the picture question and slot 2 the result; with none
  // shown the key is left to the board.
  const bool text = shown(q->arrCanvas[0]);
  const bool picture = shown(q->arrCanvas[1]);
  const bool result = shown(q->arrCanvas[2]);
  if (!text && !picture && !result) return false;
  if (k == eng::Key::Enter) {
    // The result is tested first, so Enter closes it even if a question layer is still shown
    // beneath.
    if (result) return press(q->butAnswerClose);
    return press(picture ? q->butAnswerPic : q->butAnswer);
  }
  if (k < eng::Key::Digit1 || k > eng::Key::Digit9 || result) return false;
  // Turns the digit into an index from 0, so key 3 gives answer 2. This relies on the digit keys
  // being consecutive in eng::Key.
  const int answer = int(k) - int(eng::Key::Digit1);
  // Only while the confirm button works: a computer seat answers by itself.
  if (picture) {
    CanvasQuizPic* pic =
        active(q->canvasQuizPic) ? q->canvasQuizPic->getComponent<CanvasQuizPic>() : nullptr;
    // Returns true although nothing is chosen: a digit pressed during a picture question is used
    // up here.
    if (!pic || !q->butAnswerPic || !q->butAnswerPic->acceptsPointer()) return true;
    if (answer < int(pic->arrAnsw.size())) pic->selectAnswerPic(answer);
    return true;
  }
  // A digit beyond the number of answers is ignored: with four answers, key 5 gives index 4 and
  // selects nothing.
  if (q->butAnswer && q->butAnswer->acceptsPointer() && answer < int(q->arrAnsw.size()))
    q->selectAnswer(answer);
  return true;
}

void KeyboardPlay::togglePause() {
  CanvasGame* g = canvasGame;
  if (!g) return;
  // Resuming calls setGame directly, while pausing presses the real button and so obeys its state.
  if (active(g->canvasPause)) {
    g->setGame();
    return;
  }
  // Only from the running game, as its pause button.
  if (active(g->canvasGame))
    if (eng::GameObject* b = eng::find("pauseButton")) press(b->getComponent<eng::ui::Button>());
}
