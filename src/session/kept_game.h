// The game in progress in the window, kept in the data folder as it is played: the game file
// games/current.game, every finished turn appended as it ends. After the window was closed or
// the program killed mid-game, the menu of that game offers to continue it: its finished turns
// are played again on the simulated clock (the window keeps drawing) and the game goes on at
// the same turn with the same seats. Starting another game replaces it; a finished game moves
// into games/history (the last 20), from where the win panel watches it again. Network games
// are kept for watching only.
#pragma once

#include <filesystem>
#include <string>

#include "state/result.h"

namespace session {

// How many finished games the history keeps.
constexpr int kKeptHistory = 20;

std::filesystem::path keptGamePath();
std::filesystem::path historyFolder();
// The name of the game in the store: SERVER/ID for a downloaded one, else its identifier.
std::string storedGame();

// Called as the game scene is built for a game the menu started: starts a new kept game
// (nothing happens for a game another part of the session plays or watches).
void keepStartedGame();
// True when a game of `game` was left unfinished and can be continued (same documents).
bool canContinue(const std::string& game);
// Continues the kept game: its seats and rules into the store, its turns played again.
state::Status continueKeptGame();
// Watches the last finished game again (the win panel's "Watch again").
state::Status watchLastGame();
// The newest finished game of the history; empty when there is none.
std::filesystem::path lastFinishedGame();

}  // namespace session
