/*
 * Runs one quiz from drawing the question to handing over its result. startQuiz draws a number, or
 * waits for startQuizBT when the seat is remote; askQuestion checks it and setnumQuiz fills the
 * text or picture layer. A person's choice sits in numAnsw until setQuizAnswer confirms it, while
 * a computer's or another device's goes through answerFor into numAnswAI and is applied after two
 * timed steps. Both ways fill the result panel, which works out the outcome.
 */
#include "media/canvas_quiz.h"

#include <algorithm>

#include "board/game_logic.h"
#include "board/net_link.h"
#include "board/play_events.h"
#include "board/turn_script.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "frontend/sound_manager.h"
#include "media/answer_prefab.h"
#include "media/canvas_quiz_answer.h"
#include "media/canvas_quiz_pic.h"
#include "state/balance.h"

namespace {

// Brings a scrolling list back to its start (top, or left for a row) for a new question.
void rewind(eng::GameObject* content) {
  // The ScrollRect may sit on the content or on one of its parents, so the walk goes up to the
  // first one found.
  for (eng::GameObject* o = content; o; o = o->parent())
    if (auto* scroll = o->getComponent<eng::ui::ScrollRect>()) {
      // Stopped first, so that movement left from the last question does not carry the list off
      // its start again.
      scroll->stopMovement();
      if (scroll->content) scroll->content->anchoredPosition = {};
      return;
    }
}

void sound(int n) {
  if (Balance::mySound) Balance::mySound->setSound(n);
}

// A negative currentPlayer becomes a huge size_t and fails the range test, so it counts as no
// computer seat.
bool computerSeat() {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  return p < Balance::onAI.size() && Balance::onAI[p] == 1;
}

const BlockQuizItem* questionAt(int q) {
  if (q < 0 || q >= static_cast<int>(Balance::quizList.size())) return nullptr;
  return &Balance::quizList[static_cast<size_t>(q)];
}

// Group numbers start at 1; a 0 in a quiz entry means the whole list and is handled by
// chooseQuestion.
const std::vector<int>* groupAt(int n) {
  if (n < 1 || n >= static_cast<int>(Balance::qGroups.size())) return nullptr;
  return Balance::qGroups[static_cast<size_t>(n)];
}

}  // namespace

void CanvasQuiz::start() {
  fillCanvases();
  setCanvas(0, 0, 0);
  if (workAIdisplay) workAIdisplay->setActive(false);
}

void CanvasQuiz::fillCanvases() {
  auto canvasOn = [](eng::GameObject* o) {
    return o ? o->getComponent<eng::ui::Canvas>() : nullptr;
  };
  // Same order as the first three flags of setCanvas.
  arrCanvas = {canvasQuizTxt, canvasOn(canvasQuizPic), canvasOn(canvasQuizAnswer)};
}

CanvasQuizPic* CanvasQuiz::picLayer() const {
  return canvasQuizPic ? canvasQuizPic->getComponent<CanvasQuizPic>() : nullptr;
}

CanvasQuizAnswer* CanvasQuiz::resultPanel() const {
  return canvasQuizAnswer ? canvasQuizAnswer->getComponent<CanvasQuizAnswer>() : nullptr;
}

// With group 2 holding questions 4, 7 and 9, "r2" draws one of the three, "p2" takes the one its
// counter stands on, and "n2" gives question 2 itself. An "n" number is returned unchecked;
// askQuestion tests it against the list.
int CanvasQuiz::chooseQuestion(const std::string& quiztype) {
  const char kind = quiztype.empty() ? '\0' : quiztype[0];
  // Leaving here for an empty entry also keeps substr(1) below from throwing.
  if (kind != 'r' && kind != 'n' && kind != 'p') return 0;
  const std::optional<int> number = content::parseInt(std::string_view(quiztype).substr(1));
  if (!number) return -1;
  const int n = *number;
  const int listSize = static_cast<int>(Balance::quizList.size());
  const std::vector<int>* group = n == 0 ? nullptr : groupAt(n);

  if (kind == 'n') return n;
  if (kind == 'r') {
    if (n == 0) return listSize > 0 ? eng::random().range(0, listSize) : -1;
    if (!group || group->empty()) return -1;
    return (*group)[static_cast<size_t>(eng::random().range(0, static_cast<int>(group->size())))];
  }
  // "p": the next question of the list or group, the counter shared by every point.
  if (n < 0 || n >= static_cast<int>(Balance::currentQuest.size())) return -1;
  // A missing group counts as size 0 and leaves on the next line, before *group is read or the
  // counter touched.
  const int size = n == 0 ? listSize : (group ? static_cast<int>(group->size()) : 0);
  if (size == 0) return -1;
  int& c = Balance::currentQuest[static_cast<size_t>(n)];
  // A counter left beyond a shorter list of a later game starts that list from its top.
  if (c < 0 || c >= size) c = 0;
  const int q = n == 0 ? c : (*group)[static_cast<size_t>(c)];
  // With three questions, a counter at 2 gives the third and goes back to 0.
  if (++c >= size) c = 0;
  return q;
}

