/*
 * Runs the order of turns and turns a chosen point into a move. startHod leads to startHodSet,
 * which picks the seat and readies the die; endKubicHod then frames the path or calls setPatch,
 * setPoints checks the choice, and the token walks by itself until its endHod reports the turn and
 * calls startHod again. Balance::numStep guards this cycle: it is 1 at the start of a turn,
 * setPoints demands 2 and leaves 3. Choices from another device enter through the BT methods,
 * which wait for the zoom to finish.
 */
#include "board/game_logic.h"

#include <string>

#include "board/fishka.h"
#include "board/move_rules.h"
#include "board/my_ai.h"
#include "board/my_kubic.h"
#include "board/net_link.h"
#include "board/play_events.h"
#include "board/points_game.h"
#include "board/set_resources.h"
#include "board/turn_script.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "frontend/zoom_game.h"
#include "media/canvas_quiz.h"
#include "services/analytics_service.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

Fishka* fishkaOf(eng::GameObject* o) {
  return o ? o->getComponent<Fishka>() : nullptr;
}

// Null for slot 0 and for any number past the list.
eng::GameObject* pointObject(int n) {
  if (n < 1 || n >= static_cast<int>(Balance::generalList.size())) return nullptr;
  return Balance::generalList[static_cast<size_t>(n)];
}

void setSpriteEnabled(const char* name, bool on) {
  if (eng::GameObject* o = eng::find(name))
    if (auto* s = o->getComponent<eng::SpriteRenderer>()) s->setEnabled(on);
}

void setSortingOrder(eng::GameObject* o, int order) {
  if (!o) return;
  if (auto* s = o->getComponent<eng::SpriteRenderer>()) s->sortingOrder = order;
}

}  // namespace

void GameLogic::start() {
  eng::time().targetFrameRate = Balance::framrate;
  if (сanvasLoad) сanvasLoad->setActive(true);
  if (eng::GameObject* g = eng::find("GameGeneral")) gameGeneral = g->getComponent<ZoomGame>();
  myAI = gameObject().getComponent<MyAI>();
  // Two tokens per seat and automatic moves exclude each other; the two tokens win.
  if (Balance::optOnTwoPg) Balance::optAutoHod = false;
  setVisualEffect(Balance::optOnEffect);
  if (eng::GameObject* help = eng::find("helpKubic")) {
    strelkahelpAnim = help->getComponent<eng::Animator>();
    if (strelkahelpAnim) {
      // True once setToch has handled a throw, so the help arrow is stopped from the outset in
      // later games.
      if (Balance::onStartHelp) {
        strelkahelpAnim->play("stopStrelka");
        strelkahelpAnim->setBool("onStart", true);
      }
      if (Balance::onBluetooth) strelkahelpAnim->setBool("onStart", true);
    }
  }
  if (!Balance::onBluetooth)
    if (eng::GameObject* label = eng::find("LabelPlayer")) label->setActive(false);
}

void GameLogic::setVisualEffect(bool set) {
  setSpriteEnabled("kubicShadow", set);
  setSpriteEnabled("MapShadow", set);
  setSpriteEnabled("GameFon", set);
}

void GameLogic::onSetData() {
  // Starts on the last seat so that the first advance in nextPlayer wraps to seat 1.
  Balance::currentPlayer = Balance::numPlayers;
  createFishka();
  if (gameGeneral) gameGeneral->setFirstScale();
  Balance::scaleGeneralcurrent = Balance::scaleGeneral;
  // Later than the 0.5 s that each token needs to settle on its point and be rescaled. The delayed
  // call also begins the first turn.
  invoke("resetFishkaScale", 0.8f, [this] { resetFishkaScale(); });
  if (сanvasLoad) сanvasLoad->setActive(false);
  services::sendStartGameEvent();
}

void GameLogic::boardRefused(const std::string& why) {
  boardError = why;
  // A handler takes over completely; the overlay and the return to the menu are skipped.
  if (boardRefusedHandler) {
    boardRefusedHandler(why);
    return;
  }
  // The player sees the failure on the loading overlay, then goes back to the menu.
  if (сanvasLoad) сanvasLoad->setActive(true);
  if (loadMessage) {
    // Falls back to the raw reason when the text table has no entry.
    const std::string* t = state::findText("082_messageServer_5");
    loadMessage->text = t ? *t : why;
  }
  invoke("setExit", 3.0f, [this] { setExit(); });
}

