// The info panel: flashes a symbol over the board for move events (extra throw, missed turn,
// back to the start, move forward or back by a count).
#pragma once

#include <array>
#include <string>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class CanvasInfo : public eng::Component {
 public:
  eng::GameObject* symbol_1 = nullptr;
  eng::GameObject* symbol_2 = nullptr;
  eng::GameObject* symbol_3 = nullptr;
  eng::GameObject* symbol_4 = nullptr;
  eng::GameObject* symbol_5 = nullptr;
  eng::GameObject* symbol_6 = nullptr;
  eng::GameObject* symbol_7 = nullptr;
  eng::GameObject* symbol_8 = nullptr;
  eng::ui::Text* text_4 = nullptr;
  eng::ui::Text* text_5 = nullptr;
  eng::ui::Text* text_6 = nullptr;
  eng::ui::Text* text_7 = nullptr;
  std::array<eng::GameObject*, 9> arrObj{};
  std::array<eng::ui::Text*, 9> arrText{};
  float timeReset = 1;

  void start() override;

  void setSymbol(int num);
  void setSymbolMove(const std::string& type);
  void resetSymbol();
  void clearData();

  bool showing() const;

 private:
  void showPanel(bool show);
};