int CanvasQuiz::chooseAnswerAI(int numQuiz) {
  const BlockQuizItem* item = questionAt(numQuiz);
  if (!item) return 0;
  const int answers = static_cast<int>(item->quizanswers.size());
  if (item->quizgroup > Balance::quizEasyGroupAI) return eng::random().range(0, answers);

  const int wells = static_cast<int>(item->quizanswerwell.size());
  const int right = item->quizanswertrue - 1;
  // Without a usable right answer an easy question is a guess as well.
  if (right < 0 || right >= wells) return eng::random().range(0, wells);
  // The upper bound is left out, as in the index draws, so 31 to 99 give the right answer: 69
  // values of 100.
  if (eng::random().range(0, 100) > 30) return right;
  // A wrong answer, unless there is none to give.
  if (wells < 2) return right;
  // Starts equal to right so that the loop draws at least once; with two or more entries there is
  // another one to hit.
  int b = right;
  while (b == right) b = eng::random().range(0, wells);
  return b;
}

void CanvasQuiz::startQuiz(const std::string& quiztype, const std::string& quizresult) {
  (void)quizresult;  // the result panel reads the point's own result list
  sound(3);
  for (eng::GameObject* o : arrAnsw)
    if (o) eng::destroy(*o);
  arrAnsw.clear();
  // -1 means nothing chosen yet; setQuizAnswer refuses to confirm until a choice replaces it.
  numAnsw = -1;

  if (NetLink::remoteSeat(Balance::currentPlayer)) {
    // The seat's own device picks the question; it arrives through startQuizBT.
    awaitingQuestion_ = true;
    // Kept for takeOverBT, which draws from this entry if the device leaves before choosing.
    pendingQuiztype_ = quiztype;
    return;
  }
  const int q = chooseQuestion(quiztype);
  if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
    net->questionChosen(Balance::currentPlayer, q);
  askQuestion(q, quiztype);
}

bool CanvasQuiz::startQuizBT(int q) {
  if (!awaitingQuestion_) return false;
  // Cleared before asking, so a second arrival of the same question is refused instead of building
  // the answers twice.
  awaitingQuestion_ = false;
  askQuestion(q, pendingQuiztype_);
  return true;
}

void CanvasQuiz::askQuestion(int drawn, const std::string& quiztype) {
  // TurnScript may return another number than the one drawn, so the list is checked after this
  // call, not before.
  const int q = board::TurnScript::question(drawn);
  const BlockQuizItem* item = questionAt(q);
  if (!item && board::TurnScript::active() && q != drawn) board::TurnScript::markOverrun();
  if (!item) {
    skipQuiz("quiz: \"" + quiztype + "\" names no question of the " +
             std::to_string(Balance::quizList.size()) + " in the list");
    return;
  }
  if (item->quizanswers.empty()) {
    skipQuiz("quiz: question " + std::to_string(q) + " has no answers");
    return;
  }
  setnumQuiz(q);
}

void CanvasQuiz::skipQuiz(const std::string& why) {
  eng::log(why + "; result 0");
  // The layers close before GameLogic gets the result, so this call cannot hide anything GameLogic
  // opens in response.
  setQuizEnd();
  if (eng::GameObject* logic = eng::find("GameLogic"))
    if (auto* gl = logic->getComponent<GameLogic>()) gl->setEndQuiz(0, "0", 0);
}

