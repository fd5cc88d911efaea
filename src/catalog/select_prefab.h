// One entry of the catalogue's game list: title, preview and block name; its button opens
// the game's information panel.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
class RawImage;
}  // namespace eng::ui

class SelectPrefab : public eng::Component {
 public:
  eng::ui::Text* gameName = nullptr;
  eng::ui::RawImage* preview = nullptr;
  eng::ui::Text* downLine = nullptr;
  std::int32_t numblock = 0;
  std::int32_t numgames = 0;

  void selectGames();
};
