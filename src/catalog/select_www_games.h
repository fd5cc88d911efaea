// The row of a server's games: one entry per block (its first game), in document order or
// newest first, under the server's name. On the game-list panel of the server scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng::ui {
class Text;
class ScrollRect;
}  // namespace eng::ui

class SelectWWWGames : public eng::Component {
 public:
  eng::GameObject* lineGames = nullptr;
  eng::Template prefabGames;
  eng::ui::Text* blockName = nullptr;
  eng::ui::ScrollRect* scrollrect = nullptr;
  std::vector<eng::GameObject*> listblock;

  void setStartGamesList();
  void setUpdateSelectDate();
  void setUpdateSelectName();
  void clearBlocks();

 private:
  eng::GameObject* makeEntry(size_t block);
};
