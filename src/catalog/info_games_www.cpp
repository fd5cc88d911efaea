/*
 * Reuses the InfoGames panel for the games of Balance::blokSelectWWW: showGame of the base fills
 * it and stores the position, while play and back go to SelectServerLogic instead of SelectLogic.
 */
#include "catalog/info_games_www.h"

#include "catalog/select_server_logic.h"
#include "engine/core/engine.h"
#include "state/balance.h"

void InfoGamesWWW::start() {
  serverLogic();
}

SelectServerLogic* InfoGamesWWW::serverLogic() {
  if (!selectServerLogic)
    if (eng::GameObject* o = eng::find("SelectServerLogic"))
      selectServerLogic = o->getComponent<SelectServerLogic>();
  return selectServerLogic;
}

void InfoGamesWWW::setInfoGamesWWW(int i, int j) {
  if (i < 0 || size_t(i) >= Balance::blokSelectWWW.size()) return;
  const auto& games = Balance::blokSelectWWW[size_t(i)].listGames;
  if (j < 0 || size_t(j) >= games.size()) return;
  showGame(games[size_t(j)], i, j);
}

void InfoGamesWWW::setGames() {
  // The base setGames is not virtual: called through an InfoGames pointer, it would apply this
  // position to Balance::blokSelect, the wrong catalogue.
  if (numBlock < 0 || size_t(numBlock) >= Balance::blokSelectWWW.size()) return;
  const auto& games = Balance::blokSelectWWW[size_t(numBlock)].listGames;
  if (numberGame < 0 || size_t(numberGame) >= games.size()) return;
  if (SelectServerLogic* l = serverLogic()) l->onStartLoadGameWWW(games[size_t(numberGame)].id);
}

void InfoGamesWWW::setExit() {
  if (SelectServerLogic* l = serverLogic()) l->returnInfogames();
}
