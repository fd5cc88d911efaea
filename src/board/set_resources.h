// Builds the board of the current game: places the board picture and creates one point
// object per board point from the board strings of the store.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace eng {
class SpriteRenderer;
}

class SetResources : public eng::Component {
 public:
  eng::GameObject* gameMap = nullptr;
  eng::Template prefab;  // the point template
  eng::GameObject* root = nullptr;
  eng::SpriteRenderer* mapSprite = nullptr;
  eng::SpriteRenderer* shadowMask = nullptr;
  bool onLoadData = false;
  std::vector<std::string> sizezone;  // split entry of the point being made

  // Why the board could not be built; empty after a good build.
  std::string loadError;

  void start() override;

  void startPause();
  void ApplyResources();
  // Returns false (and leaves onLoadData false) when the board strings cannot make a board.
  bool createPoints();
};