// Needs numPlayers, the points and currentPos to be filled in, since each token at once moves to
// its stored position.
void GameLogic::createFishka() {
  const int n = Balance::numPlayers;
  eng::GameObject* start = pointObject(1);
  const eng::Vec3 startPos = start ? start->transform().position() : eng::Vec3{};
  auto make = [&](int p, int number, const std::string& name) -> eng::GameObject* {
    if (!fishkaPrefab) return nullptr;
    eng::GameObject& token = eng::instantiate(fishkaPrefab, fishkaRoot);
    // Read before the token rescales itself; resetFishkaScale restores this value.
    fishkaScale = token.transform().localScale().x;
    token.setName(name);
    eng::Vec3 e = token.transform().localEulerAngles();
    e.z += static_cast<float>(eng::random().range(0, 360));
    token.transform().setLocalEulerAngles(e);
    token.transform().setPosition(startPos);
    if (auto* s = token.getComponent<eng::SpriteRenderer>())
      s->color = Balance::myColorFishka[static_cast<size_t>(p)];
    Fishka* f = token.getComponent<Fishka>();
    if (!f) f = &token.addComponent<Fishka>();
    // Must be set before startObject, which uses it as an index into currentPos.
    f->myNumber = number;
    f->startObject();
    return &token;
  };
  // One extra slot, with 0 left null, lets a seat number index the list directly.
  arrFishka.assign(static_cast<size_t>(n) + 1, nullptr);
  for (int p = 1; p <= n; ++p)
    arrFishka[static_cast<size_t>(p)] = make(p, p, "fishka" + std::to_string(p) + "0");
  // Left empty when seats have one token; other methods test its size to learn whether a second
  // token exists.
  arrFishkaTwo.clear();
  if (Balance::optOnTwoPg) {
    arrFishkaTwo.assign(static_cast<size_t>(n) + 1, nullptr);
    // Second tokens are numbered from 5, so seat 2 owns tokens 2 and 6. Tests for myNumber below 5
    // rely on this.
    for (int p = 1; p <= n; ++p)
      arrFishkaTwo[static_cast<size_t>(p)] = make(p, p + 4, "fishka" + std::to_string(p) + "2");
  }
}

void GameLogic::resetFishkaScale() {
  startHod();
  auto reset = [this](std::vector<eng::GameObject*>& list) {
    for (eng::GameObject* o : list)
      if (o) o->transform().setLocalScale({fishkaScale, fishkaScale, fishkaScale});
  };
  reset(arrFishka);
  reset(arrFishkaTwo);
}

// Starts the next turn. In a Bluetooth game every turn after the first waits until pauseHod is
// cleared; the first, with numHod at 0, starts directly.
void GameLogic::startHod() {
  if (Balance::onBluetooth && Balance::numHod != 0) {
    // One waiting routine is enough: a second would start the same turn twice.
    if (!pauseWait_ || pauseWait_.done()) {
      pauseWait_ = startRoutine(chekPausaHod());
      // Told only while the routine is really waiting; if it is already done, the turn has begun.
      if (NetLink::current && !pauseWait_.done()) NetLink::current->turnBoundary();
    }
  } else
    startHodSet();
}

eng::Routine GameLogic::chekPausaHod() {
  co_await eng::waitUntil([] { return !Balance::pauseHod; });
  startHodSet();
}

void GameLogic::startHodSet() {
  Balance::numStep = 1;
  // Set again for each turn, so in a Bluetooth game the following startHod has to wait anew.
  Balance::pauseHod = true;
  int& again = Balance::povtorEvents[static_cast<size_t>(Balance::currentPlayer)];
  // Mark 1 is an extra throw: the seat stays and nextPlayer is not called.
  if (again == 1) {
    again = 0;
    play::tell(play::What::Turn, Balance::currentPlayer, 1);
  } else {
    nextPlayer();
    forvardPg();
    // Looked up afresh because nextPlayer changed the seat; the reference above still belongs to
    // the previous one.
    int& miss = Balance::povtorEvents[static_cast<size_t>(Balance::currentPlayer)];
    if (miss == 2) {
      miss = 0;
      play::tell(play::What::Skipped, Balance::currentPlayer);
      // The mark is cleared, so one turn is lost. With seat 2 marked, play goes from 1 to 3, the
      // next startHod advancing from 2.
      invoke("startHod", eng::time().deltaTime, [this] { startHod(); });
      return;
    }
    play::tell(play::What::Turn, Balance::currentPlayer);
  }
  if (myKubic) myKubic->startKubic();
  if (Balance::onBluetooth && NetLink::current) NetLink::current->turnStarted();
  // A seat played on another device throws there; its throw arrives through setTochBT.
  if (Balance::onAI[static_cast<size_t>(Balance::currentPlayer)] == 1 && myAI &&
      !NetLink::remoteSeat(Balance::currentPlayer))
    myAI->startHod();
}

