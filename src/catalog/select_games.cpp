/*
 * Creates one entry under lineGames for each game in each block of Balance::blokSelect, in stored
 * order. Nothing here clears earlier entries, so a second call in the same scene would double the
 * list.
 */
#include "catalog/select_games.h"

#include "catalog/select_prefab.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"

void SelectGames::setStartGamesList() {
  if (!lineGames || !prefabGames) return;
  for (size_t a = 0; a < Balance::blokSelect.size(); ++a) {
    const BlockItem& block = Balance::blokSelect[a];
    for (size_t i = 0; i < block.listGames.size(); ++i) {
      const GameItem& game = block.listGames[i];
      eng::GameObject& entry = eng::instantiate(prefabGames, lineGames);
      // "game_" + block + game: block 1 game 12 and block 11 game 2 share a name; nothing
      // looks entries up by it.
      entry.setName("game_" + std::to_string(a) + std::to_string(i));
      auto* prefab = entry.getComponent<SelectPrefab>();
      if (!prefab) continue;
      if (prefab->gameName) prefab->gameName->setText(game.gamename);
      if (prefab->preview) {
        prefab->preview->texture = game.preview;
        prefab->preview->setEnabled(game.preview != nullptr);
      }
      if (prefab->downLine) prefab->downLine->setText(block.blockname);
      // These indices are how the entry finds its game again: SelectPrefab passes them to
      // SelectLogic::onInfoGames, so Balance::blokSelect must keep its order while the entries
      // exist.
      prefab->numblock = int(a);
      prefab->numgames = int(i);
    }
  }
}
