/*
 * Calls the registration function of each scene module in turn, the two engine demos first and
 * then the program's own scenes, so one call covers them.
 */
#include "app/scenes.h"

#include "engine/render/demo_scene.h"
#include "engine/ui/demo.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/net_scene.h"
#include "scenes/select_scene.h"
#include "scenes/select_server_scene.h"

namespace velmora {

void registerScenes() {
  eng::demo::registerRenderDemo();
  eng::ui::registerUiDemo();
  registerGameScene();
  registerLoadingScene();
  registerSelectScene();
  registerSelectServerScene();
  registerMenuScene();
  registerNetScene();
}

}  // namespace velmora