void GameLogic::nextPlayer() {
  auto advance = [] {
    Balance::currentPlayer =
        Balance::currentPlayer >= Balance::numPlayers ? 1 : Balance::currentPlayer + 1;
  };
  advance();
  if (Balance::onBluetooth &&
      Balance::onDisablePlayers[static_cast<size_t>(Balance::currentPlayer)] == 1)
    advance();
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  // Begins with the seat's first token; endKubicHod may switch a human seat to the second.
  Balance::currentPg = p < arrFishka.size() ? arrFishka[p] : nullptr;
}

// Drawing order where tokens overlap: the current seat's first token on 3, other first tokens on
// 2, second tokens on 1.
void GameLogic::forvardPg() {
  for (eng::GameObject* o : arrFishka) setSortingOrder(o, 2);
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  if (p < arrFishka.size()) setSortingOrder(arrFishka[p], 3);
  if (Balance::optOnTwoPg)
    for (eng::GameObject* o : arrFishkaTwo) setSortingOrder(o, 1);
}

void GameLogic::setToch(float myTime) {
  if (myKubic) myKubic->setToch(myTime);
  if (strelkahelpAnim) strelkahelpAnim->setBool("onStart", true);
  Balance::onStartHelp = true;
}

// Leaves onStartHelp alone, unlike setToch, so a throw made this way does not mark the help as
// seen.
void GameLogic::setTochAI() {
  if (myKubic) myKubic->setTochAI();
  if (strelkahelpAnim) strelkahelpAnim->setBool("onStart", true);
}

// Follows the throw, and runs again after changeFishka switches tokens.
void GameLogic::endKubicHod() {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  // A human seat gets back the token it last selected. A computer seat keeps currentPg, which
  // changeFishka may just have set.
  if (Balance::onAI[p] != 1) {
    const bool second = Balance::currentFishka[p] == 1 && p < arrFishkaTwo.size();
    Balance::currentPg = second ? arrFishkaTwo[p] : arrFishka[p];
  }
  Fishka* f = fishkaOf(Balance::currentPg);
  if (Balance::optZoomHod && gameGeneral && f) {
    const int t = f->myNumber;
    const int pos = Balance::currentPos[static_cast<size_t>(t)];
    // The end of the framed path: wrapped on a loop, otherwise capped at the finish. From 38 with
    // a throw of 5 and the finish at 40, points 38 to 40 are framed.
    int pointEnd = pos + Balance::numKubicPoints;
    if (Balance::onCarousel[static_cast<size_t>(t)] == 1)
      pointEnd = board::wrapCarousel(t, pointEnd);
    else if (pointEnd > Balance::numpointsEnd)
      pointEnd = Balance::numpointsEnd;
    // Raised before the framing starts, so that a choice arriving from another device is held back
    // in checkPoint.
    Balance::onZoom = true;
    gameGeneral->setZoom(pos, pointEnd, "hodGen");
  } else {
    setPatch();
    Balance::onZoom = false;
  }
}

void GameLogic::setTwoPgButton() {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  // Tokens on the same point would make the same move; changeFishka refuses a human that switch
  // too.
  const bool apart = Balance::currentPos[p] != Balance::currentPos[p + 4];
  if (сanvasTwoPgButton) сanvasTwoPgButton->interactable = apart;
}

