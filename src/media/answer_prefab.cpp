/*
 * Passes a tap on a text answer to the question panel by its number, and draws that answer's text
 * and chosen state.
 */
#include "media/answer_prefab.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "media/canvas_quiz.h"
#include "state/balance.h"

void AnswerPrefab::setSelect() {
  if (eng::GameObject* panel = eng::find("CanvasQuizTxt"))
    if (auto* quiz = panel->getComponent<CanvasQuiz>()) quiz->selectAnswer(myNumber);
}

eng::ui::Text* AnswerPrefab::label() const {
  return eng::ui::labelOf(gameObject());
}

void AnswerPrefab::setText(const std::string& answName) {
  eng::ui::Text* t = label();
  if (!t) return;
  t->setText(answName);
  eng::ui::RectTransform& r = eng::ui::rectOf(gameObject());
  const eng::Vec2 size = r.size();
  // The text is measured at the row's width less 56, and 32 is added to its height: text 100 high
  // gives a row of 132, while text 40 high would give 72 and is raised to 92.
  const float height = t->preferredSize(size.x - 2 * kPadX).y + 2 * kPadY;
  r.setSize({size.x, std::max(kMinHeight, height)});
}

void AnswerPrefab::setChosen(bool chosen) {
  if (eng::ui::Text* t = label())
    t->color = chosen ? Balance::onSelectAnswer : Balance::offSelectAnswer;
  if (myButton) myButton->color = {255, 255, 255, static_cast<std::uint8_t>(chosen ? 15 : 0)};
}
