/*
 * Builds the start-up scene: a backdrop and one canvas with the title, the loading text and the
 * version. The canvas root carries LoadSaveLine and Loading, and Loading receives pointers to the
 * two labels it may change. The scene manager runs the builder through the name registered at the
 * end.
 */
#include "scenes/loading_scene.h"

#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "frontend/loading.h"
#include "frontend/sound_manager.h"
#include "scenes/panels.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;

// Layout of the scene.
constexpr int kTitleFont = 150;
constexpr eng::Vec2 kTitleSize{1400, 220};
// The title spans 110 to 330 above the middle and the loading text 5 to 95, so 15 units stay free
// between them.
constexpr eng::Vec2 kTitlePosition{0, 220};
constexpr eng::Vec2 kLoadTextSize{1200, 90};
constexpr eng::Vec2 kLoadTextPosition{0, 50};
constexpr eng::Vec2 kVersionSize{600, 60};
constexpr eng::Vec2 kVersionPosition{-30, 24};

}  // namespace

void buildLoadingScene(eng::Scene& scene) {
  ensureSoundManager();
  scenes::buildBackdrop(scene);

  ui::Canvas& canvas = ui::makeCanvas(scene, "Loading", 10);
  eng::GameObject& root = canvas.gameObject();
  root.addComponent<LoadSaveLine>();
  auto& loading = root.addComponent<Loading>();

  ui::Text& title =
      ui::makeLabel(root, "title", "Velmora", kTitleFont,
                    ui::Place::center(kTitleSize, kTitlePosition), {255, 222, 89, 255});
  title.bold = true;
  scenes::addTitleOutline(title);
  loading.loadText =
      &ui::makeLabel(root, "000_loadingText", state::textOrEmpty("000_loadingText"), 56,
                     ui::Place::center(kLoadTextSize, kLoadTextPosition), {40, 52, 80, 255});
  // Made empty; its text has to come through the pointer in Loading.
  loading.version =
      &ui::makeLabel(root, "001_ver", "", 34,
                     ui::Place::at(ui::anchor::BottomRight, kVersionPosition, kVersionSize),
                     {40, 52, 80, 255}, ui::TextAnchor::LowerRight);
}

void registerLoadingScene() {
  eng::scenes().registerScene(scene::loading, buildLoadingScene);
}
