// The picture-question layer (object "CanvasQuizPic"): the question and a scrolling row of
// picture tiles; the chosen tile shows its frame.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng::ui {
class Text;
}

class CanvasQuizPic : public eng::Component {
 public:
  eng::GameObject* scrollContentPic = nullptr;  // row that holds the tiles
  eng::Template answerPrefPic;                  // builds one tile
  eng::ui::Text* question = nullptr;
  std::vector<eng::GameObject*> arrAnsw;
  int answerAI = 0;

  void startQuizPic(int numQuiz);
  void selectAnswerPic(int answer);
  void selectAnswerPicAI(int answer);
  void clearAnswPic();

 private:
  void showFrame(int answer);
  // A row narrower than its view stands in the middle of it.
  void centreRow();
  int questionFont_ = 0;  // the question label's size as designed
};
