// One entry of the server row: name, preview and number of games; its button opens the
// server's game catalogue. A server without games cannot be chosen.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace eng::ui {
class Text;
class RawImage;
class Button;
}  // namespace eng::ui

class selectServerPrefab : public eng::Component {
 public:
  eng::ui::Text* serverName = nullptr;
  eng::ui::RawImage* previewServer = nullptr;
  eng::ui::Text* countGame = nullptr;
  eng::ui::Button* buttonListServer = nullptr;
  eng::ui::Text* updatedMark = nullptr;  // "updated" since this device last saw the server
  std::int32_t numserver = 0;
  std::int32_t serverdateSort = 0;  // yyyymmdd, 0 when the date does not parse
  std::int32_t servernumgames = 0;

  void start() override;
  void selectServer();
};
