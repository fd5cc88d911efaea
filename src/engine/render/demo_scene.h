// A small scene that shows what the world pass draws: coloured sprites, rotated and
// half-transparent, a text mesh in two scripts with a coloured run, and the die.
#pragma once

#include "engine/core/scene.h"

namespace eng::demo {

void buildRenderDemo(Scene& scene);
// Registers the builder as the scene "demo_render".
void registerRenderDemo();

}  // namespace eng::demo
