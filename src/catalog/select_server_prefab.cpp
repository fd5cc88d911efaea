/*
 * Passes the choice of a server on to the scene's SelectServerLogic by the entry's stored number,
 * and blocks it for servers without games.
 */
#include "catalog/select_server_prefab.h"

#include "catalog/select_server_logic.h"
#include "engine/core/engine.h"
#include "engine/ui/selectable.h"

void selectServerPrefab::start() {
  if (buttonListServer && servernumgames == 0) buttonListServer->interactable = false;
}

void selectServerPrefab::selectServer() {
  if (servernumgames == 0) return;
  if (eng::GameObject* o = eng::find("SelectServerLogic"))
    if (auto* logic = o->getComponent<SelectServerLogic>()) logic->onListGames(numserver);
}
