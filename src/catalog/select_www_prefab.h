// One entry of a server's game row: the first game of a block (title, preview) with the
// block's name; its button opens the game's information panel.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
class RawImage;
}  // namespace eng::ui

class SelectWWWPrefab : public eng::Component {
 public:
  eng::ui::Text* gameName = nullptr;
  eng::ui::RawImage* preview = nullptr;
  eng::ui::Text* downLine = nullptr;
  eng::ui::Text* updatedMark = nullptr;  // "updated" since this device last saw the game
  std::int32_t numblock = 0;
  std::int32_t numgames = 0;
  std::int32_t gamedateSort = 0;  // yyyymmdd, 0 when the date does not parse

  void selectGames();
};
