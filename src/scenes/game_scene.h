// The game scene "004_Game": the board, the tokens, the die and every panel of a game.
#pragma once

namespace eng {
class Scene;
}

void buildGameScene(eng::Scene& scene);
// Registers "004_Game" with the scene manager.
void registerGameScene();
