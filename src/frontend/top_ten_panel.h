// The ten best results of the current game's leaderboard: place, player, turns, rule set and
// date, the row's token dot in the winner's seat colour. Shown over the win panel by the
// leaderboard panel; closing it goes back to the win panel.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "services/game_services.h"

namespace eng::ui {
class Text;
}

class TopTenPanel : public eng::Component {
 public:
  static constexpr int rowCount = 10;
  struct Row {
    eng::ui::Text* place = nullptr;
    eng::ui::Text* player = nullptr;
    eng::ui::Text* turns = nullptr;
    eng::ui::Text* rules = nullptr;
    eng::ui::Text* date = nullptr;
  };
  std::array<Row, rowCount> rows{};
  eng::ui::Text* title = nullptr;
  eng::ui::Text* empty = nullptr;  // "no results yet"

  // Fills the rows (the first `rowCount` entries) and shows the panel.
  void show(const std::string& gameTitle, const std::vector<services::ScoreEntry>& entries);
  void close();
};
