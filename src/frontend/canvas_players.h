// The seat panel: four seat buttons, the count of active seats, and the way out (back to the
// menu or into the game), both of which store the seats.
//
// The turn order plays seats 1 to `numPlayers`, so the active seats stay contiguous: seats 1
// and 2 cannot be off (their buttons' myTypeMax is 1) and seat 3 off turns seat 4 off.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}
class PlayerButton;
class MainMenu;

class CanvasPlayers : public eng::Component {
 public:
  PlayerButton* player1 = nullptr;
  PlayerButton* player2 = nullptr;
  PlayerButton* player3 = nullptr;
  PlayerButton* player4 = nullptr;
  eng::ui::Text* numPlayersText = nullptr;
  std::array<PlayerButton*, 5> myBut{};
  std::vector<int> currentButton;
  int numPlayers = 0;
  // The store's seat array itself: `Balance::onAI`, which a quick game may replace.
  std::vector<int>* onAI = nullptr;
  MainMenu* mainMenu = nullptr;

  void start() override;
  // Shows the stored seats (0.5 s after start).
  void startPause();
  void changeType(int myNumber, int myType);
  void сheckNumPlayers();
  void changeBalanceVars();
  void setExit();
  void setStartGame();

 private:
  void prepare();
  bool shown_ = false;  // startPause has run
};
