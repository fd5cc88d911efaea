// "001_Loading", the start-up scene: the title, the version and the settings read.
#pragma once

namespace eng {
class Scene;
}

void buildLoadingScene(eng::Scene& scene);
void registerLoadingScene();
