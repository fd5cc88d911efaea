// Markup and UTF-8 reading shared by the layout and the text inputs' helpers.
#pragma once

#include <string_view>
#include <vector>

#include "engine/text/text.h"

namespace eng::text::detail {

// Decodes one code point at `i`, advancing it; invalid bytes decode as U+FFFD, one byte each.
char32_t decode(std::string_view s, size_t& i);

// Runs of `rich` with the base size, colour and boldness; with `markup` false the text is
// taken literally (line breaks still split it).
std::vector<Run> parseRuns(std::string_view rich, int baseSize, Color baseColor, bool markup,
                           bool baseBold);

}  // namespace eng::text::detail
