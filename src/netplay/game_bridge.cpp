/*
 * Connects network messages to the running game in both directions. Remote events enter through
 * apply(), which answers Wait when the game has not reached the step, Refused when the event does
 * not fit and Applied when it was carried out. Local events leave through the outbox, stamped with
 * the current turn number. attach() must find the game logic and startGame() must run before
 * apply() accepts anything. Turns then alternate between turnBoundary(), which counts up and
 * notifies, and go(), which releases the next turn.
 */
#include "netplay/game_bridge.h"

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/my_ai.h"
#include "board/my_kubic.h"
#include "board/set_resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "media/canvas_quiz.h"
#include "state/balance.h"

namespace netplay {

namespace {

template <class T>
T* componentOn(const char* name) {
  eng::GameObject* o = eng::find(name);
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

GameBridge::GameBridge() {
  // The bridge built last becomes the current one; the destructor clears the pointer only while it
  // still refers to this bridge, so a newer one stays registered.
  NetLink::current = this;
}

GameBridge::~GameBridge() {
  if (NetLink::current == this) NetLink::current = nullptr;
}

bool GameBridge::attach() {
  GameLogic* logic = componentOn<GameLogic>("GameLogic");
  if (!logic) {
    logic_ = nullptr;
    return false;
  }
  // A different GameLogic object means another game scene, so the cached pointers and seat marks
  // are renewed; with the same object nothing is touched.
  if (logic != logic_) {
    logic_ = logic;
    kubic_ = logic->myKubic;
    quiz_ = componentOn<CanvasQuiz>("CanvasQuizTxt");
    // The per-game reset of the store has run by now: the seats of this device are marked
    // again for this game.
    Balance::onBluetooth = true;
    // Five entries let seats 1 to 4 serve as indexes directly; entry 0 stays 0.
    Balance::onPlayersBT = std::vector<int>(5, 0);
    for (int s : localSeats)
      if (s >= 1 && s <= 4) Balance::onPlayersBT[static_cast<size_t>(s)] = 1;
  }
  return true;
}

bool GameBridge::boardBuilt() const {
  if (!logic_) return false;
  auto* board = logic_->gameObject().getComponent<SetResources>();
  return board && board->onLoadData;
}

void GameBridge::startGame() {
  if (started_ || !logic_) return;
  started_ = true;
  Balance::onStartGameBT = true;
  logic_->onSetDataBT();
}

GameBridge::Result GameBridge::checkTurn(std::uint32_t turn, int seat, std::string& why) const {
  // The turn number is compared first, so an event of another turn is refused at once, while an
  // event of the right turn waits until the turn is open.
  if (turn != turn_) {
    why = "it belongs to turn " + std::to_string(turn) + ", the game is at turn " +
          std::to_string(turn_);
    return Result::Refused;
  }
  if (!turnOpen()) return Result::Wait;
  if (seat != Balance::currentPlayer) {
    why = "seat " + std::to_string(seat) + " is not on turn (seat " +
          std::to_string(Balance::currentPlayer) + " is)";
    return Result::Refused;
  }
  if (!NetLink::remoteSeat(seat)) {
    why = "seat " + std::to_string(seat) + " is played on this device";
    return Result::Refused;
  }
  return Result::Applied;
}

GameBridge::Result GameBridge::apply(const Message& m, std::string& why) {
  if (!logic_ || !started_) return Result::Wait;
  if (const auto* t = std::get_if<Throw>(&m)) {
    if (Result r = checkTurn(t->turn, t->seat, why); r != Result::Applied) return r;
    if (!kubic_) return Result::Wait;
    if (!kubic_->readyForThrow()) {
      // Not ready has two meanings: without onMove the die may still become ready, so the event
      // waits; with onMove the throw is a repeat and is refused.
      if (!kubic_->onMove) return Result::Wait;
      why = "the die has been thrown in this turn";
      return Result::Refused;
    }
    kubic_->setTochBT(t->value, t->dclass, t->variant);
    return Result::Applied;
  }
  if (const auto* mv = std::get_if<Move>(&m)) {
    if (Result r = checkTurn(mv->turn, mv->seat, why); r != Result::Applied) return r;
    if (Balance::numStep == 3) {
      why = "the token is already moving";
      return Result::Refused;
    }
    // Step 2 alone is not enough: moveAwaited_ is cleared once a move or switch is taken, so a
    // further event waits for a new offer.
    if (Balance::numStep != 2 || Balance::onZoom || !moveAwaited_) return Result::Wait;
    const size_t p = static_cast<size_t>(mv->seat);
    // Token numbers above 4 mean the second token; the index into the chosen array is the seat,
    // not the token number.
    const bool second = mv->token > 4;
    const auto& tokens = second ? logic_->arrFishkaTwo : logic_->arrFishka;
    if (p >= tokens.size() || !tokens[p]) {
      why = "token " + std::to_string(mv->token) + " is not in this game";
      return Result::Refused;
    }
    if (mv->point > Balance::numpointsEnd) {
      why = "point " + std::to_string(mv->point) + " is outside the board of " +
            std::to_string(Balance::numpointsEnd) + " points";
      return Result::Refused;
    }
    // The token is made current before the call and the old one is put back on refusal. Acceptance
    // is read from numStep, which is 3 once the move has begun.
    eng::GameObject* before = Balance::currentPg;
    Balance::currentPg = tokens[p];
    logic_->setPointsBT(mv->point);
    if (Balance::numStep != 3) {
      Balance::currentPg = before;
      why = "the move rules refuse point " + std::to_string(mv->point);
      return Result::Refused;
    }
    moveAwaited_ = false;
    return Result::Applied;
  }
  if (const auto* sw = std::get_if<Switch>(&m)) {
    if (Result r = checkTurn(sw->turn, sw->seat, why); r != Result::Applied) return r;
    if (!Balance::optOnTwoPg) {
      why = "a seat has one token in this game";
      return Result::Refused;
    }
    if (Balance::numStep == 3) {
      why = "the token is already moving";
      return Result::Refused;
    }
    if (Balance::numStep != 2 || Balance::onZoom || !moveAwaited_) return Result::Wait;
    moveAwaited_ = false;  // the switch frames the other token and offers the move again
    logic_->changeFishkaBT();
    return Result::Applied;
  }
  if (const auto* q = std::get_if<Question>(&m)) {
    if (Result r = checkTurn(q->turn, q->seat, why); r != Result::Applied) return r;
    if (!quiz_ || !quiz_->awaitingQuestionBT()) return Result::Wait;
    // Question numbers count from 0, so with 10 questions the highest accepted number is 9.
    if (q->question >= static_cast<int>(Balance::quizList.size())) {
      why = "question " + std::to_string(q->question) + " is not one of the " +
            std::to_string(Balance::quizList.size());
      return Result::Refused;
    }
    quiz_->startQuizBT(q->question);
    return Result::Applied;
  }
  if (const auto* a = std::get_if<Answer>(&m)) {
    if (Result r = checkTurn(a->turn, a->seat, why); r != Result::Applied) return r;
    if (!quiz_ || !quiz_->awaitingAnswerBT()) return Result::Wait;
    if (!quiz_->setAnswerBT(a->answer)) {
      why = "answer " + std::to_string(a->answer) + " is not one of the question's";
      return Result::Refused;
    }
    return Result::Applied;
  }
  why = std::string("a ") + messageName(m) + " is no event of a turn";
  return Result::Refused;
}

void GameBridge::go(std::uint32_t turn) {
  if (!canGo(turn)) return;
  // Set before the pause is lifted, so that events of the resumed turn are stamped with the new
  // number.
  turn_ = turn;
  Balance::pauseHod = false;
}

void GameBridge::seatLeft(int seat, bool hostTakesOver) {
  if (seat < 1 || seat > 4) return;
  const size_t s = static_cast<size_t>(seat);
  Balance::onAI[s] = 1;
  if (logic_) logic_->disableFishka(seat);
  if (!hostTakesOver) return;
  Balance::onPlayersBT[s] = 1;
  localSeats.push_back(seat);
  if (!logic_ || !started_ || !turnOpen() || seat != Balance::currentPlayer) return;
  // The computer goes on from where the turn stands; later steps of the turn find the seat
  // played here by themselves.
  if (kubic_ && kubic_->readyForThrow()) {
    if (logic_->myAI) logic_->myAI->startHod();
  } else if (Balance::numStep == 2 && moveAwaited_ && !Balance::onZoom) {
    moveAwaited_ = false;
    if (logic_->myAI) logic_->myAI->selectHod();
  } else if (quiz_) {
    quiz_->takeOverBT();
  }
}

bool GameBridge::waitingForPeer() const {
  if (!logic_) return true;
  if (!started_) return boardBuilt();
  if (winner_) return true;
  // The turn has ended here but go() has not released the next one: with boundary_ at 5 and turn_
  // at 4 the game waits.
  if (boundary_ > turn_) return true;
  // A closed turn or a seat played on this device waits for no peer; for a remote seat, the checks
  // below name the steps at which apply() can take an event.
  if (!turnOpen() || !NetLink::remoteSeat(Balance::currentPlayer)) return false;
  if (kubic_ && kubic_->readyForThrow()) return true;
  if (Balance::numStep == 2 && moveAwaited_ && !Balance::onZoom) return true;
  return quiz_ && (quiz_->awaitingQuestionBT() || quiz_->awaitingAnswerBT());
}

void GameBridge::send(const Message& m) {
  if (outbox) outbox(m);
}

void GameBridge::throwMade(int seat, int value, int dclass, int variant) {
  send(Throw{turn_, static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(value),
             static_cast<std::uint8_t>(dclass), static_cast<std::uint8_t>(variant)});
}

void GameBridge::moveChosen(int seat, int token, int point) {
  // Past the final point every target means the final point: send it as that, so that a
  // target beyond the board can be refused on arrival.
  if (point > Balance::numpointsEnd) point = Balance::numpointsEnd;
  send(Move{turn_, static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(token),
            static_cast<std::uint16_t>(point)});
}

void GameBridge::tokenSwitched(int seat) {
  send(Switch{turn_, static_cast<std::uint8_t>(seat)});
}

void GameBridge::questionChosen(int seat, int question) {
  send(Question{turn_, static_cast<std::uint8_t>(seat), static_cast<std::int16_t>(question)});
}

void GameBridge::answerGiven(int seat, int answer) {
  send(Answer{turn_, static_cast<std::uint8_t>(seat), static_cast<std::uint8_t>(answer)});
}

void GameBridge::turnStarted() {
  // Records which turn was opened and drops any move offer left from the turn before, so that it
  // cannot admit an early move.
  opened_ = true;
  openedTurn_ = turn_;
  moveAwaited_ = false;
}

void GameBridge::moveAwaited() {
  moveAwaited_ = true;
}

void GameBridge::turnBoundary() {
  opened_ = false;
  moveAwaited_ = false;
  ++boundary_;
  // Called last, because the client drains its queue inside this callback and must find the turn
  // already closed and counted.
  if (onBoundary) onBoundary(boundary_);
}

void GameBridge::gameWon(int seat) {
  // Once this holds a seat number, waitingForPeer() reports true for a started game, whatever the
  // state of the turn.
  winner_ = seat;
  if (onWon) onWon(seat);
}

}  // namespace netplay