// Hands the choice of move to whoever owns it: another device, the player through the path hint,
// the computer, or the automatic move.
void GameLogic::setPatch() {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  const bool human = Balance::onAI[p] != 1;
  setTwoPgButton();
  if (сanvasTwoPg) {
    bool show = сanvasTwoPg->activeSelf();
    // The order counts: the later tests hide the panel again for a seat with onPlayersBT 0 or once
    // the move is chosen.
    if (Balance::optOnTwoPg && human) show = true;
    if (Balance::onBluetooth && Balance::onPlayersBT[p] == 0) show = false;
    if (Balance::numStep == 3) show = false;
    сanvasTwoPg->setActive(show);
  }
  if (NetLink::remoteSeat(Balance::currentPlayer)) {
    // The seat's own device chooses; its choice arrives through setPointsBT.
    if (NetLink::current) NetLink::current->moveAwaited();
  } else if (human && !Balance::optAutoHod) {
    if (Fishka* f = fishkaOf(Balance::currentPg)) f->setPatch();
  } else if (!human) {
    if (myAI) myAI->selectHod();
  } else {
    // The 0 is a placeholder, since optAutoHod lets setPoints skip its checks on the number.
    setPoints(0);
  }
}

void GameLogic::endMove() {
  if (Fishka* f = fishkaOf(Balance::currentPg)) f->endZoomMove();
}

// Accepts or refuses a chosen point. A refusal returns before anything is changed, so numStep
// stays 2 and another choice can follow.
void GameLogic::setPoints(int num) {
  if (Balance::numStep != 2) return;
  Fishka* f = fishkaOf(Balance::currentPg);
  if (!f) return;
  const int t = f->myNumber;
  const size_t ti = static_cast<size_t>(t);
  const int pos = Balance::currentPos[ti];
  int a = pos + Balance::numKubicPoints;
  const bool carousel = Balance::onCarousel[ti] == 1;
  if (carousel) {
    const int c1 = Balance::carouselPoint_1[ti], c2 = Balance::carouselPoint_2[ti];
    // The target wraps into the loop even when a tap falls outside it, so that an automatic
    // move and a computer choice on a loop always name a point of the loop.
    a = board::wrapCarousel(t, a);
    // On a loop any point between its two ends is accepted, not just the exact target.
    if (!Balance::optAutoHod && (num < c1 || num > c2)) return;
  }
  // Kept because numKubicPoints may be shortened below, while reportTurn needs the number thrown.
  const int die = Balance::numKubicPoints;
  if (a >= Balance::numpointsEnd && !carousel) {
    if (num < Balance::numpointsEnd && !Balance::optAutoHod) return;
    // On 38 with a throw of 5 and the finish at 40, the walk becomes 2 and the surplus 3. An exact
    // hit leaves a surplus of 0.
    Balance::numKubicPoints = Balance::numpointsEnd - pos;
    Balance::numWinDown[ti] = a - Balance::numpointsEnd;
  } else {
    if (num != a && !Balance::optAutoHod) return;
  }
  moveDie = die;
  moveFrom = pos;
  if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
    net->moveChosen(Balance::currentPlayer, t, num);
  // setMove reads numKubicPoints, so it has to come after the shortening.
  f->setMove();
  // Blocks a second choice in the same turn.
  Balance::numStep = 3;
  if (сanvasTwoPg) сanvasTwoPg->setActive(false);
}

// Swaps the seat's active token within the turn, keeping the same throw.
void GameLogic::changeFishka() {
  const int p = Balance::currentPlayer;
  const size_t pi = static_cast<size_t>(p);
  if (!Balance::optOnTwoPg || pi >= arrFishkaTwo.size()) return;
  if (Balance::currentPos[pi] == Balance::currentPos[pi + 4] && Balance::onAI[pi] != 1) return;
  Fishka* current = fishkaOf(Balance::currentPg);
  // Done while current is still the old token; its hint would otherwise go on flashing.
  if (current) current->clearPatch();
  if (NetLink* net = NetLink::forLocalSeat(p)) net->tokenSwitched(p);
  if (!current || current->myNumber < 5) {
    Balance::currentPg = arrFishkaTwo[pi];
    // endKubicHod picks a human seat's token from this value, so changing currentPg alone would be
    // undone.
    Balance::currentFishka[pi] = 1;
  } else {
    Balance::currentPg = arrFishka[pi];
    Balance::currentFishka[pi] = 0;
  }
  endKubicHod();
}

// The seat's token that is not current, or null when seats have a single token.
eng::GameObject* GameLogic::getDouble() {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  if (p >= arrFishkaTwo.size() || p >= arrFishka.size()) return nullptr;
  Fishka* f = fishkaOf(Balance::currentPg);
  return f && f->myNumber < 5 ? arrFishkaTwo[p] : arrFishka[p];
}

