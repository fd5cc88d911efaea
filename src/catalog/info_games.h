// The information panel of one catalogue game: title, author, date, description,
// identifier, preview, the author-link button, and the play and back buttons.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "state/records.h"

namespace eng::ui {
class Text;
class RawImage;
class ScrollRect;
}  // namespace eng::ui
class SelectLogic;

class InfoGames : public eng::Component {
 public:
  eng::ui::Text* nameGame = nullptr;
  eng::ui::Text* author = nullptr;
  eng::ui::Text* dateload = nullptr;
  eng::ui::Text* description = nullptr;
  eng::ui::Text* idgame = nullptr;
  eng::ui::RawImage* pictureGame = nullptr;
  eng::GameObject* linkButton = nullptr;
  eng::ui::ScrollRect* scrollrect = nullptr;
  SelectLogic* selectLogic = nullptr;  // found at start
  std::int32_t numBlock = 0;
  std::int32_t numberGame = 0;
  std::string linkAuthor;

  void start() override;
  // Shows game j of block i of Balance::blokSelect.
  void setInfoGames(int i, int j);
  void setGames();
  void setExit();
  // Opens linkAuthor in the browser (http and https links only).
  void setLinkAuthor();

 protected:
  // Fills the panel with game `g`, game j of block i of its catalogue.
  void showGame(const GameItem& g, int i, int j);

 private:
  SelectLogic* logic();
};
