// Rich text: the markup subset <size=N>...</size>, <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA>...
// </color>, line breaks and word wrap, rendered through SDL2_ttf into cached pictures.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/texture.h"

namespace eng::text {

enum class Align { Left, Center, Right };

struct Style {
  int size = 36;  // pixels
  Color color{255, 255, 255, 255};
  Align align = Align::Left;
  int wrapWidth = 0;  // pixels; 0 = no wrap
  bool outline = false;
  Color outlineColor{0, 0, 0, 255};
  int outlineWidth = 2;
  bool bold = false;
  // Every size (the base, those of <size=N> tags and the outline width) is multiplied by this,
  // so a label laid out in reference units renders crisply at the window's pixel scale.
  // wrapWidth stays in pixels of the result.
  float scale = 1;
  // false: the text is shown literally (typed text, names), markup included.
  bool rich = true;
  // Glint: each character's box takes glintColor towards the corners given weight here
  // (top-left, top-right, bottom-right, bottom-left; 0..1), blending into its own colour
  // across the character. The outline is not glinted.
  bool glint = false;
  Color glintColor{255, 255, 255, 255};
  std::array<float, 4> glintCorners{};
};

// One stretch of text with one size and colour; lineBreak marks a break before it.
struct Run {
  std::string text;
  int size = 36;
  Color color{255, 255, 255, 255};
  bool lineBreak = false;
  bool bold = false;
  bool operator==(const Run&) const = default;
};

// Splits markup into runs; a tag whose value does not parse is dropped, never shown.
std::vector<Run> parse(std::string_view rich, int baseSize, Color baseColor);
// Markup removed.
std::string plain(std::string_view rich);
// Parses a colour value: #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a name ("red", "white", ...).
bool parseColor(std::string_view value, Color& out);

// Renders into a picture (cached: the same text and style give the same picture).
TexturePtr render(std::string_view rich, const Style& style);
// Size in pixels that render() would produce.
Vec2 measure(std::string_view rich, const Style& style);
// Width in pixels of the first `codePoints` code points of a single line of literal text (for
// carets in text inputs).
float prefixWidth(std::string_view literal, size_t codePoints, const Style& style);
// Where a caret before code point `index` of literal text goes when the text is laid out as
// render() lays it out (line breaks, wrapping at style.wrapWidth, alignment): x from the
// picture's left edge, line counted from the top, and the height of a line, in pixels.
struct CaretPlace {
  float x = 0;
  int line = 0;
  float lineHeight = 0;
};
CaretPlace caretPlace(std::string_view literal, size_t index, const Style& style);

// Pictures rendered so far that are still cached; for tests and benchmarks.
size_t cachedLabels();
void clearCache();
// Fonts open now (sizes, boldness and outlines); for tests.
size_t openFonts();
// False when no font could be opened (render() then returns nullptr).
bool fontAvailable();

// UTF-8 helpers shared with text inputs.
// Decodes the code point at byte `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view utf8, size_t& i);
size_t codePointCount(std::string_view utf8);
// Byte offset of code point `index` (the size of the text when index is past the end).
size_t byteOffset(std::string_view utf8, size_t index);

}  // namespace eng::text
