// "003_Menu": the chosen game's menu with the seats, options, helps, donation and network
// play panels.
#pragma once

namespace eng {
class Scene;
}

void buildMenuScene(eng::Scene& scene);
void registerMenuScene();
