/*
 * Rebuilds the row of picture tiles for a question and frames the chosen one. startQuizPic fills
 * arrAnsw, and the select methods use an answer's index in it to find the tile. A player's choice
 * is framed and passed to the CanvasQuiz on "CanvasQuizTxt"; the AI's choice is framed without
 * being passed on from here.
 */
#include "media/canvas_quiz_pic.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "media/answer_prefab_pic.h"
#include "media/canvas_quiz.h"
#include "state/balance.h"

void CanvasQuizPic::startQuizPic(int numQuiz) {
  if (numQuiz < 0 || numQuiz >= static_cast<int>(Balance::quizList.size())) return;
  const BlockQuizItem& item = Balance::quizList[static_cast<size_t>(numQuiz)];
  if (question) {
    if (questionFont_ == 0) questionFont_ = question->fontSize;
    CanvasQuiz::fitText(*question, item.quizquest, questionFont_);
  }

  for (eng::GameObject* o : arrAnsw)
    if (o) eng::destroy(*o);
  arrAnsw.clear();

  if (!answerPrefPic || !scrollContentPic) return;
  for (size_t i = 0; i < item.quizanswers.size(); ++i) {
    eng::GameObject& o = eng::instantiate(answerPrefPic, scrollContentPic);
    o.setName("answer_" + std::to_string(i));
    if (auto* tile = o.getComponent<AnswerPrefabPic>()) {
      tile->myNumber = static_cast<int>(i);
      // The answer string is the key of its picture; an unknown key gives the tile a null image.
      auto it = Balance::imagesDict.find(item.quizanswers[i]);
      tile->setImage(it != Balance::imagesDict.end() ? it->second : nullptr);
      tile->setFramed(false);
    }
    arrAnsw.push_back(&o);
  }
  centreRow();
}

void CanvasQuizPic::centreRow() {
  auto* row = scrollContentPic->getComponent<eng::ui::LayoutGroup>();
  eng::ui::RectTransform* view = eng::ui::rectOf(*scrollContentPic).parentRect();
  if (!row || !view || arrAnsw.empty()) return;
  // With a view 1000 wide and three tiles of 200 spaced by 20, total is 640 and the left padding
  // 180; a total of 1200 would give -100, which the max turns into 0.
  float total = row->spacing * float(arrAnsw.size() - 1);
  for (eng::GameObject* o : arrAnsw) total += eng::ui::rectOf(*o).size().x;
  row->paddingLeft = std::max(0.0f, (view->size().x - total) / 2);
}

void CanvasQuizPic::selectAnswerPic(int answer) {
  const size_t p = static_cast<size_t>(Balance::currentPlayer);
  // While the seat on turn is marked as AI, a selection made through this method is ignored.
  if (p < Balance::onAI.size() && Balance::onAI[p] == 1) return;
  showFrame(answer);
  if (eng::GameObject* panel = eng::find("CanvasQuizTxt"))
    if (auto* quiz = panel->getComponent<CanvasQuiz>()) quiz->setAnsfPicNum(answer);
}

void CanvasQuizPic::selectAnswerPicAI(int answer) {
  showFrame(answer);
}

void CanvasQuizPic::clearAnswPic() {
  for (eng::GameObject* o : arrAnsw)
    if (auto* tile = o ? o->getComponent<AnswerPrefabPic>() : nullptr) tile->setFramed(false);
}

void CanvasQuizPic::showFrame(int answer) {
  // Clearing first means that an out-of-range answer ends with no frame at all.
  clearAnswPic();
  if (answer < 0 || answer >= static_cast<int>(arrAnsw.size())) return;
  if (auto* tile = arrAnsw[static_cast<size_t>(answer)]->getComponent<AnswerPrefabPic>())
    tile->setFramed(true);
}