void CanvasQuiz::setnumQuiz(int _numQuiz) {
  numQuiz = _numQuiz;
  const BlockQuizItem* item = questionAt(numQuiz);
  if (!item) return;
  if (question) {
    // fitText changes fontSize, so the designed size is saved once; otherwise one long question
    // would leave all later ones small.
    if (questionFont_ == 0) questionFont_ = question->fontSize;
    fitText(*question, item->quizquest, questionFont_);
  }

  if (item->quiztype == "txt") {
    for (size_t i = 0; i < item->quizanswers.size(); ++i) {
      if (!answerPref || !scrollContent) break;
      eng::GameObject& o = eng::instantiate(answerPref, scrollContent);
      o.setName("answer_" + std::to_string(i));
      if (auto* a = o.getComponent<AnswerPrefab>()) {
        a->myNumber = static_cast<int>(i);
        a->setText(std::to_string(i + 1) + "). " + item->quizanswers[i]);
        a->setChosen(false);
      }
      arrAnsw.push_back(&o);
    }
    // Comes after the loop because the padding is worked out from the heights of the finished
    // rows.
    centreList();
    rewind(scrollContent);
    setCanvas(1, 0, 0);
  } else {
    if (CanvasQuizPic* pic = picLayer()) {
      pic->startQuizPic(numQuiz);
      rewind(pic->scrollContentPic);
    }
    setCanvas(0, 1, 0);
  }

  // Enabled for every seat first, since an earlier computer or remote turn left them locked; the
  // branches at the end lock them again where needed.
  setButtonsInteractable(true);
  showIndicators(false);
  if (play::listener) {
    play::Event asked;
    asked.what = play::What::Question;
    asked.seat = Balance::currentPlayer;
    asked.text = item->quizquest;
    asked.value = static_cast<int>(item->quizanswers.size());
    if (item->quiztype == "txt") asked.answers = item->quizanswers;
    play::tell(asked);
  }

  if (NetLink::remoteSeat(Balance::currentPlayer)) {
    // Answered on the seat's own device; the answer arrives through setAnswerBT.
    setButtonsInteractable(false);
    awaitingAnswer_ = true;
  } else if (computerSeat()) {
    setButtonsInteractable(false);
    answerFor(chooseAnswerAI(numQuiz));
  }
}

// Fills the result panel at once but leaves its layer closed. The indicator shows for a delay of
// 2, then the answer is marked, and after another 2 setEndAIpause ends the quiz.
void CanvasQuiz::answerFor(int drawn) {
  const BlockQuizItem* item = questionAt(numQuiz);
  if (!item) return;
  const int answer = board::TurnScript::answer(drawn);
  if (answer < 0 || answer >= static_cast<int>(item->quizanswers.size()))
    board::TurnScript::markOverrun();
  numAnswAI = answer;
  if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
    net->answerGiven(Balance::currentPlayer, numAnswAI);
  if (CanvasQuizAnswer* result = resultPanel()) result->setAnswer(numQuiz, numAnswAI);
  showIndicators(true);
  if (item->quiztype == "txt")
    invoke("setAIendQuizTxt", 2, [this] { setAIendQuizTxt(); });
  else
    invoke("setAIendQuizPic", 2, [this] { setAIendQuizPic(); });
}

bool CanvasQuiz::setAnswerBT(int answer) {
  const BlockQuizItem* item = questionAt(numQuiz);
  if (!awaitingAnswer_ || !item) return false;
  // A number out of range leaves awaitingAnswer_ set, so the panel goes on waiting for a usable
  // one.
  if (answer < 0 || answer >= static_cast<int>(item->quizanswers.size())) return false;
  awaitingAnswer_ = false;
  // Another device's answer is shown as a computer's is: marked, then applied.
  answerFor(answer);
  return true;
}

void CanvasQuiz::takeOverBT() {
  if (awaitingQuestion_) {
    awaitingQuestion_ = false;
    const int q = chooseQuestion(pendingQuiztype_);
    if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
      net->questionChosen(Balance::currentPlayer, q);
    // setnumQuiz looks at the seat afresh, so a seat that now belongs to the computer is answered
    // in the same call.
    askQuestion(q, pendingQuiztype_);
  } else if (awaitingAnswer_) {
    awaitingAnswer_ = false;
    answerFor(chooseAnswerAI(numQuiz));
  }
}

void CanvasQuiz::centreList() {
  auto* list = scrollContent ? scrollContent->getComponent<eng::ui::LayoutGroup>() : nullptr;
  eng::ui::RectTransform* view =
      scrollContent ? eng::ui::rectOf(*scrollContent).parentRect() : nullptr;
  if (!list || !view || arrAnsw.empty()) return;
  // Three rows of 92 with a spacing of 10 take 296; in a view of 500 the top padding becomes 102.
  // A list taller than its view gets 0.
  float total = list->spacing * float(arrAnsw.size() - 1);
  for (eng::GameObject* o : arrAnsw) total += eng::ui::rectOf(*o).size().y;
  list->paddingTop = std::max(0.0f, (view->size().y - total) / 2);
}

