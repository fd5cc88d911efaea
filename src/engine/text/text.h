// Rich text: the markup subset <size=N>...</size>, <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA>...
// </color>, line breaks and word wrap, rendered through SDL2_ttf into cached pictures.
#pragma once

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
};

// One stretch of text with one size and colour; lineBreak marks a break before it.
struct Run {
  std::string text;
  int size = 36;
  Color color{255, 255, 255, 255};
  bool lineBreak = false;
  bool operator==(const Run&) const = default;
};

// Splits markup into runs; a tag whose value does not parse is dropped, never shown.
std::vector<Run> parse(std::string_view rich, int baseSize, Color baseColor);
// Markup removed.
std::string plain(std::string_view rich);

// Renders into a picture (cached: the same text and style give the same picture).
TexturePtr render(std::string_view rich, const Style& style);
// Size in pixels that render() would produce.
Vec2 measure(std::string_view rich, const Style& style);

}  // namespace eng::text
