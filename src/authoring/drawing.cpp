/*
 * Wraps one Cairo surface and one context, through which shapes, text and pictures are painted in
 * call order, later ones over earlier ones. The shapes and text set their own colour first, but
 * line width, dashes and font are state of the shared context and stay until changed. Raster
 * surfaces are read back as premultiplied 32-bit pixels to be written as PNG or JPEG, while an SVG
 * surface writes to its file and is completed by close(). Drawing has to come before close(),
 * which releases both context and surface.
 */
#include "authoring/drawing.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace authoring {

Drawing::Drawing(int width, int height)
    : Drawing(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), width, height) {}

Drawing::Drawing(cairo_surface_t* surface, int width, int height)
    : surface_(surface), cr_(cairo_create(surface)), width_(width), height_(height) {
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

std::unique_ptr<Drawing> Drawing::svg(const std::filesystem::path& file, int width, int height) {
  cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), width, height);
  // The constructor taking a surface is private, so std::make_unique could not call it.
  return std::unique_ptr<Drawing>(new Drawing(s, width, height));
}

Drawing::~Drawing() {
  close();
}

// Finishing the surface writes out what an SVG still holds, so the status is read after that and
// before the surface is released. A second call, such as the destructor's, does nothing and
// returns true.
bool Drawing::close() {
  if (!cr_) return true;
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  return ok;
}

void Drawing::source(Colour c) {
  cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void Drawing::fill(Colour c) {
  source(c);
  cairo_paint(cr_);
}

void Drawing::rect(double x, double y, double w, double h, Colour c) {
  source(c);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Drawing::frame(double x, double y, double w, double h, Colour c, double lineWidth) {
  source(c);
  cairo_set_line_width(cr_, lineWidth);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_stroke(cr_);
}

void Drawing::line(double x0, double y0, double x1, double y1, Colour c, double width,
                   bool dashed) {
  source(c);
  cairo_set_line_width(cr_, width);
  if (dashed) {
    // Scales with the line: width 2 gives dashes of 6 pixels and gaps of 5, which the round caps
    // then narrow.
    const double dash[] = {width * 3, width * 2.5};
    cairo_set_dash(cr_, dash, 2, 0);
  }
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
  // Dashes would otherwise carry over to the next frame, circle or curve.
  cairo_set_dash(cr_, nullptr, 0, 0);
}

namespace {

// Fills a triangle with its tip at (x, y), its two back corners `size` away, 0.45 radians (about
// 26 degrees) either side of the shaft.
void head(cairo_t* cr, double x, double y, double angle, double size) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x - size * std::cos(angle - 0.45), y - size * std::sin(angle - 0.45));
  cairo_line_to(cr, x - size * std::cos(angle + 0.45), y - size * std::sin(angle + 0.45));
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

void Drawing::arrow(double x0, double y0, double x1, double y1, Colour c, double width) {
  const double angle = std::atan2(y1 - y0, x1 - x0), size = 4 + width * 3;
  // The shaft stops short of the tip so that its round cap stays hidden under the head: width 2
  // gives a head of size 10 and a shaft ending 6 pixels early.
  line(x0, y0, x1 - std::cos(angle) * size * 0.6, y1 - std::sin(angle) * size * 0.6, c, width);
  source(c);
  head(cr_, x1, y1, angle, size);
}

void Drawing::curvedArrow(double x0, double y0, double x1, double y1, double bend, Colour c,
                          double width) {
  const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // Too short to have a usable direction, and a zero length would divide by zero below.
  if (len < 1) return;
  // The control point: the middle moved `bend` pixels to the left of the direction.
  const double cx = (x0 + x1) / 2 + dy / len * bend, cy = (y0 + y1) / 2 - dx / len * bend;
  source(c);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x0, y0);
  // With both control points in one place the curve reaches three quarters of the way to it: a
  // bend of 20 bows the line by 15 pixels.
  cairo_curve_to(cr_, cx, cy, cx, cy, x1, y1);
  cairo_stroke(cr_);
  // The curve arrives along the line from the control point to its end, so the head takes that
  // angle.
  head(cr_, x1, y1, std::atan2(y1 - cy, x1 - cx), 4 + width * 3);
}

void Drawing::disc(double cx, double cy, double r, Colour c) {
  source(c);
  // Showing text leaves a current point behind, and cairo_arc would draw a line from it to the
  // start of the arc.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr_);
}

void Drawing::circle(double cx, double cy, double r, Colour c, double lineWidth) {
  source(c);
  cairo_set_line_width(cr_, lineWidth);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_stroke(cr_);
}

// Leaves the font selected in the context, which text() relies on. The result is the advance, so
// trailing spaces count, unlike in the width of the ink.
double Drawing::textWidth(const std::string& s, double size, bool bold) {
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr_, s.c_str(), &e);
  return e.x_advance;
}

