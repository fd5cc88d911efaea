/*
 * Carries a token through one turn, from the chosen throw to the next seat's start or the win.
 * setMove launches a walking coroutine, posEvents runs the event of the point reached, and a jump
 * leads through zoomTo, endZoomMove, endMove and setMediaMove back to posEvents until the token
 * stays. endAllEvens and endHod then close the turn. The stages are linked by delayed calls and
 * tween completions, with moveObject naming the point currently dealt with. Balance holds the
 * shared state, indexed by token number for positions and loops but by seat for extra and missed
 * turns.
 */
#include "board/fishka.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/game_logic.h"
#include "board/move_rules.h"
#include "board/play_events.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "frontend/canvas_game.h"
#include "frontend/sound_manager.h"
#include "frontend/zoom_game.h"
#include "media/canvas_info.h"
#include "media/canvas_media.h"
#include "state/balance.h"

namespace {

// Point numbers start at 1: slot 0 is refused, and so is an empty slot. With a list of 41 entries
// the numbers 1 to 40 can pass.
bool onBoard(int n) {
  return n >= 1 && n < static_cast<int>(Balance::generalList.size()) &&
         Balance::generalList[static_cast<size_t>(n)] != nullptr;
}

// Returns null off the board; the walks and the hint use that as their stop signal.
eng::GameObject* pointObject(int n) {
  return onBoard(n) ? Balance::generalList[static_cast<size_t>(n)] : nullptr;
}

// Accepts null, so pointOf(pointObject(n)) needs a single test at the end.
PointsGame* pointOf(eng::GameObject* o) {
  return o ? o->getComponent<PointsGame>() : nullptr;
}

void addTo(int n, eng::GameObject* token) {
  if (PointsGame* p = pointOf(pointObject(n))) p->addPg(token);
}

void removeFrom(int n, eng::GameObject* token) {
  if (PointsGame* p = pointOf(pointObject(n))) p->removePg(token);
}

void sound(int n) {
  if (Balance::mySound) Balance::mySound->setSound(n);
}

// Null means that either the object or its component is absent from the scene. Callers must test
// the result.
template <class T>
T* componentOn(const char* name) {
  eng::GameObject* o = eng::find(name);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void Fishka::start() {
  gameLogic = componentOn<GameLogic>("GameLogic");
  gameGeneral = componentOn<ZoomGame>("GameGeneral");
  canvasInfo = componentOn<CanvasInfo>("CanvasInfo");
  canvasMedia = componentOn<CanvasMedia>("CanvasMedia");
}

// ---------------------------------------------------------------------------------------------
// Placement and walking

void Fishka::startObject() {
  // createFishka calls this straight after instantiating the token, so the links are looked up
  // here in case start has not run yet.
  if (!gameLogic) start();
  if (eng::GameObject* p = pointObject(Balance::currentPos[static_cast<size_t>(myNumber)]))
    eng::tween::move(gameObject(), p->transform().position(), 0.5f);
  // Same 0.5 s as the tween above, so the token is registered on its point on arrival.
  invoke("startPause", 0.5f, [this] { startPause(); });
}

void Fishka::startPause() {
  addTo(Balance::currentPos[static_cast<size_t>(myNumber)], &gameObject());
  // Divides by the board scale, so 0.5 doubles the local scale; 0 is skipped as it cannot divide.
  // GameLogic::resetFishkaScale later puts the prefab's scale back, 0.8 s after the tokens are
  // made.
  if (Balance::scaleGeneral != 0)
    transform().setLocalScale(transform().localScale() / Balance::scaleGeneral);
}

// Needs numKubicPoints already shortened to fit the board, which GameLogic::setPoints does before
// calling.
void Fishka::setMove() {
  const int numEnd = Balance::numKubicPoints;
  // The jump limit in posEvents counts per move, so each new walk starts from 0.
  jumps_ = 0;
  Balance::onFishkaMove = true;
  startRoutine(stepMove(numEnd));
  // The marks are children of the token and would travel along with it.
  clearPatch();
  // For a walk of one step or more, stepMove writes currentPos after its last wait, so this index
  // still names the point being left.
  removeFrom(Balance::currentPos[static_cast<size_t>(myNumber)], &gameObject());
}

// Each step starts a tween of timeDur but waits half of that before the next one. At 0.25 s a
// throw of 4 spends 0.5 s in the loop.
eng::Routine Fishka::stepMove(int numEnd) {
  const size_t t = static_cast<size_t>(myNumber);
  const int pos = Balance::currentPos[t];
  moveObject = pointObject(pos);
  for (int k = 1; k <= numEnd; ++k) {
    // Counted from the starting position each time, with wrapCarousel mapping the sum for a token
    // on a loop.
    eng::GameObject* next = pointObject(board::wrapCarousel(myNumber, pos + k));
    if (!next) break;  // the move rules never send a token past the board
    moveObject = next;
    eng::tween::move(gameObject(), next->transform().position(), timeDur);
    co_await eng::waitSeconds(timeDur * 0.5f);
  }
  // Taken from the point really reached, so it holds after a wrap or an early break too.
  if (PointsGame* p = pointOf(moveObject)) Balance::currentPos[t] = p->myNumber;
  tellMove(play::What::Move, pos, Balance::currentPos[t]);
  // The last tween still has half its time to run here; waiting a full timeDur lets it finish
  // before the event.
  invoke("posEvents", timeDur, [this] { posEvents(); });
}

// Walks back without any loop wrapping: from 40 with 3 steps it visits 39, 38 and 37. The caller
// limits numEnd so that the result is not below 1. The point reached then runs its own event like
// any other stop.
eng::Routine Fishka::stepMoveRevers(int numEnd) {
  const size_t t = static_cast<size_t>(myNumber);
  const int pos = Balance::currentPos[t];
  moveObject = pointObject(pos);
  for (int k = 1; k <= numEnd; ++k) {
    eng::GameObject* next = pointObject(pos - k);
    if (!next) break;
    moveObject = next;
    eng::tween::move(gameObject(), next->transform().position(), timeDur);
    co_await eng::waitSeconds(timeDur * 0.5f);
  }
  Balance::currentPos[t] = pos - numEnd;
  tellMove(play::What::Move, pos, Balance::currentPos[t]);
  invoke("posEvents", timeDur, [this] { posEvents(); });
}

// ---------------------------------------------------------------------------------------------
// Point events

void Fishka::tellMove(play::What what, int from, int to) const {
  play::tell(what, Balance::currentPlayer, 0, from, to);
}

// The two numbers serve the framing. The jump's real target is read later by endZoomMove from the
// point's myNumberTo or from numMoveToQuiz, so that value must be in place before this call.
void Fishka::zoomTo(int pointStart, int pointEnd) {
  if (gameGeneral) {
    gameGeneral->setZoom(pointStart, pointEnd, "hodMove");
    return;
  }
  // Without a camera component the jump follows as it would after an instant framing.
  Balance::onZoom = false;
  invoke("hodMove", 0.1f, [this] { endZoomMove(); });
}

void Fishka::extraThrow() {
  // Mark 1 makes startHodSet keep the same seat for the next turn, clearing the mark as it does
  // so.
  Balance::povtorEvents[static_cast<size_t>(Balance::currentPlayer)] = 1;
  play::tell(play::What::ExtraThrow, Balance::currentPlayer);
  if (canvasInfo) canvasInfo->setSymbol(1);
  sound(2);
  invoke("setMedia", 1.0f, [this] { setMedia(); });
}

void Fishka::missedTurn() {
  // Two players: a missed turn pending for either seat is cancelled by the new one.
  if (Balance::numPlayers == 2) {
    // Has to run before the new mark is set, because the loop covers the current seat as well.
    for (size_t s = 1; s <= 2; ++s)
      if (Balance::povtorEvents[s] == 2) Balance::povtorEvents[s] = 0;
  }
  // Mark 2 stays until the turn next comes round to this seat; startHodSet then clears it and
  // passes on.
  Balance::povtorEvents[static_cast<size_t>(Balance::currentPlayer)] = 2;
  play::tell(play::What::MissTurn, Balance::currentPlayer);
  sound(3);
  if (canvasInfo) canvasInfo->setSymbol(2);
  invoke("setMedia", 1.0f, [this] { setMedia(); });
}

// Decides between moving on and staying. Types 3, 4 and 7 start a jump and return without
// registering the token here; whatever reaches the switch is registered first and leads to the
// media or the quiz.
void Fishka::posEvents() {
  // endZoomMove picks its target by this flag, so a value left by an earlier quiz would send a
  // plain jump to the quiz target.
  Balance::onQuiz = false;
  PointsGame* point = pointOf(moveObject);
  if (!point) {
    setMedia();
    return;
  }
  const size_t t = static_cast<size_t>(myNumber);
  const int p = Balance::currentPlayer;
  // Jumps that lead round in a circle would never end the turn: once a move has made as many
  // jumps as the board has points, a point that would move the token on acts as a plain one.
  int type = point->myType;
  // Type 6 counts as moving on because a quiz result can start a jump. With numpoints at 40, the
  // 41st jump is refused: jumps_ is 40 and the type becomes 0, which ends in the default case.
  const bool movesOn = type == 3 || type == 4 || type == 6 || type == 7;
  if (movesOn && jumps_ >= std::max(Balance::numpoints, 1)) type = 0;

  // A jump with no target on the board, a carousel without a loop on the board and an
  // unknown type all act as a plain point, so that no board can stall the game.
  if (type == 3 && onBoard(point->myNumberTo)) {
    tellMove(play::What::Jump, Balance::currentPos[t], point->myNumberTo);
    zoomTo(Balance::currentPos[t], point->myNumberTo);
    if (canvasInfo) canvasInfo->setSymbolMove(point->myTypemove);
    // A jump takes the token off its loop; otherwise later walks would be wrapped into a loop it
    // has left.
    if (Balance::onCarousel[t] == 1) {
      Balance::onCarousel[t] = 0;
      if (Balance::mySound) Balance::mySound->setSoundDelay(2, 0.5f);
    }
    return;
  }
  if (type == 4) {
    // With two players, a return to the start also cancels the opponent's pending missed turn.
    if (Balance::numPlayers == 2) {
      if (p == 1 && Balance::povtorEvents[2] == 2) Balance::povtorEvents[2] = 0;
      if (p == 2 && Balance::povtorEvents[1] == 2) Balance::povtorEvents[1] = 0;
    }
    tellMove(play::What::BackToStart, Balance::currentPos[t], 1);
    zoomTo(Balance::currentPos[t], 1);
    sound(4);
    if (canvasInfo) canvasInfo->setSymbol(3);
    Balance::onCarousel[t] = 0;
    return;
  }
  if (type == 7 && onBoard(point->carouselPoint_1) && onBoard(point->carouselPoint_2) &&
      point->carouselPoint_1 <= point->carouselPoint_2) {
    eng::log("переход на карусель");
    Balance::onCarousel[t] = 1;
    Balance::carouselPoint_1[t] = point->carouselPoint_1;
    Balance::carouselPoint_2[t] = point->carouselPoint_2;
    // Written into the point itself because endZoomMove reads the target from there.
    point->myNumberTo = Balance::carouselPoint_1[t];
    tellMove(play::What::Carousel, Balance::currentPos[t], Balance::carouselPoint_1[t]);
    zoomTo(Balance::currentPos[t], Balance::carouselPoint_1[t]);
    if (canvasInfo) canvasInfo->setSymbolMove("7");
    return;
  }

  // Reached when the token stays, at least until a quiz answer moves it; endZoomMove takes it off
  // again in that case.
  addTo(Balance::currentPos[t], &gameObject());
  switch (type) {
    case 1:
      extraThrow();
      break;
    case 2:
      missedTurn();
      break;
    case 6:
      // Set before the question is asked, since without a quiz panel the answer comes back within
      // the call below.
      Balance::onQuiz = true;
      if (gameLogic)
        gameLogic->setQuiz(point->quiztype, point->quizresult);
      else
        posEventsQuiz(0, "0", 0);
      break;
    case 9:
      eng::log("финальная ячейка");
      // Sound for an overshoot under the strict finish rule. The step back itself waits until
      // endAllEvens, after the media.
      if (Balance::numWinDown[t] != 0 && Balance::optEndStrictly) sound(7);
      invoke("setMedia", 0.4f, [this] { setMedia(); });
      break;
    default:
      invoke("setMedia", 0.4f, [this] { setMedia(); });
      break;
  }
}

// Media for a point where the token stays; setMediaMove passes true instead for a jump. Without a
// media component the turn goes straight on.
void Fishka::setMedia() {
  if (canvasMedia)
    canvasMedia->setMedia(moveObject, this, false);
  else
    endAllEvens();
}

void Fishka::endZoomMove() {
  const size_t t = static_cast<size_t>(myNumber);
  int target =
      Balance::onQuiz ? numMoveToQuiz : (pointOf(moveObject) ? pointOf(moveObject)->myNumberTo : 0);
  // Only a return to the start can get here without a target on the board: it goes to 1.
  if (!onBoard(target)) target = 1;
  moveObjectNew = pointObject(target);
  // Counted before the landing event, so posEvents at the destination already sees this jump.
  ++jumps_;
  const float seconds = timeDur * 1.5f;

  // With two tokens per seat, a jump to point 1 takes the seat's other token back as well.
  if (target == 1 && Balance::optOnTwoPg && gameLogic) {
    eng::GameObject* other = gameLogic->getDouble();
    Fishka* f = other ? other->getComponent<Fishka>() : nullptr;
    if (f && f != this) {
      objectdoubleDeatch = other;
      eng::tween::move(*other, moveObjectNew->transform().position(), seconds).onComplete([this] {
        endDowbleDeatch();
      });
      const size_t o = static_cast<size_t>(f->myNumber);
      // Uses the other token's old position, so it must precede the write of 1 below. The token
      // joins point 1 when its tween completes.
      removeFrom(Balance::currentPos[o], other);
      Balance::currentPos[o] = 1;
      // Back on the start it no longer rides the loop it may have been on: its moves from
      // point 1 would otherwise be wrapped into that loop or refused outside it.
      Balance::onCarousel[o] = 0;
    }
  }
  eng::tween::move(gameObject(), moveObjectNew->transform().position(), seconds).onComplete([this] {
    endMove();
  });
  sound(6);
  // Must come before currentPos changes. It matters after a quiz, where posEvents had already
  // registered the token on the point it now leaves.
  removeFrom(Balance::currentPos[t], &gameObject());
  Balance::currentPos[t] = target;
}

// currentPos was set to the target when the jump began, so this registers the token at its
// destination.
void Fishka::endMove() {
  addTo(Balance::currentPos[static_cast<size_t>(myNumber)], &gameObject());
  invoke("setMediaMove", 0.35f, [this] { setMediaMove(); });
}

void Fishka::endDowbleDeatch() {
  // The fixed 1 is right because the other token is sent along only when the target is point 1.
  if (objectdoubleDeatch) addTo(1, objectdoubleDeatch);
}

void Fishka::setMediaMove() {
  // The media of the point the jump started from; the events that follow are those of the
  // destination, which endMoveEvens runs through a delayed call.
  eng::GameObject* from = moveObject;
  if (canvasMedia) canvasMedia->setMedia(from, this, true);
  // posEvents reads its event from moveObject, so this must be done before endMoveEvens takes
  // effect.
  moveObject = moveObjectNew;
  if (!canvasMedia) endMoveEvens();
}

void Fishka::endMoveEvens() {
  invoke("posEvents", 0, [this] { posEvents(); });
}

// With the finish at 40, a token on 38 and a throw of 5, setPoints leaves a walk of 2 and a
// surplus of 3. Under the strict rule the token reaches 40 and then walks back to 37.
void Fishka::endAllEvens() {
  const size_t t = static_cast<size_t>(myNumber);
  if (Balance::optEndStrictly && Balance::numWinDown[t] != 0) {
    // The step back never goes below the start point, however short the board.
    const int back = std::min(Balance::numWinDown[t], Balance::currentPos[t] - 1);
    startRoutine(stepMoveRevers(std::max(back, 0)));
    // Cleared so that when the backward walk ends and its event leads here again, the turn can
    // close.
    Balance::numWinDown[t] = 0;
    removeFrom(Balance::currentPos[t], &gameObject());
    return;
  }
  if (gameGeneral) gameGeneral->resetZoom();
  invoke("endHod", eng::time().deltaTime, [this] { endHod(); });
}

// The token wins by standing on numpointsEnd after all events. A win does not call startHod, so
// the chain of turns stops here.
void Fishka::endHod() {
  const size_t t = static_cast<size_t>(myNumber);
  ++Balance::numHod;
  eng::log("конец хода " + std::to_string(Balance::numHod));
  Balance::onFishkaMove = false;
  if (Balance::currentPos[t] != Balance::numpointsEnd) {
    if (gameLogic) {
      // Reported before startHod, which may move currentPlayer on to the next seat.
      gameLogic->reportTurn(myNumber, false);
      gameLogic->startHod();
    }
    return;
  }
  auto hideSend = [] {
    if (eng::GameObject* b = eng::find("SendGPButton")) b->setActive(false);
  };
  // The button survives only with onGoogle set, no Bluetooth game and a non-empty leaderboard
  // value.
  if (!Balance::onGoogle || Balance::onBluetooth || Balance::liderboard.empty()) hideSend();
  if (Balance::onAI[static_cast<size_t>(Balance::currentPlayer)] == 1) {
    sound(9);
    hideSend();
  } else {
    sound(8);
  }
  eng::log("EndGame Win " + std::to_string(Balance::currentPlayer));
  play::tell(play::What::Win, Balance::currentPlayer);
  if (gameLogic) gameLogic->reportTurn(myNumber, true);
  if (CanvasGame* panel = componentOn<CanvasGame>("CanvasGame"))
    panel->setcanvasWin(Balance::currentPlayer);
}

void Fishka::posEventsQuiz(int myType, const std::string& myTypemove, int numMoveTo) {
  const size_t t = static_cast<size_t>(myNumber);
  // Stored first, as endZoomMove takes its target from here while onQuiz is set.
  numMoveToQuiz = numMoveTo;
  switch (myType) {
    case 1:
      extraThrow();
      return;
    case 2:
      missedTurn();
      return;
    case 3:
      if (onBoard(numMoveTo)) {
        // A result that moves the token takes it off a carousel loop, like a jump or a
        // return to the start from a point.
        Balance::onCarousel[t] = 0;
        tellMove(play::What::Jump, Balance::currentPos[t], numMoveTo);
        zoomTo(Balance::currentPos[t], numMoveTo);
        if (canvasInfo) canvasInfo->setSymbolMove(myTypemove);
        return;
      }
      break;
    case 4:
      // A target off the board becomes the start point, so this result moves the token in any
      // case.
      if (!onBoard(numMoveTo)) numMoveToQuiz = 1;
      Balance::onCarousel[t] = 0;
      tellMove(play::What::BackToStart, Balance::currentPos[t], numMoveToQuiz);
      zoomTo(Balance::currentPos[t], numMoveToQuiz);
      sound(4);
      if (canvasInfo) canvasInfo->setSymbol(3);
      return;
    default:
      break;
  }
  // Result 0, and any result that cannot move the token: the point's media, then the turn
  // goes on.
  invoke("setMedia", 0.4f, [this] { setMedia(); });
}

// ---------------------------------------------------------------------------------------------
// Path hint

void Fishka::setPatch() {
  // Nothing to do if the hint already shows, or if the move has been chosen (numStep 3).
  if (onPatch || Balance::numStep == 3) return;
  // Must precede the routine: it resets stopFlash, which clearPatch leaves true and which would
  // end flashPatch at once.
  setNumPatch(1);
  flashRoutine_ = startRoutine(flashPatch());
  onPatch = true;
}

// On a loop from 10 to 15, the number after 15 is 10; elsewhere it is n + 1.
int Fishka::nextPointNumber(int n) const {
  const size_t t = static_cast<size_t>(myNumber);
  int next = n + 1;
  if (Balance::onCarousel[t] == 1 && next > Balance::carouselPoint_2[t])
    next = Balance::carouselPoint_1[t];
  return next;
}

// Builds hidden marks for numPach steps ahead, replacing the list without destroying old marks;
// callers do that first.
void Fishka::setNumPatch(int numPach) {
  poinsArray.clear();
  stopFlash = false;
  const size_t t = static_cast<size_t>(myNumber);
  eng::GameObject* s = &gameObject();
  eng::GameObject* e = pointObject(nextPointNumber(Balance::currentPos[t]));
  if (numPach <= 0) return;
  const auto* sprite = gameObject().getComponent<eng::SpriteRenderer>();
  const int order = sprite ? sprite->sortingOrder : 0;
  const eng::Color color = Balance::myColorFishka[static_cast<size_t>(Balance::currentPlayer)];
  const float ownTurn = transform().localEulerAngles().z;
  for (int seg = 0; seg < numPach && e; ++seg) {
    const float local =
        eng::distance(e->transform().localPosition(), s->transform().localPosition());
    // More marks for longer gaps: a local distance of 1.0 gives 3, two trail marks and an arrow.
    const int m = local <= 0.8f ? 2 : local <= 1.1f ? 3 : local <= 1.8f ? 4 : 5;
    const eng::Vec3 from = s->transform().position();
    const eng::Vec3 to = e->transform().position();
    const float d = eng::distance(from, to);
    // Two points at the same place would divide by zero; a zero direction stacks the marks there
    // instead.
    const eng::Vec3 u = d <= 0.00001f ? eng::Vec3{} : (to - from) / d;
    const float spacing = d / static_cast<float>(m);
    // Radians to degrees, less a quarter turn: a segment straight up gives 0, one to the right
    // gives -90.
    const float angle = std::atan2(u.y, u.x) * 57.29578f - 90.0f;
    for (int j = 1; j <= m; ++j) {
      const eng::Template& tpl = j == m ? arrowPrefab : pointPrefab;
      if (!tpl) continue;
      eng::GameObject& mark = eng::instantiate(tpl, &gameObject());
      if (auto* r = mark.getComponent<eng::SpriteRenderer>()) {
        r->sortingOrder = order;
        r->color = color;
      }
      // Evenly spaced from the segment's start; the last mark, j equal to m, lands on the next
      // point.
      mark.transform().setPosition(from + u * (spacing * static_cast<float>(j)));
      // Marks are children of the token, which is turned at random: undo its turn so that
      // every mark points along the path.
      eng::Vec3 e3 = mark.transform().localEulerAngles();
      e3.z += angle - ownTurn;
      mark.transform().setLocalEulerAngles(e3);
      mark.setActive(false);
      poinsArray.push_back(&mark);
    }
    s = e;
    PointsGame* sp = pointOf(s);
    e = sp ? pointObject(nextPointNumber(sp->myNumber)) : nullptr;
  }
}

// Shows the marks one by one, then hides them in the same order, over and over. A pass lasts about
// 0.5 s whatever the number of marks.
eng::Routine Fishka::flashPatch() {
  size_t i = 0;
  int passes = 0;
  bool grown = false, visible = true;
  for (;;) {
    if (stopFlash) co_return;
    // Waits here, as indexing an empty list would fail and looping without a wait would never
    // yield.
    if (poinsArray.empty()) {
      co_await eng::waitSeconds(0.5f);
      continue;
    }
    poinsArray[i]->setActive(visible);
    ++i;
    if (i >= poinsArray.size()) {
      visible = !visible;
      i = 0;
      ++passes;
    }
    // Grows the hint once to the full throw, at the end of a hiding pass. With fullPatchPause at 5
    // this happens after pass 6. The old marks are destroyed first because setNumPatch drops their
    // pointers.
    if (visible && passes > Balance::fullPatchPause && i == 0 && !grown &&
        Balance::optOnFullPatchHelp) {
      for (eng::GameObject* mark : poinsArray) eng::destroy(*mark);
      setNumPatch(Balance::numKubicPoints);
      grown = true;
    }
    co_await eng::waitSeconds(0.5f / static_cast<float>(std::max<size_t>(poinsArray.size(), 1)));
  }
}

// Ends the hint for good: the routine is stopped as well, since it would otherwise go on using the
// list. Harmless when no hint is shown.
void Fishka::clearPatch() {
  stopFlash = true;
  for (eng::GameObject* mark : poinsArray) eng::destroy(*mark);
  poinsArray.clear();
  if (flashRoutine_) stopRoutine(flashRoutine_);
  flashRoutine_ = {};
  onPatch = false;
}
