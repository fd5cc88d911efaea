// One text answer of the question panel: a button whose label shows the answer.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class AnswerPrefab : public eng::Component {
 public:
  // Room around the label: the row grows with a long answer, never below kMinHeight.
  static constexpr float kPadX = 28, kPadY = 16, kMinHeight = 92;

  int myNumber = 0;                    // 0-based answer number
  eng::ui::Image* myButton = nullptr;  // background, tinted while the answer is chosen

  // The button's tap: chooses this answer on the question panel.
  void setSelect();
  void setText(const std::string& answName);

  // The button's own label.
  eng::ui::Text* label() const;
  // Colours the answer as chosen or not.
  void setChosen(bool chosen);
};
