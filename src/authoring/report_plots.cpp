/*
 * Paints the report's charts pixel by pixel into textures in memory and stores them as PNG files.
 * Each plot function sets up a Canvas, works out its value range and paints from back to front, so
 * later shapes cover earlier ones. The two bar charts place their values through a Frame, which
 * axes and the bars share so that grid and data agree; the heat map places board coordinates
 * itself. Each plot reports success as a bool, which writePlots turns into the list of files or an
 * error text.
 */
#include "authoring/report_plots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/texture.h"
#include "engine/render/offscreen.h"
#include "engine/text/text.h"

namespace fs = std::filesystem;

namespace authoring {

namespace {

// The alpha defaults to opaque, so a three-value brace list gives a solid colour.
struct Rgba {
  std::uint8_t r, g, b, a = 255;
};

const Rgba kInk{40, 44, 52}, kGrid{225, 228, 232}, kExact{214, 69, 65}, kPlayed{74, 128, 196},
    kPaper{255, 255, 255};

// A picture to draw on, with alpha blending.
class Canvas {
 public:
  Canvas(int w, int h) : tex_(std::make_shared<eng::Texture>(w, h)) {
    tex_->fill(kPaper.r, kPaper.g, kPaper.b, 255);
  }
  // Draws straight into the given texture, which is shared and not copied.
  explicit Canvas(eng::TexturePtr t) : tex_(std::move(t)) {}
  int width() const { return tex_->width(); }
  int height() const { return tex_->height(); }

