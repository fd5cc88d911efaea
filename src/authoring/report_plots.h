// Pictures of a balance report, drawn with Cairo as PNG and SVG: the game-length distribution
// (exact curve over the played bars), each seat's chance to win beside the fair share 1/N, and
// a heat map of where throws end over the dimmed board picture with its colour scale. Ticks
// fall on round values (1, 2 or 5 times a power of ten).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/balance_report.h"
#include "board/board_reader.h"

namespace authoring {

// A round step for about `count` ticks over `range`: 1, 2 or 5 times a power of ten, the
// smallest of them not below range / count.
double niceStep(double range, int count);
// A tick's value as text with the decimals its step needs ("6 %", "0.5 %", "120").
std::string tickText(double value, double step, bool percent);

// Writes length, win and stops, each as .png and .svg, into `dir` (made when missing), with
// their words in `lang` ("ru" or "en"). `boardPicture` is the game's board picture file,
// `height` the document's cut of it (0: the whole picture). Returns the files written;
// `error` says what could not be.
std::vector<std::filesystem::path> writePlots(const std::filesystem::path& dir,
                                              const BalanceReport& report,
                                              const board::BoardDescription& board,
                                              const std::filesystem::path& boardPicture, int height,
                                              std::string& error, const std::string& lang = "en");

}  // namespace authoring
