/*
 * Fills the panel from one catalogue entry and remembers its block and position, so that a later
 * play request can find the same entry again. showGame stores both numbers, and setGames turns
 * them back into a game identifier for SelectLogic. Positions outside the catalogue are ignored.
 */
#include "catalog/info_games.h"

#include "catalog/select_logic.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "state/balance.h"
#include "state/text.h"

void InfoGames::start() {
  logic();
}

// Looked up on first need and kept; while the object is not found the result is null, and the next
// call tries again.
SelectLogic* InfoGames::logic() {
  if (!selectLogic)
    if (eng::GameObject* o = eng::find("SelectLogic")) selectLogic = o->getComponent<SelectLogic>();
  return selectLogic;
}

void InfoGames::setInfoGames(int i, int j) {
  // A bad position returns before anything is filled in, so the panel keeps the game it showed.
  if (i < 0 || size_t(i) >= Balance::blokSelect.size()) return;
  const auto& games = Balance::blokSelect[size_t(i)].listGames;
  if (j < 0 || size_t(j) >= games.size()) return;
  showGame(games[size_t(j)], i, j);
}

void InfoGames::showGame(const GameItem& g, int i, int j) {
  if (scrollrect) scrollrect->setVerticalNormalizedPosition(1);
  if (nameGame) nameGame->setText(g.gamename);
  if (author) author->setText(state::textOrEmpty("006_Autor") + g.author);
  if (dateload) dateload->setText(state::textOrEmpty("016_Date") + g.dateload);
  if (description) description->setText(g.description);
  if (idgame) idgame->setText("ID:" + g.id);
  if (pictureGame) {
    pictureGame->texture = g.preview;
    pictureGame->setEnabled(g.preview != nullptr);
  }
  linkAuthor = g.authorlink;
  Balance::linkAuthor = g.authorlink;
  numBlock = i;
  numberGame = j;
  if (linkButton) linkButton->setActive(!linkAuthor.empty());
}

void InfoGames::setGames() {
  // The numbers are checked again, as blokSelect may have changed since showGame stored them.
  if (numBlock < 0 || size_t(numBlock) >= Balance::blokSelect.size()) return;
  const auto& games = Balance::blokSelect[size_t(numBlock)].listGames;
  if (numberGame < 0 || size_t(numberGame) >= games.size()) return;
  if (SelectLogic* l = logic()) l->onStartLoadGame(games[size_t(numberGame)].id);
}

void InfoGames::setExit() {
  if (SelectLogic* l = logic()) l->returnInfogames();
}

void InfoGames::setLinkAuthor() {
  if (linkAuthor.empty()) return;
  // The platform opens http and https links only; anything else stays closed.
  if (!eng::platform().openURL(linkAuthor)) eng::log("author link not opened: " + linkAuthor);
}