void CanvasQuiz::fitText(eng::ui::Text& label, const std::string& text, int largest) {
  label.setText(text);
  const eng::Vec2 room = label.rect().size();
  // A label designed at 26 or less is its own floor and never shrinks; one designed at 40 goes
  // down in steps of 2 to 26 at the lowest.
  const int smallest = std::min(largest, 26);
  label.fontSize = largest;
  while (label.fontSize > smallest && label.preferredSize(room.x).y > room.y) label.fontSize -= 2;
}

void CanvasQuiz::selectAnswer(int answer) {
  // Taps count only for a person playing on this device.
  if (computerSeat() || NetLink::remoteSeat(Balance::currentPlayer)) return;
  clearAnswTxt();
  if (answer < 0 || answer >= static_cast<int>(arrAnsw.size())) return;
  numAnsw = answer;
  if (auto* a = arrAnsw[static_cast<size_t>(answer)]->getComponent<AnswerPrefab>())
    a->setChosen(true);
}

void CanvasQuiz::setQuizAnswer() {
  if (numAnsw < 0) {
    sound(3);
    play::tell(play::What::NoAnswer, Balance::currentPlayer);
    return;
  }
  if (NetLink::remoteSeat(Balance::currentPlayer)) return;
  board::TurnScript::heardAnswer(numAnsw);
  if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
    net->answerGiven(Balance::currentPlayer, numAnsw);
  // Filled before its layer opens, so the layer does not come up with the previous question's
  // result.
  if (CanvasQuizAnswer* result = resultPanel()) result->setAnswer(numQuiz, numAnsw);
  setCanvas(0, 0, 1);
}

void CanvasQuiz::setAnsfPicNum(int answer) {
  numAnsw = answer;
}

void CanvasQuiz::setAIendQuizTxt() {
  showIndicators(false);
  // An answer outside the list marks no button, but the quiz still goes on to its end.
  if (numAnswAI >= 0 && numAnswAI < static_cast<int>(arrAnsw.size()))
    if (auto* a = arrAnsw[static_cast<size_t>(numAnswAI)]->getComponent<AnswerPrefab>())
      a->setChosen(true);
  invoke("setEndAIpause", 2, [this] { setEndAIpause(); });
}

void CanvasQuiz::setAIendQuizPic() {
  showIndicators(false);
  if (CanvasQuizPic* pic = picLayer()) pic->selectAnswerPicAI(numAnswAI);
  invoke("setEndAIpause", 2, [this] { setEndAIpause(); });
}

void CanvasQuiz::setEndAIpause() {
  showIndicators(false);
  if (CanvasQuizAnswer* result = resultPanel()) result->endQuiz();
}

void CanvasQuiz::setQuizEnd() {
  setCanvas(0, 0, 0);
}

// Switches all layers off, then on again those whose flag is 1: setCanvas(0, 1, 0) leaves only the
// picture layer. Only the first three flags have a layer; c3 to c9 change nothing.
void CanvasQuiz::setCanvas(int c0, int c1, int c2, int c3, int c4, int c5, int c6, int c7, int c8,
                           int c9) {
  const int flags[10] = {c0, c1, c2, c3, c4, c5, c6, c7, c8, c9};
  // Covers a call that comes before start has looked the layers up.
  if (!arrCanvas[0] && !arrCanvas[1] && !arrCanvas[2]) fillCanvases();
  for (eng::ui::Canvas* c : arrCanvas)
    if (c) c->setEnabled(false);
  for (size_t k = 0; k < arrCanvas.size(); ++k)
    if (flags[k] == 1 && arrCanvas[k]) arrCanvas[k]->setEnabled(true);
}

void CanvasQuiz::clearAnswTxt() {
  for (eng::GameObject* o : arrAnsw)
    if (auto* a = o ? o->getComponent<AnswerPrefab>() : nullptr) a->setChosen(false);
}

void CanvasQuiz::setButtonsInteractable(bool on) {
  for (eng::ui::Button* b : {butAnswer, butAnswerPic, butAnswerClose})
    if (b) b->interactable = on;
}

// Switches the indicators of both layers, so callers need not know which layer is open.
void CanvasQuiz::showIndicators(bool on) {
  for (eng::GameObject* o : {workAIdisplay, workAIdisplayPic})
    if (o) o->setActive(on);
}