void GameLogic::setQuiz(const std::string& quiztype, const std::string& quizresult) {
  eng::GameObject* panel = eng::find("CanvasQuizTxt");
  if (CanvasQuiz* quiz = panel ? panel->getComponent<CanvasQuiz>() : nullptr) {
    quiz->startQuiz(quiztype, quizresult);
    return;
  }
  // A scene without the quiz panel cannot ask: the point acts as one without a quiz.
  eng::log("quiz: no question panel; result 0");
  setEndQuiz(0, "0", 0);
}

void GameLogic::setEndQuiz(int myType, const std::string& myTypemove, int numMoveTo) {
  if (Fishka* f = fishkaOf(Balance::currentPg)) f->posEventsQuiz(myType, myTypemove, numMoveTo);
}

void GameLogic::setExit() {
  if (сanvasLoad) сanvasLoad->setActive(true);
  // The scene changes one frame after the overlay is switched on.
  invoke("setExitMenu", eng::time().deltaTime, [this] { setExitMenu(); });
}

void GameLogic::setExitMenu() {
  eng::loadScene(scene::menu);
}

void GameLogic::onSetDataBT() {
  startRoutine(onLoad());
}

eng::Routine GameLogic::onLoad() {
  auto* board = gameObject().getComponent<SetResources>();
  // Tokens are placed from the board's points, so the game must not be set up before these are
  // loaded.
  co_await eng::waitUntil([board] { return board && board->onLoadData; });
  onSetData();
}

void GameLogic::setPointsBT(int num) {
  // Ignored unless the current seat has onPlayersBT 0.
  if (Balance::onPlayersBT[static_cast<size_t>(Balance::currentPlayer)] == 0)
    startRoutine(checkPoint(num));
}

eng::Routine GameLogic::checkPoint(int num) {
  // endKubicHod raises onZoom while the path is framed; the number is held until that ends.
  co_await eng::waitUntil([] { return !Balance::onZoom; });
  setPoints(num);
}

void GameLogic::changeFishkaBT() {
  if (Balance::onPlayersBT[static_cast<size_t>(Balance::currentPlayer)] == 0)
    startRoutine(onChangeFishka());
}

eng::Routine GameLogic::onChangeFishka() {
  // Held like a remote choice of point, so that the token is not switched during the framing.
  co_await eng::waitUntil([] { return !Balance::onZoom; });
  changeFishka();
}

void GameLogic::stopHod() {
  // Must be cleared before startHod, which would otherwise wait on it in a Bluetooth game.
  Balance::pauseHod = false;
  disableFishka(Balance::currentPlayer);
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  if (p < arrFishka.size())
    if (Fishka* f = fishkaOf(arrFishka[p])) f->clearPatch();
  startHod();
}

void GameLogic::disableFishka(int num) {
  const size_t p = static_cast<size_t>(num);
  auto grey = [](eng::GameObject* o) {
    if (!o) return;
    if (auto* s = o->getComponent<eng::SpriteRenderer>()) s->color = {150, 150, 150, 200};
  };
  if (p < arrFishka.size()) grey(arrFishka[p]);
  if (p < arrFishkaTwo.size()) grey(arrFishkaTwo[p]);
}

void GameLogic::setExitBT() {
  if (сanvasLoad) сanvasLoad->setActive(true);
}

// Called by Fishka::endHod after numHod is raised and before the next seat is chosen, so the
// current player is still the one who moved.
void GameLogic::reportTurn(int token, bool won) {
  if (won) reportWin();
  if (!turnObserver) {
    board::TurnScript::turnEnded();
    return;
  }
  TurnRecord r;
  r.turn = Balance::numHod;
  r.seat = Balance::currentPlayer;
  r.token = token;
  // The full throw, even if the walk was cut short at the finish.
  r.die = moveDie;
  r.from = moveFrom;
  // The position after every jump or step back: a throw of 5 from 38 that bounces off 40 is
  // recorded as 38 to 37.
  r.to = Balance::currentPos[static_cast<size_t>(token)];
  // Entry i holds token i + 1: entries 0 to 3 are first tokens, 4 to 7 second ones.
  for (int i = 0; i < 8; ++i) r.positions[i] = Balance::currentPos[static_cast<size_t>(i + 1)];
  r.winner = won ? Balance::currentPlayer : 0;
  turnObserver(r);
  board::TurnScript::turnEnded();
}

void GameLogic::reportWin() {
  if (Balance::onBluetooth && NetLink::current) NetLink::current->gameWon(Balance::currentPlayer);
}
