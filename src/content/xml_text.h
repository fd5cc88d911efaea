// Small helpers shared by every XML reader: inner text and locale-independent numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The text of every text and CDATA node below `node`, concatenated in document order.
// pugixml's child_value() only gives the first text node.
std::string innerText(const pugi::xml_node& node);

// Limits every document reader applies before walking a document. The documents of a real
// game are a few kilobytes and three or four elements deep; the limits leave ample room.
inline constexpr std::size_t kMaxDocumentBytes = 8u << 20;
inline constexpr int kMaxNesting = 64;

// How deeply elements nest below `node` (its children are level 1). The walk stops as soon
// as it passes `limit`, so the answer is exact only up to limit + 1.
int nestingDepth(const pugi::xml_node& node, int limit);
// What a reader says of a document past those limits.
std::string tooDeepText();   // "elements nested deeper than 64 levels"
std::string tooLargeText();  // "larger than 8 MB"

// A decimal integer with optional surrounding white space and sign ("12", " -3 ", "+7").
// Empty, fractional or out-of-range text gives nothing.
std::optional<int> parseInt(std::string_view text);

// A decimal number with a point as separator ("1.5", "-0.25", "2", " 3.0 ").
std::optional<float> parseFloat(std::string_view text);

// Splits at every `sep`; "a;b;" gives "a", "b", "". An empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, char sep);

// Where a parse failed, for log lines: "line 3, column 7".
std::string describeOffset(std::string_view text, std::ptrdiff_t offset);

}  // namespace content
