// The network-play scene "005_MenuBluetooth": the three network modes (only the local network
// offered), the player's name, creating a game or connecting to one by address, the seats of
// the game, the messages and the help; back leads to "003_Menu".
#pragma once

namespace eng {
class Scene;
}

void buildNetScene(eng::Scene& scene);
// Registers "005_MenuBluetooth" with the scene manager.
void registerNetScene();
