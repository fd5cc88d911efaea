// The server scene "007_SelectServer": the row of servers, a server's row of games, the
// loading-information panel ("loadingserverInfo" and its exit), a game's information panel,
// about, the game-by-identifier panel, and the logic object "SelectServerLogic".
#pragma once

namespace eng {
class Scene;
}

void buildSelectServerScene(eng::Scene& scene);
// Registers "007_SelectServer" with the scene manager.
void registerSelectServerScene();
