// The information panel of a server game: the panel of a shipped game, filled from the held
// server catalogue; play downloads the game.
#pragma once

#include "catalog/info_games.h"

class SelectServerLogic;

class InfoGamesWWW : public InfoGames {
 public:
  SelectServerLogic* selectServerLogic = nullptr;  // found at start

  void start() override;
  // Shows game j of block i of Balance::blokSelectWWW.
  void setInfoGamesWWW(int i, int j);
  void setGames();
  void setExit();

 private:
  SelectServerLogic* serverLogic();
};
