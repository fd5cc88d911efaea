// The game list of the catalogue scene: one entry per game of Balance::blokSelect, built
// once per visit of the scene.
#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"

class SelectGames : public eng::Component {
 public:
  eng::GameObject* lineGames = nullptr;  // the container that arranges the entries
  eng::Template prefabGames;             // one entry; carries SelectPrefab

  void setStartGamesList();
};
