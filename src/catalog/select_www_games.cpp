/*
 * Builds the row of game entries from Balance::blokSelectWWW and rebuilds it when the order
 * changes. setStartGamesList makes the entries in block order; setUpdateSelectDate reads dates and
 * block numbers back from them, destroys them and makes new ones by date. Balance::setUpdateGame
 * remembers the chosen order for the next start. Each entry carries its block's index, which holds
 * only while the catalogue is unchanged.
 */
#include "catalog/select_www_games.h"

#include "catalog/date_order.h"
#include "catalog/seen_dates.h"
#include "catalog/select_www_prefab.h"
#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "state/balance.h"

namespace {
// The server is part of the key, so equal game ids on two servers keep separate dates.
std::string seenKey(const std::string& game) {
  return "game/" + Balance::serverId + "/" + game;
}
}  // namespace

void SelectWWWGames::clearBlocks() {
  for (eng::GameObject* e : listblock)
    if (e) eng::destroy(*e);
  listblock.clear();
  if (scrollrect) scrollrect->setHorizontalNormalizedPosition(0);
}

eng::GameObject* SelectWWWGames::makeEntry(size_t a) {
  if (!prefabGames || !lineGames || a >= Balance::blokSelectWWW.size()) return nullptr;
  const BlockItem& block = Balance::blokSelectWWW[a];
  // Every block holds a game as the catalogue is read; an empty one is never listed.
  if (block.listGames.empty()) return nullptr;
  const GameItem& first = block.listGames.front();
  eng::GameObject& entry = eng::instantiate(prefabGames, lineGames);
  entry.setName("game_" + std::to_string(a));
  if (auto* p = entry.getComponent<SelectWWWPrefab>()) {
    if (p->gameName) p->gameName->setText(first.gamename);
    if (p->preview) {
      p->preview->texture = first.preview;
      p->preview->setEnabled(first.preview != nullptr);
    }
    if (p->downLine) p->downLine->setText(block.blockname);
    p->numblock = std::int32_t(a);
    p->numgames = 0;
    p->gamedateSort = catalog::parseDate(first.dateload);
    if (p->updatedMark)
      p->updatedMark->gameObject().setActive(
          catalog::SeenDates::get().isNewer(seenKey(first.id), p->gamedateSort));
  }
  return &entry;
}

void SelectWWWGames::setStartGamesList() {
  clearBlocks();
  for (size_t a = 0; a < Balance::blokSelectWWW.size(); ++a)
    if (eng::GameObject* e = makeEntry(a)) listblock.push_back(e);
  if (Balance::setUpdateGame) setUpdateSelectDate();
  if (blockName) blockName->setText(Balance::serverName);
  // Dates are recorded only after the entries exist, since makeEntry compares with the earlier
  // ones to decide the mark.
  for (const BlockItem& b : Balance::blokSelectWWW)
    if (!b.listGames.empty())
      catalog::SeenDates::get().see(seenKey(b.listGames.front().id),
                                    catalog::parseDate(b.listGames.front().dateload));
  catalog::SeenDates::get().save();
}

void SelectWWWGames::setUpdateSelectDate() {
  if (scrollrect) scrollrect->setHorizontalNormalizedPosition(0);
  // Copied out first because clearBlocks destroys the entries that hold them. With dates {5, 9}
  // for blocks {0, 2}, index 1 comes first, so block 2 is made before block 0.
  std::vector<std::int32_t> dates, blocks;
  for (eng::GameObject* e : listblock) {
    auto* p = e ? e->getComponent<SelectWWWPrefab>() : nullptr;
    if (!p) continue;
    dates.push_back(p->gamedateSort);
    blocks.push_back(p->numblock);
  }
  clearBlocks();
  for (size_t k : catalog::newestFirst(dates))
    if (eng::GameObject* e = makeEntry(size_t(blocks[k]))) listblock.push_back(e);
  if (!listblock.empty()) Balance::setUpdateGame = true;
}

void SelectWWWGames::setUpdateSelectName() {
  if (scrollrect) scrollrect->setHorizontalNormalizedPosition(0);
  // The flag must fall first, or setStartGamesList would sort by date again.
  Balance::setUpdateGame = false;
  setStartGamesList();
}
