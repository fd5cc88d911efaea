/*
 * Gets text, nesting depth and numbers out of pugixml trees and raw strings. Both tree walks
 * follow the tree's own links and end on climbing back to the node they began at. The number
 * parsers share trim() and accept a text only as a whole, so callers can tell bad input from a
 * real zero.
 */
#include "content/xml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace content {

namespace {

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string innerText(const pugi::xml_node& node) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  // A walk along parent and sibling links: no recursion, so no nesting can exhaust the stack.
  std::string out;
  pugi::xml_node cur = node.first_child();
  while (cur) {
    const pugi::xml_node_type type = cur.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) out += cur.value();
    if (type == pugi::node_element && cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != node && !cur.next_sibling()) cur = cur.parent();
    if (cur == node) break;
    cur = cur.next_sibling();
  }
  return out;
}

int nestingDepth(const pugi::xml_node& node, int limit) {
  int depth = 0, deepest = 0;
  pugi::xml_node cur = node.first_child();
  if (cur) depth = 1;
  while (cur) {
    // Text nodes take part in the walk but do not count: for a child <a><b>x</b></a> the result is
    // 2, though x is visited at depth 3.
    if (cur.type() == pugi::node_element) deepest = std::max(deepest, depth);
    if (deepest > limit) return deepest;
    if (cur.first_child()) {
      cur = cur.first_child();
      ++depth;
      continue;
    }
    // Comparing with `node` first keeps the climb from running on into the siblings of the start
    // node.
    while (cur != node && !cur.next_sibling()) {
      cur = cur.parent();
      --depth;
    }
    if (cur == node) break;
    cur = cur.next_sibling();
  }
  return deepest;
}

std::string tooDeepText() {
  return "elements nested deeper than " + std::to_string(kMaxNesting) + " levels";
}

std::string tooLargeText() {
  return "larger than " + std::to_string(kMaxDocumentBytes >> 20) + " MB";
}

std::optional<int> parseInt(std::string_view text) {
  std::string_view s = trim(text);
  // std::from_chars accepts a minus sign but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Text left over is a failure: "12.5" stops at the point and gives nothing.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> parseFloat(std::string_view text) {
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float value = 0;
  auto [end, ec] =
      std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan"; the finite check refuses them.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::vector<std::string> split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find(sep, start);
    if (end == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string describeOffset(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) offset = 0;
  size_t limit = std::min(static_cast<size_t>(offset), text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < limit; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace content
