// Dates of server lists and game headers, and the newest-first order of their rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace catalog {

// "dd.MM.yyyy" exactly (two-digit day, two-digit month, four-digit year, full stops, a real
// calendar day) as yyyymmdd; 0, earlier than any date, when the text is anything else.
std::int32_t parseDate(std::string_view text);

// Rows with a date after 9 February 1975, latest first (equal dates keep their order), then
// the rest in their order: the selection both rows use, over the dates in row order. Gives
// the positions in the new order.
std::vector<size_t> newestFirst(const std::vector<std::int32_t>& dates);

}  // namespace catalog
