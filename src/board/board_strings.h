// Splitting and number reading of the board strings: entries at ";", fields at "|".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace board {

std::vector<std::string> split(std::string_view text, char sep);
// Whole numbers and decimals with a point as separator; surrounding blanks are allowed.
std::optional<int> parseInt(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

}  // namespace board