void Drawing::text(const std::string& s, double x, double y, double size, Colour c, Align align,
                   bool bold) {
  const double w = textWidth(s, size, bold);
  const double left = align == Align::left ? x : align == Align::centre ? x - w / 2 : x - w;
  source(c);
  // Cairo places text by its baseline; lowering it by about half the height of a capital centres
  // capitals on y. At size 20 that is 7.2 pixels.
  cairo_move_to(cr_, left, y + size * 0.36);
  cairo_show_text(cr_, s.c_str());
}

void Drawing::rotateText(const std::string& s, double x, double y, double size, Colour c) {
  cairo_save(cr_);
  cairo_translate(cr_, x, y);
  // A quarter turn anticlockwise, so the text reads upwards, centred on (x, y).
  cairo_rotate(cr_, -M_PI / 2);
  text(s, 0, 0, size, c, Align::centre);
  cairo_restore(cr_);
}

void Drawing::picture(const eng::Texture& t, double x, double y, double w, double h, double alpha,
                      int rows) {
  const int shown = rows > 0 ? std::min(rows, t.height()) : t.height();
  // Cairo keeps premultiplied BGRA in native order.
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.width(), t.height());
  const int stride = cairo_image_surface_get_stride(img);
  unsigned char* data = cairo_image_surface_get_data(img);
  cairo_surface_flush(img);
  for (int j = 0; j < t.height(); ++j)
    for (int i = 0; i < t.width(); ++i) {
      const std::uint8_t* p = t.at(i, j);
      const std::uint32_t a = p[3];
      // Colours are scaled by alpha as Cairo expects: red 200 at alpha 128 is stored as 100.
      const std::uint32_t v =
          (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
      *reinterpret_cast<std::uint32_t*>(data + j * stride + i * 4) = v;
    }
  // Cairo must be told that its pixels were changed directly, or it may use stale ones.
  cairo_surface_mark_dirty(img);
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  // Painting covers the whole clip area, so this is what hides the rows above the shown ones.
  cairo_clip(cr_);
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, w / t.width(), h / shown);
  // Shifts the unwanted top rows out of the rectangle: with 400 of 600 rows shown the picture
  // starts 200 rows higher, and the scale above fits those 400 to h.
  cairo_set_source_surface(cr_, img, 0, -(t.height() - shown));
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_surface_destroy(img);
}

bool Drawing::writePng(const std::filesystem::path& file) {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Drawing::writeJpeg(const std::filesystem::path& file, int quality) {
  cairo_surface_flush(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // An SVG surface has no pixels to read, so it ends here before a file is created.
  if (!data) return false;
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = static_cast<JDIMENSION>(width_);
  c.image_height = static_cast<JDIMENSION>(height_);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Reads the input colour space set above and resets the quality, so it belongs between the two.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width_) * 3);
  while (c.next_scanline < c.image_height) {
    const auto* px =
        reinterpret_cast<const std::uint32_t*>(data + size_t(c.next_scanline) * size_t(stride));
    for (int i = 0; i < width_; ++i) {
      // Over white, so that what is transparent comes out as paper.
      const std::uint32_t v = px[i], a = v >> 24;
      // The stored colours are already multiplied by alpha, so adding the rest of 255 lays them
      // over white without overflow: pure red at alpha 128 is stored as 128 and becomes 255, its
      // green 0 becomes 127.
      row[size_t(i) * 3] = JSAMPLE(((v >> 16) & 255) + (255 - a));
      row[size_t(i) * 3 + 1] = JSAMPLE(((v >> 8) & 255) + (255 - a));
      row[size_t(i) * 3 + 2] = JSAMPLE((v & 255) + (255 - a));
    }
    JSAMPROW r = row.data();
    // Advances next_scanline, which ends the loop.
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Bytes still buffered are written here, so a full disk may only show up in this result.
  return std::fclose(out) == 0;
}

}  // namespace authoring
