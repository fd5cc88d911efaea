// Text laid out in lines of pieces (one size, colour and boldness each), as render() draws it.
#pragma once

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text.h"

namespace eng::text::detail {

// A label never becomes a picture larger than this; lines past the height are left out.
constexpr int kMaxPictureWidth = 4096;
constexpr int kMaxPictureHeight = 8192;

struct Piece {
  std::string text;
  int px;
  Color color;
  bool bold;
  int x = 0, w = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int ascent = 0, height = 0;
  // Where the line's text sits: its logical line (between breaks) and the bytes of that
  // line's text it shows; spaces dropped at a wrap belong to no line.
  size_t logical = 0, from = 0, to = 0;
};

struct Layout {
  std::vector<Line> lines;
  int width = 0, height = 0, outline = 0;
};

// Pixel size of a text size at a scale, at least 1 and at most the largest font size.
int pixels(int size, float scale);
// Width of `s` in font `f`, 0 without a font.
int textWidth(TTF_Font* f, const std::string& s);
Layout layout(std::string_view rich, const Style& style);

}  // namespace eng::text::detail
