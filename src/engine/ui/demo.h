// The scene "demo_ui": every widget of the toolkit on one screen, Latin and Cyrillic text with
// markup, an outlined label, a raw image showing a second camera.
#pragma once

#include "engine/core/scene.h"

namespace eng::ui {

void buildUiDemo(Scene& scene);
// Registers the builder as the scene "demo_ui".
void registerUiDemo();

}  // namespace eng::ui
