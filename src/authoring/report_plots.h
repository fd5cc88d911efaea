// Pictures of a balance report: the game-length distribution (exact curve over the played
// bars), each seat's chance to win, and a heat map of where throws end, drawn over the board
// picture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/balance_report.h"
#include "board/board_reader.h"

namespace authoring {

// Writes length.png, win.png and stops.png into `dir` (made when missing). `boardPicture` is
// the game's board picture file, `height` the document's cut of it (0: the whole picture).
// Returns the files written; `error` says what could not be.
std::vector<std::filesystem::path> writePlots(const std::filesystem::path& dir,
                                              const BalanceReport& report,
                                              const board::BoardDescription& board,
                                              const std::filesystem::path& boardPicture, int height,
                                              std::string& error);

}  // namespace authoring
