/*
 * Passes the entry's stored indices to the scene's SelectLogic, found by object name.
 */
#include "catalog/select_prefab.h"

#include "catalog/select_logic.h"
#include "engine/core/engine.h"

void SelectPrefab::selectGames() {
  if (eng::GameObject* o = eng::find("SelectLogic"))
    if (auto* logic = o->getComponent<SelectLogic>()) logic->onInfoGames(numblock, numgames);
}
