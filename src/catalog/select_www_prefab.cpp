/*
 * Hands the entry's block and game numbers to SelectServerLogic, or does nothing when none is
 * found.
 */
#include "catalog/select_www_prefab.h"

#include "catalog/select_server_logic.h"
#include "engine/core/engine.h"

void SelectWWWPrefab::selectGames() {
  if (eng::GameObject* o = eng::find("SelectServerLogic"))
    if (auto* logic = o->getComponent<SelectServerLogic>())
      logic->onInfoGamesWWW(numblock, numgames);
}
