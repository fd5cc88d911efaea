// The result layer of a quiz: "right" or "wrong", the answer's comment and the symbol of what
// the answer leads to; closing it hands the result to the turn controller.
#pragma once

#include <array>
#include <string>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class CanvasQuizAnswer : public eng::Component {
 public:
  eng::GameObject* symbol_1 = nullptr;  // extra throw
  eng::GameObject* symbol_2 = nullptr;  // missed turn
  eng::GameObject* symbol_3 = nullptr;  // back to the start
  eng::GameObject* symbol_4 = nullptr;  // move symbol "s"
  eng::GameObject* symbol_5 = nullptr;  // move symbol "w"; also "!" for no move
  eng::GameObject* symbol_6 = nullptr;  // move symbol "a"
  eng::GameObject* symbol_7 = nullptr;  // move symbol "d"
  eng::ui::Text* text_4 = nullptr;
  eng::ui::Text* text_5 = nullptr;
  eng::ui::Text* text_6 = nullptr;
  eng::ui::Text* text_7 = nullptr;
  eng::ui::Text* textDefault = nullptr;   // "right" / "wrong"
  eng::GameObject* textAnswer = nullptr;  // the answer's comment (its label)
  std::array<eng::GameObject*, 8> arrSymbol{};
  std::array<eng::ui::Text*, 8> arrText{};
  int myType = 0;
  int numMoveTo = 1;
  std::string myTypemove;

  void start() override;

  // Fills the panel for answer numAnsw of question numQuiz and works out the result.
  void setAnswer(int numQuiz, int numAnsw);
  void endQuiz();

  // The symbol entry shown, -1 for none (for tests and tools).
  int shownSymbol() const;

 private:
  void fillArrays();
  void showSymbol(int entry, const std::string& label);
  void hideSymbols();
  int commentFont_ = 0;  // the comment label's size as designed
};
