#include "app/scenes.h"

#include "engine/render/demo_scene.h"
#include "scenes/game_scene.h"

namespace velmora {

void registerScenes() {
  eng::demo::registerRenderDemo();
  registerGameScene();
}

}  // namespace velmora