  // All drawing ends here. Points outside the picture are dropped, so callers may pass coordinates
  // that run over the edge.
  void dot(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    std::uint8_t* p = &tex_->pixels()[(size_t(y) * size_t(width()) + size_t(x)) * 4];
    const int a = c.a;
    // Integer blend of colour over what is there: red 74 at alpha 170 over white gives (74 * 170 +
    // 255 * 85) / 255 = 134.
    p[0] = std::uint8_t((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = std::uint8_t((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = std::uint8_t((c.b * a + p[2] * (255 - a)) / 255);
    p[3] = 255;
  }
  // Both corners are inclusive and may come in either order. The loops are clamped to the picture
  // first, so a far-off corner costs no time.
  void rect(int x0, int y0, int x1, int y1, Rgba c) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = std::max(y0, 0); y <= std::min(y1, height() - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, width() - 1); ++x) dot(x, y, c);
  }
  void line(double x0, double y0, double x1, double y1, Rgba c, int thick = 2) {
    // The longer axis sets the step count, so neighbouring stamps are at most a pixel apart; the +
    // 1 keeps n above zero for a line of no length.
    const int n = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n;
      const int x = int(std::lround(x0 + (x1 - x0) * t)), y = int(std::lround(y0 + (y1 - y0) * t));
      // A square stamp of side `thick`: 2 covers x - 1 to x, 3 covers x - 1 to x + 1. Stamps
      // overlap, so a translucent colour would blend several times over; callers pass opaque ones.
      rect(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
    }
  }
  // Visits each pixel of the bounding square once, so a translucent disc blends evenly.
  void disc(double cx, double cy, double r, Rgba c) {
    for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
      for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) dot(x, y, c);
  }
  // Text with its top-left corner at (x, y); align centre puts its middle there.
  void label(const std::string& s, int x, int y, int size, Rgba c, bool centre = false) {
    // Without a font the chart is still drawn and saved, only without its texts.
    if (!eng::text::fontAvailable()) return;
    eng::text::Style st;
    st.size = size;
    st.color = {c.r, c.g, c.b, 255};
    st.rich = false;
    eng::TexturePtr t = eng::text::render(s, st);
    if (!t) return;
    // Centring shifts x only; y stays the top edge of the text.
    if (centre) x -= t->width() / 2;
    for (int j = 0; j < t->height(); ++j)
      for (int i = 0; i < t->width(); ++i) {
        const std::uint8_t* p = t->at(i, j);
        if (p[3]) dot(x + i, y + j, {p[0], p[1], p[2], p[3]});
      }
  }
  bool save(const fs::path& file) const { return eng::savePng(*tex_, file.string()); }

 private:
  eng::TexturePtr tex_;
};

std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A chart frame: the plot area and its value-to-pixel mapping.
struct Frame {
  // Brace lists fill these in declaration order. xMin stands last so that a chart starting at 0
  // can leave it out.
  int left = 90, top = 70, right, bottom;
  double xMax, yMax;
  double xMin = 0;
  // Needs xMax above xMin. With left 90, right 960, xMin 10 and xMax 97 a unit is 10 pixels wide,
  // so 20 lands at 190.
  double px(double x) const { return left + (right - left) * (x - xMin) / (xMax - xMin); }
  // Pixel rows grow downwards, so the value is taken off the bottom; yMax must be above zero. With
  // top 70, bottom 490 and yMax 0.1, the value 0.05 lands at 280.
  double py(double y) const { return bottom - (bottom - top) * y / yMax; }
};

// Call this before drawing the data, or the grid lines would run across the bars. It draws yTicks
// + 1 lines, the zero line included.
void axes(Canvas& c, const Frame& f, const std::string& title, const std::string& xTitle,
          const std::string& yTitle, int yTicks, bool percent) {
  c.label(title, c.width() / 2, 18, 26, kInk, true);
  for (int i = 0; i <= yTicks; ++i) {
    const double v = f.yMax * i / yTicks;
    const int y = int(f.py(v));
    c.rect(f.left, y, f.right, y, kGrid);
    c.label(percent ? fixed(100 * v, 0) + " %" : fixed(v, 3), 8, y - 9, 16, kInk);
  }
  c.line(f.left, f.bottom, f.right, f.bottom, kInk, 2);
  c.line(f.left, f.top, f.left, f.bottom, kInk, 2);
  c.label(xTitle, (f.left + f.right) / 2, f.bottom + 34, 18, kInk, true);
  c.label(yTitle, f.left, f.top - 26, 16, kInk);
}

void legend(Canvas& c, int x, int y, const std::vector<std::pair<std::string, Rgba>>& items) {
  for (const auto& [name, colour] : items) {
    c.rect(x, y + 4, x + 18, y + 16, colour);
    c.label(name, x + 26, y, 16, kInk);
    y += 24;
  }
}

bool lengthPlot(const fs::path& file, const BalanceReport& r) {
  const auto& lengths = r.played.lengths;
  // Without an exact answer an empty vector stands in, so the loops below need no extra test. The
  // conditional yields a temporary, which the const reference keeps alive to the end of the
  // function.
  const auto& exact = r.exact.available ? r.exact.turns : std::vector<double>{};
  // At least 1, since the counts are divided by it.
  const int games = std::max(r.played.games, 1);
  // From where either distribution starts to where 99.9 % of both lie.
  size_t first = SIZE_MAX, last = 1;
  double cum = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    // `last` ends on the first index where the running sum reaches 0.999. For chances 0, 0.5,
    // 0.4995, 0.0005 the sums are 0, 0.5, 0.9995, so `last` becomes 2 and `first` becomes 1.
    if ((cum += exact[k]) < 0.999) last = std::max(last, k + 1);
    if (cum > 0.0005) first = std::min(first, k);
  }
  cum = 0;
  for (size_t k = 0; k < lengths.size(); ++k) {
    if ((cum += double(lengths[k]) / games) < 0.999) last = std::max(last, k + 1);
    if (lengths[k]) first = std::min(first, k);
  }
  // With no data, or all of it at one end, the axis starts at 0, which keeps the range from being
  // empty.
  if (first == SIZE_MAX || first >= last) first = 0;
  double yMax = 0;
  for (size_t k = 0; k <= last; ++k) {
    if (k < exact.size()) yMax = std::max(yMax, exact[k]);
    if (k < lengths.size()) yMax = std::max(yMax, double(lengths[k]) / games);
  }
  Canvas c(1000, 560);
  // A tenth of headroom above the tallest value; the tiny floor keeps py from dividing by zero
  // when there are no values.
  Frame f{90, 70, 960, 490, double(last + 1), std::max(yMax * 1.1, 1e-6), double(first)};
  axes(c, f, r.game + ": length of the game", "finished turns of all seats (numHod)", "chance", 4,
       false);
  for (size_t k = first; k < lengths.size() && k <= last; ++k) {
    // Four fifths of a turn's slot, but never thinner than a pixel, so that bars of a long range
    // stay visible.
    const double w = std::max((f.px(f.xMin + 1) - f.px(f.xMin)) * 0.8, 1.0);
    c.rect(int(f.px(double(k) + 0.5) - w / 2), int(f.py(double(lengths[k]) / games)),
           int(f.px(double(k) + 0.5) + w / 2), f.bottom, {kPlayed.r, kPlayed.g, kPlayed.b, 170});
  }
  // Each segment joins the middles of slots k - 1 and k, so k starts at 1 at the lowest; k - 1
  // would wrap round at 0.
  for (size_t k = std::max<size_t>(first, 1); k < exact.size() && k <= last; ++k)
    c.line(f.px(double(k) - 0.5), f.py(exact[k - 1]), f.px(double(k) + 0.5), f.py(exact[k]), kExact,
           3);
  for (int i = 0; i <= 5; ++i) {
    const int k = int(std::lround(double(first) + double(last + 1 - first) * i / 5));
    c.label(std::to_string(k), int(f.px(k)), f.bottom + 6, 16, kInk, true);
  }
  std::vector<std::pair<std::string, Rgba>> items;
  if (!exact.empty()) items.push_back({"exact (fair die)", kExact});
  if (!lengths.empty())
    items.push_back({"played (" + std::to_string(r.played.games) + " games)", kPlayed});
  legend(c, 700, 80, items);
  return c.save(file);
}

bool winPlot(const fs::path& file, const BalanceReport& r) {
  const int seats = r.options.seats;
  Canvas c(800, 480);
  double yMax = 0;
  for (double w : r.exact.win) yMax = std::max(yMax, w);
  for (const auto& ci : r.played.winCi95) yMax = std::max(yMax, ci.second);
  // Rounds up to a tenth with at least half a tenth to spare: 0.42 gives ceil(4.7) / 10 = 0.5, and
  // 0.47 gives ceil(5.2) / 10 = 0.6.
  Frame f{90, 70, 760, 410, double(seats), std::max(std::ceil(yMax * 10 + 0.5) / 10, 0.1)};
  axes(c, f, r.game + ": chance to win", "seat (in the order of play)", "", 4, true);
  const double slot = f.px(1) - f.px(0);  // xMin is 0 here
  for (int s = 0; s < seats; ++s) {
    const double x = f.px(s);
    if (r.exact.available && size_t(s) < r.exact.win.size())
      c.rect(int(x + slot * 0.15), int(f.py(r.exact.win[size_t(s)])), int(x + slot * 0.48),
             f.bottom, kExact);
    if (size_t(s) < r.played.win.size()) {
      c.rect(int(x + slot * 0.52), int(f.py(r.played.win[size_t(s)])), int(x + slot * 0.85),
             f.bottom, kPlayed);
      // The intervals are read with the index of `win`, so both lists must be equally long.
      const auto [lo, hi] = r.played.winCi95[size_t(s)];
      // The middle of the played bar, halfway between 0.52 and 0.85 of the slot.
      const double m = x + slot * 0.685;
      c.line(m, f.py(lo), m, f.py(hi), kInk, 2);
      c.line(m - 8, f.py(lo), m + 8, f.py(lo), kInk, 2);
      c.line(m - 8, f.py(hi), m + 8, f.py(hi), kInk, 2);
    }
    c.label(std::to_string(s + 1), int(x + slot / 2), f.bottom + 6, 18, kInk, true);
  }
  std::vector<std::pair<std::string, Rgba>> items;
  if (r.exact.available) items.push_back({"exact (fair die)", kExact});
  if (!r.played.win.empty()) items.push_back({"played, with 95 % interval", kPlayed});
  legend(c, 500, 76, items);
  return c.save(file);
}

bool stopsPlot(const fs::path& file, const BalanceReport& r, const board::BoardDescription& b,
               const fs::path& picture, int height) {
  eng::TexturePtr full = eng::Texture::load(picture);
  if (!full) return false;
  // The board as the game shows it: the bottom `height` rows when the document cuts it.
  const int w = full->width(), h = height > 0 ? std::min(height, full->height()) : full->height();
  // The whole-number shrink factor that brings the longer side to 1024 pixels or less: 1024 gives
  // 1, 1025 gives 2, 3000 gives 3.
  const int scale = std::max(1, (std::max(w, h) + 1023) / 1024);
  auto pic = std::make_shared<eng::Texture>(w / scale, h / scale);
  for (int y = 0; y < pic->height(); ++y)
    for (int x = 0; x < pic->width(); ++x) {
      // Takes one source pixel per target pixel. The offset skips the rows cut off at the top: for
      // a picture 1200 high and h = 1000 reading starts at row 200.
      const std::uint8_t* p = full->at(x * scale, full->height() - h + y * scale);
      std::uint8_t* q = &pic->pixels()[(size_t(y) * size_t(pic->width()) + size_t(x)) * 4];
      // Faded, so the heat stands out.
      for (int k = 0; k < 3; ++k) q[k] = std::uint8_t(p[k] / 2 + 100);
      q[3] = 255;
    }
  Canvas c(pic);
  const bool exact = r.exact.available;
  const std::vector<double>& stops = exact ? r.exact.stops : r.played.stops;
  // Every finished token ends once on the final point: the scale is that of the other points.
  double most = 0;
  for (size_t p = 1; p < stops.size(); ++p)
    if (int(p) != b.finalPoint) most = std::max(most, stops[p]);
  // With no stops counted, any positive divisor will do; every disc then gets the palest heat.
  if (most <= 0) most = 1;
  // 100 picture pixels to a unit, the picture's centre at the origin, y up.
  const double k = 100.0 / scale;
  for (int p = 1; p <= b.size() && size_t(p) < stops.size(); ++p) {
    const auto& pt = b.point(p);
    // At scale 1 on a 1000 by 800 picture, the point (1.5, -2) lands at x = 500 + 150 and y = 400
    // + 200.
    const double x = c.width() / 2.0 + pt.x * k, y = c.height() / 2.0 - pt.y * k;
    // The final point was left out of `most` and can exceed it, so its share is capped at 1.
    const double t = std::min(stops[size_t(p)] / most, 1.0);
    // Runs from a faint yellow (255, 220, 60, alpha 90) at t = 0 to a strong red (255, 20, 0,
    // alpha 240) at t = 1.
    const Rgba heat{std::uint8_t(255), std::uint8_t(220 - 200 * t), std::uint8_t(60 - 60 * t),
                    std::uint8_t(90 + 150 * t)};
    c.disc(x, y, (0.18 + 0.32 * t) * k, heat);
  }
  c.label(r.game + ": where throws end (" + (exact ? "exact, one token" : "played, per token") +
              "); the reddest: " + fixed(most, 2) + " throws",
          12, 10, 22, kInk);
  return c.save(file);
}

}  // namespace

std::vector<fs::path> writePlots(const fs::path& dir, const BalanceReport& report,
                                 const board::BoardDescription& board, const fs::path& boardPicture,
                                 int height, std::string& error) {
  std::vector<fs::path> written;
  std::error_code ec;
  // A failure is not reported here, as `ec` is not looked at; it shows when the pictures cannot be
  // saved.
  fs::create_directories(dir, ec);
  // The plot has already been drawn when this runs, as it is the argument. One failed picture does
  // not stop the others, and `error` keeps the first message, so it should come in empty.
  auto write = [&](const char* name, bool ok) {
    if (ok)
      written.push_back(dir / name);
    else if (error.empty())
      error = std::string("cannot write ") + (dir / name).string();
  };
  write("length.png", lengthPlot(dir / "length.png", report));
  write("win.png", winPlot(dir / "win.png", report));
  write("stops.png", stopsPlot(dir / "stops.png", report, board, boardPicture, height));
  return written;
}

}  // namespace authoring
