#include "app/scenes.h"

#include "engine/render/demo_scene.h"

namespace velmora {

void registerScenes() {
  eng::demo::registerRenderDemo();
}

}  // namespace velmora
