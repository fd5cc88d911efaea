// The menu scene's logic: its ten panel slots (loading, menu, seats, options, their helps,
// donation, network play), the way into a game, back to the catalogue and into network play.
// Every way out of the scene resets the per-game state first.
#pragma once

#include <array>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class MainMenu : public eng::Component {
 public:
  eng::GameObject* canvasLoad = nullptr;
  eng::GameObject* canvasMenu = nullptr;
  eng::GameObject* canvasPlayers = nullptr;
  eng::GameObject* canvasOptions = nullptr;
  eng::GameObject* canvasOptionHelp = nullptr;
  eng::GameObject* canvasModernHelp = nullptr;
  eng::GameObject* canvasDonate = nullptr;
  eng::GameObject* canvasNet = nullptr;
  eng::GameObject* canvasNetHelp = nullptr;
  eng::GameObject* exitButton = nullptr;
  eng::ui::Text* nameTitle = nullptr;
  // Slots: load, menu, players, (empty), options, option help, Modern help, donate, net,
  // net help.
  std::array<eng::GameObject*, 10> arrCanvas{};
  bool pauseSound = true;

  void start() override;

  void startNumPlayer();
  void startOptions();
  void startOptionsHelp();
  void startModernHelp();
  void startDonate();
  void startNet();
  void startNetHelp();
  void startBT();
  void startLocalNet();
  void loadBT();
  void startFastGame();
  void setLoading();
  void startGame();
  void loadScene();
  void toGeneralCanvas();
  void setExitButton(bool val);
  void exitToSelect();
  void loadSceneSelect();
  void loadSceneWWWSelect();
  void setCanvas(bool load, bool menu, bool players, bool slot3, bool options, bool optionHelp,
                 bool modernHelp, bool donate, bool net, bool netHelp);
  // Writes the settings record through the file reader on this object.
  void saveVar();

  // Puts the ten panels into their slots.
  void fillSlots();
  // The network play menu exists in this build (its entries work only then).
  static bool networkMenuAvailable();
};
