// The layer of panels over the board of the game scene: the running game's controls, the
// pause panel and its sub-panels, the win panel, the loading panel and the dimmed background.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class Scene;
}
namespace eng::ui {
class Image;
class Text;
class Button;
}  // namespace eng::ui

class CanvasGame : public eng::Component {
 public:
  eng::GameObject* canvasLoad = nullptr;
  eng::GameObject* canvasPause = nullptr;
  eng::GameObject* canvasOption = nullptr;
  eng::GameObject* canvasOptionHelp = nullptr;
  eng::GameObject* canvasBugs = nullptr;
  eng::GameObject* canvasWin = nullptr;
  eng::GameObject* canvasHelp = nullptr;
  eng::GameObject* canvaFon = nullptr;
  eng::GameObject* canvasGame = nullptr;
  eng::GameObject* canvasLegend = nullptr;  // what the point symbols mean (the sixth slot)
  eng::ui::Image* fishkaWin1 = nullptr;
  eng::ui::Image* fishkaWin2 = nullptr;
  eng::ui::Text* numHod = nullptr;
  eng::ui::Text* numPlayer = nullptr;
  eng::ui::Text* nameGame = nullptr;
  eng::GameObject* linkButton = nullptr;
  eng::ui::Text* winWords = nullptr;     // "You won!", "Blue won", ...
  std::vector<eng::ui::Text*> winMarks;  // the seat's mark on the win panel's tokens
  eng::ui::Button* playAgain = nullptr;  // the same seats and rules once more
  // Slots: pause, option, option help, bugs, win, help, legend, game, load, background.
  std::array<eng::GameObject*, 10> arrCanvas{};
  bool pauseSound = true;
  eng::ui::Button* setOptions = nullptr;

  void start() override;

  void setGame();
  void setPause();
  void setOption();
  void setOptionHelp();
  void setcanvasBugs();
  void setcanvasHelp();
  void setcanvasLegend();
  void setcanvasWin(int numWinPlayer);
  void setExit();
  void setLinkAuthor();
  // A new game of the same game with the same seats and rules (not in a network game).
  void setPlayAgain();
  static std::string playAgainText();
  void setCanvas(bool pause, bool option, bool optionHelp, bool bugs, bool win, bool help,
                 bool slot6, bool game, bool load, bool fon);

  // The seat whose win the panel shows; 0 before any win.
  int winner() const { return winner_; }
  // Puts the ten panels into their slots.
  void fillSlots();

 private:
  int winner_ = 0;
};
