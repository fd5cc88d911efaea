// The names scenes are registered and loaded by. Names only, kept below every game folder so
// that the code which loads a scene and the scene which registers it spell it the same way.
#pragma once

namespace scene {

inline constexpr const char* loading = "001_Loading";  // start-up: settings, then the catalogue
inline constexpr const char* select = "002_Select";    // the shipped catalogue
inline constexpr const char* menu = "003_Menu";        // seats and options of the chosen game
inline constexpr const char* game = "004_Game";        // the board and the panels of a game
inline constexpr const char* menuBluetooth = "005_MenuBluetooth";  // network play
inline constexpr const char* selectServer = "007_SelectServer";    // game servers

}  // namespace scene
