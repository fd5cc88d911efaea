/*
 * Turns UTF-8 text with simple tags into runs of one style each, and counts and steps through code
 * points. The parser walks the text once: a tag changes the style stacks, and other characters
 * gather in a current run that is closed at a line break or a real change of style. Text that is
 * not a recognised tag stays in the output as written. Stepping, counting and byte offsets share
 * one decoder, so they agree on malformed input too.
 */
#include "engine/text/markup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/text/font_cache.h"

namespace eng::text {

namespace detail {

// Needs i < s.size(). The lead byte gives the length; a bad lead, a cut-off sequence or a bad
// continuation byte yields U+FFFD and moves on one byte only, so a valid character right after it
// is still read and loops always advance.
char32_t decode(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for E2 82 AC, len is 3 and E2 & 0x0F is 2, then six
  // bits from each following byte make 0x20AC.
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += len;
  return c;
}

}  // namespace detail

using namespace detail;

namespace {

// ---------------------------------------------------------------- markup

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

// Strips outer spaces, then one matching pair of quotes; spaces inside the quotes stay.
std::string_view trimQuotes(std::string_view v) {
  while (!v.empty() && (v.front() == ' ')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ')) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// Accepts a plain number or a percentage of base, and leaves out alone on failure. The whole value
// must parse, so "12px" is refused, as are zero, negatives and NaN.
bool parseSize(std::string_view v, int base, int& out) {
  v = trimQuotes(v);
  bool percent = false;
  if (!v.empty() && v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  if (v.empty()) return false;
  double n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc{} || p != v.data() + v.size() || !(n > 0)) return false;
  if (percent) n = base * n / 100.0;
  // Capped before rounding, since lround of a huge double has no defined result; the clamp below
  // then lifts a size such as 0.2, which rounds to 0, to 1.
  n = std::min(n, double(kMaxPixelSize));
  out = std::clamp(static_cast<int>(std::lround(n)), 1, kMaxPixelSize);
  return true;
}

// The styles in force while parsing. The bottom entry of each stack is the base style and is never
// popped, so back() and front() are always valid; bold is a nesting depth.
struct Styles {
  std::vector<int> size;
  std::vector<Color> color;
  int bold = 0;
};

// Recognised tag at s[i] == '<': applies it and returns its length, or 0 when the text there
// is not markup (it is then shown as it stands).
size_t applyTag(std::string_view s, size_t i, Styles& st) {
  size_t close = s.find('>', i + 1);
  if (close == std::string_view::npos || close - i > 64) return 0;
  std::string_view body = s.substr(i + 1, close - i - 1);
  // Another '<' before the '>' means this one is plain text: in "a < b <b>" the first stays
  // visible and the second is tried on its own.
  if (body.find('<') != std::string_view::npos || body.empty()) return 0;
  const size_t len = close - i + 1;
  if (body.front() == '/') {
    std::string name = lower(body.substr(1));
    if (name == "size") {
      if (st.size.size() > 1) st.size.pop_back();
    } else if (name == "color" || name == "colour") {
      if (st.color.size() > 1) st.color.pop_back();
    } else if (name == "b") {
      if (st.bold > 0) --st.bold;
    } else if (name == "i" || name == "u" || name == "s") {
    } else {
      return 0;
    }
    return len;
  }
  size_t eq = body.find('=');
  std::string name = lower(body.substr(0, eq));
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
  if (name == "size") {
    // A value that does not parse keeps the size, so that its closing tag still pairs up.
    int n = st.size.back();
    // Percentages refer to the base size, not the enclosing one: with base 36, "50%" gives 18 at
    // any depth.
    if (!parseSize(value, st.size.front(), n)) n = st.size.back();
    st.size.push_back(n);
  } else if (name == "color" || name == "colour") {
    Color c = st.color.back();
    if (!parseColor(trimQuotes(value), c)) c = st.color.back();
    st.color.push_back(c);
  } else if (name == "b" && eq == std::string_view::npos) {
    ++st.bold;
  } else if ((name == "i" || name == "u" || name == "s") && eq == std::string_view::npos) {
    // Recognised and left out: the font has no such variants.
  } else {
    return 0;
  }
  return len;
}

}  // namespace

// A run's lineBreak stands before its text: "a\n\nb" gives "a", an empty run with a break, then
// "b" with a break. With markup off, tags are kept as text, but breaks, tabs and carriage returns
// are handled the same.
std::vector<Run> detail::parseRuns(std::string_view rich, int baseSize, Color baseColor,
                                   bool markup, bool baseBold) {
  std::vector<Run> runs;
  Styles st;
  st.size.push_back(baseSize);
  st.color.push_back(baseColor);
  st.bold = baseBold ? 1 : 0;
  Run cur;
  bool curStarted = false;  // cur carries a style (text or a pending break)
  auto styleCur = [&] {
    cur.size = st.size.back();
    cur.color = st.color.back();
    cur.bold = st.bold > 0;
  };
  auto flush = [&] {
    // A run holding only a break is kept too, or blank lines would vanish.
    if (!cur.text.empty() || cur.lineBreak) runs.push_back(cur);
    cur = Run{};
    curStarted = false;
  };
  for (size_t i = 0; i < rich.size();) {
    char ch = rich[i];
    if (ch == '\n') {
      flush();
      cur.lineBreak = true;
      styleCur();
      curStarted = true;
      ++i;
      continue;
    }
    // Dropped, so "\r\n" counts as one break.
    if (ch == '\r') {
      ++i;
      continue;
    }
    if (markup && ch == '<') {
      Styles before = st;
      if (size_t n = applyTag(rich, i, st)) {
        // Only a visible change splits the run, so "<i>" or a second nested "<b>" leaves the text
        // around it in one piece.
        bool changed = before.size.back() != st.size.back() ||
                       before.color.back() != st.color.back() || (before.bold > 0) != (st.bold > 0);
        if (changed) {
          if (!cur.text.empty()) {
            flush();
          } else if (curStarted) {
            styleCur();  // a pending break takes the new style
          }
        }
        i += n;
        continue;
      }
    }
    // The style is fixed by the first character, after any tags before it have been applied.
    if (cur.text.empty()) {
      bool br = cur.lineBreak;
      styleCur();
      cur.lineBreak = br;
      curStarted = true;
    }
    cur.text.push_back(ch == '\t' ? ' ' : ch);
    ++i;
  }
  flush();
  return runs;
}

char32_t nextCodePoint(std::string_view utf8, size_t& i) {
  return decode(utf8, i);
}

// Reads "#" with 3, 4, 6 or 8 hex digits, or a name in any ASCII case. Returns false without
// touching out when the value is neither; alpha is 255 when the digits leave it out.
bool parseColor(std::string_view v, Color& out) {
  if (v.empty()) return false;
  if (v.front() == '#') {
    std::string_view h = v.substr(1);
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    unsigned d[8];
    for (size_t i = 0; i < h.size(); ++i) {
      char c = h[i];
      if (c >= '0' && c <= '9')
        d[i] = unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        d[i] = unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d[i] = unsigned(c - 'A' + 10);
      else
        return false;
    }
    auto b = [](unsigned x) { return static_cast<std::uint8_t>(x); };
    if (h.size() <= 4) {
      // Times 17 doubles a digit: 'a' is 10, giving 170, the same as "aa".
      out = {b(d[0] * 17), b(d[1] * 17), b(d[2] * 17), b(h.size() == 4 ? d[3] * 17 : 255)};
    } else {
      out = {b(d[0] * 16 + d[1]), b(d[2] * 16 + d[3]), b(d[4] * 16 + d[5]),
             b(h.size() == 8 ? d[6] * 16 + d[7] : 255)};
    }
    return true;
  }
  static const std::unordered_map<std::string, Color> named = {
      {"black", {0, 0, 0, 255}},           {"white", {255, 255, 255, 255}},
      {"red", {255, 0, 0, 255}},           {"green", {0, 128, 0, 255}},
      {"lime", {0, 255, 0, 255}},          {"blue", {0, 0, 255, 255}},
      {"yellow", {255, 255, 0, 255}},      {"cyan", {0, 255, 255, 255}},
      {"aqua", {0, 255, 255, 255}},        {"magenta", {255, 0, 255, 255}},
      {"fuchsia", {255, 0, 255, 255}},     {"orange", {255, 165, 0, 255}},
      {"purple", {128, 0, 128, 255}},      {"brown", {165, 42, 42, 255}},
      {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},
      {"silver", {192, 192, 192, 255}},    {"navy", {0, 0, 128, 255}},
      {"teal", {0, 128, 128, 255}},        {"olive", {128, 128, 0, 255}},
      {"maroon", {128, 0, 0, 255}},        {"darkblue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"gold", {255, 215, 0, 255}},
      {"transparent", {0, 0, 0, 0}},
  };
  auto it = named.find(lower(v));
  if (it == named.end()) return false;
  out = it->second;
  return true;
}

std::vector<Run> parse(std::string_view rich, int baseSize, Color baseColor) {
  return parseRuns(rich, baseSize, baseColor, true, false);
}

std::string plain(std::string_view rich) {
  std::string out;
  // The size and colour passed here have no effect on the text returned.
  for (const Run& r : parseRuns(rich, 36, {}, true, false)) {
    if (r.lineBreak) out.push_back('\n');
    out += r.text;
  }
  return out;
}

size_t codePointCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    decode(s, i);
    ++n;
  }
  return n;
}

// Counts malformed bytes as codePointCount does, and stops at s.size() when index is past the end.
// In "aéb", index 2 gives byte 3, as "é" takes two bytes.
size_t byteOffset(std::string_view s, size_t index) {
  size_t i = 0;
  for (size_t n = 0; n < index && i < s.size(); ++n) decode(s, i);
  return i;
}

}  // namespace eng::text
