// The title layer of a media event: one label over the board.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class CanvasText : public eng::Component {
 public:
  eng::ui::Text* myText = nullptr;

  void start() override;
  void setText(const std::string& str);
};
