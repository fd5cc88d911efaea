// The catalogue scene "002_Select": main menu, game list, information panel, quit
// confirmation, about, news, server about and language panels, and the logic object
// "SelectLogic".
#pragma once

namespace eng {
class Scene;
}

void buildSelectScene(eng::Scene& scene);
// Registers "002_Select" with the scene manager.
void registerSelectScene();
