// Anti-aliased drawing for the authors' pictures (new boards, findings on the board, the
// report's plots) on Cairo: a raster picture written as PNG or JPEG, or the same drawing as
// SVG. Coordinates are pixels from the top-left corner.
//
//   authoring::Drawing d(800, 600);          // or Drawing::svg("plot.svg", 800, 600)
//   d.fill({255, 255, 255});
//   d.circle(100, 100, 30, {214, 69, 65}, 3);
//   d.text("1", 100, 100, 24, {0, 0, 0}, Align::centre);
//   d.writePng("board.png");
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/texture.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace authoring {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

enum class Align { left, centre, right };

class Drawing {
 public:
  // A raster picture, transparent black to start with.
  Drawing(int width, int height);
  // An SVG file written as it is drawn and finished by close() or the destructor.
  static std::unique_ptr<Drawing> svg(const std::filesystem::path& file, int width, int height);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  void fill(Colour c);
  void rect(double x, double y, double w, double h, Colour fill);
  void frame(double x, double y, double w, double h, Colour stroke, double lineWidth);
  void line(double x0, double y0, double x1, double y1, Colour c, double width,
            bool dashed = false);
  // A line with an arrow head at (x1, y1).
  void arrow(double x0, double y0, double x1, double y1, Colour c, double width);
  // A curved arrow bowing to the left of its direction by `bend` pixels.
  void curvedArrow(double x0, double y0, double x1, double y1, double bend, Colour c, double width);
  void disc(double cx, double cy, double r, Colour fill);
  void circle(double cx, double cy, double r, Colour stroke, double lineWidth);
  // UTF-8 text in a sans-serif face whose baseline's middle (or start, or end) is at x, with
  // y the middle of the capitals. `size` is the font size in pixels.
  void text(const std::string& s, double x, double y, double size, Colour c,
            Align align = Align::left, bool bold = false);
  double textWidth(const std::string& s, double size, bool bold = false);
  // Draws a picture (RGBA), or its bottom `rows` rows when that is above 0 (as a game cuts its
  // board picture by <height>), scaled into the rectangle, `alpha` its opacity.
  void picture(const eng::Texture& t, double x, double y, double w, double h, double alpha = 1,
               int rows = 0);
  void rotateText(const std::string& s, double x, double y, double size, Colour c);

  // Raster pictures only; false when the file cannot be written.
  bool writePng(const std::filesystem::path& file);
  bool writeJpeg(const std::filesystem::path& file, int quality = 90);
  // Finishes an SVG file; false when it could not be written.
  bool close();

 private:
  Drawing(cairo_surface_t* surface, int width, int height);
  void source(Colour c);
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int width_, height_;
};

}  // namespace authoring
