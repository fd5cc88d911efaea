#include "board/my_ai.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "board/fishka.h"
#include "board/game_logic.h"
#include "board/move_rules.h"
#include "board/points_game.h"
#include "board/turn_script.h"
#include "engine/core/engine.h"
#include "state/balance.h"

namespace {

int currentTokenNumber() {
  if (!Balance::currentPg) return Balance::currentPlayer;
  if (auto* f = Balance::currentPg->getComponent<Fishka>()) return f->myNumber;
  return Balance::currentPlayer;
}

PointsGame* pointAt(int number) {
  eng::GameObject* o = board::pointObject(number);
  return o ? o->getComponent<PointsGame>() : nullptr;
}

// Size of a jump: 1 for "0" or nothing, otherwise the number after the move symbol ("a6" is 6).
int jumpSize(const std::string& typemove) {
  if (typemove.empty() || typemove == "0") return 1;
  int n = 1;
  const char* first = typemove.data() + 1;
  const char* last = typemove.data() + typemove.size();
  if (first >= last || std::from_chars(first, last, n).ec != std::errc{}) return 1;
  return n;
}

}  // namespace

void MyAI::start() {
  if (!gameLogic) gameLogic = gameObject().getComponent<GameLogic>();
}

void MyAI::startHod() {
  invoke("startAI", 0.5f, [this] { startAI(); });
}

void MyAI::startAI() {
  // The pause panel holds throws back; the computer throws as soon as the game goes on.
  if (Balance::onPause) {
    startRoutine([](MyAI* self) -> eng::Routine {
      co_await eng::waitUntil([] { return !Balance::onPause; });
      self->startAI();
    }(this));
    return;
  }
  if (gameLogic) gameLogic->setTochAI();
}

int MyAI::target(int t) {
  // The same wrap as the move rules, so that the choice on a short loop is a point of it.
  return board::moveTarget(t);
}

int MyAI::scorePoint(int landing, int end) const {
  const PointsGame* point = pointAt(landing);
  if (!point) return 0;
  switch (point->myType) {
    case 1:
      return 1;
    case 2:
      return -1;
    case 3: {
      const int n = jumpSize(point->myTypemove);
      if (landing < point->myNumberTo) return n;
      return landing > end - numUpMax ? -(n + 2) : -n;
    }
    case 4:
      return -10;
    case 6:
      return -1;
    case 9:
      return 10;
    default:
      return 0;
  }
}

MyAI::Choice MyAI::chooseHod() const {
  const int d = Balance::numKubicPoints;
  const int end = Balance::numpointsEnd;
  const int t = currentTokenNumber();

  // The switch to the better token has just been made.
  if (onFishkaChange) return {false, std::min(end, target(t))};
  if (!Balance::optOnTwoPg) return {false, target(t)};

  const int p = Balance::currentPlayer;
  int landing[2] = {Balance::currentPos[static_cast<size_t>(p)] + d,
                    Balance::currentPos[static_cast<size_t>(p + 4)] + d};
  bool passed[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    // A token riding a carousel goes round its loop and never reaches the final point: it
    // lands on its wrapped target, and only a point of the loop is accepted as its move.
    const int token = i == 0 ? p : p + 4;
    if (Balance::onCarousel[static_cast<size_t>(token)] == 1) {
      landing[i] = target(token);
      continue;
    }
    if (landing[i] > end) {
      if (Balance::optEndStrictly) {
        // Where the token stops after bouncing back from the final point.
        landing[i] = 2 * end - landing[i];
        passed[i] = true;
      } else {
        landing[i] = end;
      }
    }
  }
  const int score0 = scorePoint(landing[0], end);
  const int score1 = scorePoint(landing[1], end);
  bool second = score1 > score0 || (score1 == score0 && landing[1] > landing[0]);
  // A game played again moves the token its file names.
  if (board::TurnScript::active()) second = board::TurnScript::current().token > 4;
  if ((second ? p + 4 : p) != t) return {true, 0};
  return {false, passed[second ? 1 : 0] ? end : target(t)};
}

void MyAI::selectHod() {
  if (!gameLogic) return;
  const Choice c = chooseHod();
  if (c.changeFishka) {
    onFishkaChange = true;
    gameLogic->changeFishka();
    return;
  }
  onFishkaChange = false;
  gameLogic->setPoints(c.point);
}
