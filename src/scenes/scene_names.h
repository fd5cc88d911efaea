// The names scenes are registered and loaded by. Holds names only, so every layer may include
// it (the one header of scenes/ that the game code below sees).
#pragma once

namespace scenes {

inline constexpr const char* loading = "001_Loading";  // start-up: settings, then the catalogue
inline constexpr const char* select = "002_Select";    // the shipped catalogue
inline constexpr const char* menu = "003_Menu";        // seats and options of the chosen game
inline constexpr const char* game = "004_Game";        // the board and the panels of a game
inline constexpr const char* menuBluetooth = "005_MenuBluetooth";  // network play
inline constexpr const char* selectServer = "007_SelectServer";    // game servers

}  // namespace scenes
