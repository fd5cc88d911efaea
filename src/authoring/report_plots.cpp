/*
 * Draws the three charts of a balance report, each into a PNG and an SVG with the same drawing
 * code. writePlots is the entry: it picks the words, draws length and win, then loads the board
 * picture that stops needs. Each chart chooses a round scale with niceStep, maps values to pixels
 * and paints from back to front, so later shapes cover earlier ones.
 */
#include "authoring/report_plots.h"

#include <algorithm>
#include <cmath>

#include "authoring/drawing.h"
#include "engine/core/texture.h"

namespace fs = std::filesystem;

namespace authoring {

namespace {

const Colour kInk{40, 44, 52}, kGrid{225, 228, 232}, kExact{214, 69, 65}, kPlayed{74, 128, 196},
    kPaper{255, 255, 255}, kFair{110, 110, 110};

// The words of the pictures, in the report's language.
struct Words {
  const char *length, *lengthX, *lengthY, *win, *winX, *winY, *fairShare, *exact, *played, *ci,
      *stops, *stopsExact, *stopsPlayed, *scale, *games;
};

// Any language but "ru" gives English. The lists fill Words by position, so a new field needs its
// text at the same place in both. fairShare is a printf pattern and must keep exactly one %d,
// because format() passes it one int.
const Words& words(const std::string& lang) {
  static const Words en = {
      "length of the game",
      "turns until someone wins (each seat's throw is a turn)",
      "share of games",
      "chance to win",
      "seat, in the order of play",
      "chance to win",
      "fair share, 1 in %d",
      "exact, fair die",
      "played",
      "played, with its 95 % range",
      "where throws end",
      "exact, fair die, one token alone",
      "played, per token",
      "throws that end on the point, per game",
      "games",
  };
  static const Words ru = {
      "длина партии",
      "ходов до победы (каждый бросок одного игрока — ход)",
      "доля партий",
      "шансы на победу",
      "игрок, в порядке ходов",
      "шанс победить",
      "равная доля, 1 из %d",
      "точно, честный кубик",
      "сыграно",
      "сыграно, с 95-процентным разбросом",
      "где заканчиваются броски",
      "точно, честный кубик, одна фишка",
      "сыграно, на фишку",
      "бросков, окончившихся на клетке, за партию",
      "партий",
  };
  return lang == "ru" ? ru : en;
}

std::string format(const char* pattern, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A chart frame: the plot area and its value-to-pixel mapping.
struct Frame {
  // py turns the axis over, since pixels count downwards: 0 falls on bottom and yMax on top. xMax
  // must differ from xMin and yMax from 0. With left 100, right 760 and x from 0 to 4, px(1) is
  // 100 + 660 / 4 = 265.
  double left = 100, top = 80, right, bottom;
  double xMin, xMax, yMax;
  double px(double x) const { return left + (right - left) * (x - xMin) / (xMax - xMin); }
  double py(double y) const { return bottom - (bottom - top) * y / yMax; }
};

// The title, the grid with round ticks on y, the axes and their titles.
void axes(Drawing& d, const Frame& f, const std::string& title, const std::string& xTitle,
          const std::string& yTitle, double yStep, bool percent) {
  d.text(title, d.width() / 2.0, 30, 24, kInk, Align::centre, true);
  // Repeated adding gathers rounding error, so the bound lies a hair above yMax; without it the
  // top grid line could be missing.
  for (double v = 0; v <= f.yMax + yStep * 1e-6; v += yStep) {
    const double y = f.py(v);
    d.line(f.left, y, f.right, y, kGrid, 1);
    d.text(tickText(v, yStep, percent), f.left - 10, y, 14, kInk, Align::right);
  }
  d.line(f.left, f.bottom, f.right, f.bottom, kInk, 2);
  d.line(f.left, f.top, f.left, f.bottom, kInk, 2);
  d.text(xTitle, (f.left + f.right) / 2, f.bottom + 48, 16, kInk, Align::centre);
  d.rotateText(yTitle, 28, (f.top + f.bottom) / 2, 16, kInk);
}

// The legend at the top right of the plot area, as wide as its longest entry.
void legend(Drawing& d, const Frame& f, const std::vector<std::pair<std::string, Colour>>& items) {
  double widest = 0;
  for (const auto& item : items) widest = std::max(widest, d.textWidth(item.first, 15));
  const double x = f.right - widest - 26 - 10;
  double y = f.top + 16;
  d.rect(x - 8, y - 14, widest + 26 + 16, 24.0 * double(items.size()) + 4, {255, 255, 255, 220});
  for (const auto& [name, colour] : items) {
    d.rect(x, y - 7, 18, 14, colour);
    d.text(name, x + 26, y, 15, kInk);
    y += 24;
  }
}

void lengthPlot(Drawing& d, const BalanceReport& r, const Words& w) {
  const auto& lengths = r.played.lengths;
  const auto& exact = r.exact.available ? r.exact.turns : std::vector<double>{};
  const int games = std::max(r.played.games, 1);
  // From where either distribution starts to where 99.9 % of both lie.
  size_t first = SIZE_MAX, last = 1;
  // Index k stands for k turns. While the running share is below 0.999, last moves to k + 1, so
  // shares of 0, 0, 0.5, 0.4995 leave it at 3. The exact curve starts where its running share
  // passes 0.0005, which cuts off a thin beginning; the played one starts at its shortest game.
  double cum = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    if ((cum += exact[k]) < 0.999) last = std::max(last, k + 1);
    if (cum > 0.0005) first = std::min(first, k);
  }
  cum = 0;
  for (size_t k = 0; k < lengths.size(); ++k) {
    if ((cum += double(lengths[k]) / games) < 0.999) last = std::max(last, k + 1);
    if (lengths[k]) first = std::min(first, k);
  }
  if (first == SIZE_MAX || first >= last) first = 0;
  double yMax = 0;
  for (size_t k = 0; k <= last; ++k) {
    if (k < exact.size()) yMax = std::max(yMax, exact[k]);
    if (k < lengths.size()) yMax = std::max(yMax, double(lengths[k]) / games);
  }
  const double yStep = niceStep(std::max(yMax, 1e-6) * 1.05, 5);
  const double xStep = niceStep(double(last + 1 - first), 8);
  // Rounding the left edge down to a multiple of the step puts the ticks on round numbers: with
  // first 23 and step 10 the axis starts at 20.
  const double xMin = std::floor(double(first) / xStep) * xStep;
  Frame f{100, 80, 960, 470, xMin, double(last + 1), std::ceil(yMax * 1.05 / yStep) * yStep};
  d.fill(kPaper);
  axes(d, f, r.game + ": " + w.length, w.lengthX, w.lengthY, yStep, true);
  for (size_t k = first; k < lengths.size() && k <= last; ++k) {
    // A length of k turns owns the span from k to k + 1. Its bar takes 80 % of that, centred on k
    // + 0.5, and is at least one pixel wide so that it still shows on a long axis.
    const double bar = std::max((f.px(f.xMin + 1) - f.px(f.xMin)) * 0.8, 1.0);
    const double top = f.py(double(lengths[k]) / games);
    d.rect(f.px(double(k) + 0.5) - bar / 2, top, bar, f.bottom - top,
           {kPlayed.r, kPlayed.g, kPlayed.b, 170});
  }
  // Each segment joins the centres of two neighbouring spans, so the curve meets the middles of
  // the bars. It reads exact[k - 1], hence the start at 1 or later.
  for (size_t k = std::max<size_t>(first, 1); k < exact.size() && k <= last; ++k)
    d.line(f.px(double(k) - 0.5), f.py(exact[k - 1]), f.px(double(k) + 0.5), f.py(exact[k]), kExact,
           3);
  for (double v = xMin; v <= f.xMax + 1e-9; v += xStep) {
    d.line(f.px(v), f.bottom, f.px(v), f.bottom + 6, kInk, 2);
    d.text(tickText(v, xStep, false), f.px(v), f.bottom + 18, 14, kInk, Align::centre);
  }
  std::vector<std::pair<std::string, Colour>> items;
  if (!exact.empty()) items.push_back({w.exact, kExact});
  if (!lengths.empty())
    items.push_back(
        {std::string(w.played) + " (" + std::to_string(r.played.games) + " " + w.games + ")",
         kPlayed});
  legend(d, f, items);
}

void winPlot(Drawing& d, const BalanceReport& r, const Words& w) {
  const int seats = std::max(r.options.seats, 1);
  double yMax = 1.0 / seats;
  for (double v : r.exact.win) yMax = std::max(yMax, v);
  for (const auto& ci : r.played.winCi95) yMax = std::max(yMax, ci.second);
  const double yStep = niceStep(yMax * 1.1, 5);
  Frame f{100, 80, 760, 400, 0, double(seats), std::ceil(yMax * 1.1 / yStep) * yStep};
  d.fill(kPaper);
  axes(d, f, r.game + ": " + w.win, w.winX, w.winY, yStep, true);
  const double slot = f.px(1) - f.px(0);
  for (int s = 0; s < seats; ++s) {
    const double x = f.px(s);
    if (r.exact.available && size_t(s) < r.exact.win.size()) {
      const double top = f.py(r.exact.win[size_t(s)]);
      d.rect(x + slot * 0.15, top, slot * 0.33, f.bottom - top, kExact);
    }
    if (size_t(s) < r.played.win.size()) {
      const double top = f.py(r.played.win[size_t(s)]);
      d.rect(x + slot * 0.52, top, slot * 0.33, f.bottom - top, kPlayed);
      // The index was checked against win alone, so winCi95 must have a range for each seat in
      // win. The whisker at 0.685 is the middle of the played bar, 0.52 + 0.33 / 2.
      const auto [lo, hi] = r.played.winCi95[size_t(s)];
      const double m = x + slot * 0.685;
      d.line(m, f.py(lo), m, f.py(hi), kInk, 2);
      d.line(m - 8, f.py(lo), m + 8, f.py(lo), kInk, 2);
      d.line(m - 8, f.py(hi), m + 8, f.py(hi), kInk, 2);
    }
    d.text(std::to_string(s + 1), x + slot / 2, f.bottom + 18, 16, kInk, Align::centre, true);
  }
  // The fair share every seat would have on a board that favours nobody.
  const double fair = f.py(1.0 / seats);
  d.line(f.left, fair, f.right, fair, kFair, 2, true);
  d.text(format(w.fairShare, seats), f.right - 4, fair - 12, 13, kFair, Align::right);
  std::vector<std::pair<std::string, Colour>> items;
  if (r.exact.available) items.push_back({w.exact, kExact});
  if (!r.played.win.empty()) items.push_back({w.ci, kPlayed});
  legend(d, f, items);
}

// The colour of a heat from 0 to 1: pale yellow to deep red.
Colour heat(double t) {
  // Outside 0 to 1 the results could leave the range of a byte, where the conversion is undefined.
  // Heat 0 gives 255, 230, 120 and heat 1 gives 200, 30, 20.
  t = std::clamp(t, 0.0, 1.0);
  return {std::uint8_t(255 - 55 * t), std::uint8_t(230 - 200 * t), std::uint8_t(120 - 100 * t),
          255};
}

// `shown` is the board as the game shows it, at the drawing's width; `unit` the pixels of a
// board unit there.
bool stopsPlot(Drawing& d, const BalanceReport& r, const board::BoardDescription& b,
               const eng::Texture& shown, double unit, const Words& w) {
  // writePlots makes the drawing 56 pixels taller than the picture to hold this title band, so the
  // two numbers have to change together.
  const double bandTop = 56, boardH = shown.height();
  d.fill(kPaper);
  d.picture(shown, 0, bandTop, d.width(), boardH, 0.35);
  const bool exact = r.exact.available;
  const std::vector<double>& stops = exact ? r.exact.stops : r.played.stops;
  // Every finished token ends once on the final point: the scale is that of the other points.
  double most = 0;
  for (size_t p = 1; p < stops.size(); ++p)
    if (int(p) != b.finalPoint) most = std::max(most, stops[p]);
  if (most <= 0) most = 1;
  const double scaleStep = niceStep(most, 4);
  // The small deduction keeps a value already on a tick from being rounded up a step further. A
  // highest value of 0.7 gives step 0.2 and ends the scale at 0.8.
  const double top = std::ceil(most / scaleStep - 1e-9) * scaleStep;
  // The picture's centre at the origin, y up.
  const double k = unit;
  for (int p = 1; p <= b.size() && size_t(p) < stops.size(); ++p) {
    const auto& pt = b.point(p);
    const double x = d.width() / 2.0 + pt.x * k, y = bandTop + boardH / 2 - pt.y * k;
    // The final point was left out of the scale and may lie above it, so its heat is held at 1.
    // Discs grow with heat from 0.2 to 0.45 of a board unit.
    const double t = std::min(stops[size_t(p)] / top, 1.0);
    d.disc(x, y, (0.2 + 0.25 * t) * k, heat(t));
    d.circle(x, y, (0.2 + 0.25 * t) * k, {90, 40, 30, 160}, 1);
  }
  // Painted after the discs, so that one near the upper edge cannot run into the title.
  d.rect(0, 0, d.width(), bandTop, {255, 255, 255, 235});
  d.text(r.game + ": " + w.stops + " (" + (exact ? w.stopsExact : w.stopsPlayed) + ")", 16,
         bandTop / 2, 20, kInk, Align::left, true);
  // The colour scale, inside the picture at its bottom right.
  const double sw = 260, sh = 16, caption = d.textWidth(w.scale, 12);
  const double box = std::max(sw, caption) + 28;
  const double sx = d.width() - 16 - box / 2 - sw / 2, sy = bandTop + boardH - 58;
  d.rect(d.width() - 16 - box, sy - 30, box, 76, {255, 255, 255, 225});
  for (int i = 0; i < int(sw); ++i) d.rect(sx + i, sy, 1.5, sh, heat(i / sw));
  d.frame(sx, sy, sw, sh, kInk, 1);
  for (double v = 0; v <= top + 1e-9; v += scaleStep) {
    const double x = sx + sw * v / top;
    d.line(x, sy + sh, x, sy + sh + 5, kInk, 1);
    d.text(tickText(v, scaleStep, false), x, sy + sh + 15, 12, kInk, Align::centre);
  }
  d.text(w.scale, sx + sw / 2, sy - 14, 12, kInk, Align::centre);
  return true;
}

// Draws a picture into FILE.png and FILE.svg alike.
template <class Draw>
bool both(const fs::path& dir, const std::string& name, int width, int height, Draw draw) {
  // draw runs twice, on two drawings, so it must give the same picture each time and change
  // nothing it captures. The SVG is begun after the PNG is written, and a failure at any step
  // gives false.
  Drawing png(width, height);
  if (!draw(png) || !png.writePng(dir / (name + ".png"))) return false;
  auto svg = Drawing::svg(dir / (name + ".svg"), width, height);
  return draw(*svg) && svg->close();
}

}  // namespace

// Takes the first of 1, 2 and 5 times the power of ten at or below range / count that is large
// enough, else 10 times that power. A range of 0.21 over 5 ticks gives raw 0.042 and power 0.01,
// so the step is 0.05. The factor 0.999 absorbs rounding error. A range of 0 or less has no
// logarithm and gives 1.
double niceStep(double range, int count) {
  if (range <= 0) return 1;
  const double raw = range / std::max(count, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw * 0.999) return m * power;
  return 10 * power;
}

std::string tickText(double v, double step, bool percent) {
  if (percent) {
    v *= 100;
    step *= 100;
  }
  // The decimals follow the step after percent scaling: 0.005 becomes 0.5 and needs one, 0.05
  // becomes 5 and needs none. The 1e-9 keeps a step of 0.01 at two when the logarithm comes out
  // slightly above 2.
  const int digits = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  return fixed(v, digits) + (percent ? " %" : "");
}

std::vector<fs::path> writePlots(const fs::path& dir, const BalanceReport& report,
                                 const board::BoardDescription& board, const fs::path& boardPicture,
                                 int height, std::string& error, const std::string& lang) {
  std::vector<fs::path> written;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const Words& w = words(lang);
  // A chart is listed only when both its files were written. error keeps the first failure, and a
  // failed chart does not stop the next one.
  auto write = [&](const char* name, bool ok) {
    if (ok) {
      written.push_back(dir / (std::string(name) + ".png"));
      written.push_back(dir / (std::string(name) + ".svg"));
    } else if (error.empty()) {
      error = std::string("cannot write ") + (dir / name).string() + ".png";
    }
  };
  write("length", both(dir, "length", 1000, 560, [&](Drawing& d) {
          lengthPlot(d, report, w);
          return true;
        }));
  write("win", both(dir, "win", 800, 480, [&](Drawing& d) {
          winPlot(d, report, w);
          return true;
        }));
  const eng::TexturePtr full = eng::Texture::load(boardPicture);
  if (!full) {
    if (error.empty()) error = "cannot read the board picture " + boardPicture.string();
    return written;
  }
  // The part of the board picture the game shows, at the size it is drawn, so that the SVG
  // does not carry the whole picture.
  const int h = height > 0 ? std::min(height, full->height()) : full->height();
  const int width = std::min(full->width(), 1400);
  const int shownH = std::max(1, int(std::lround(double(h) * width / full->width())));
  auto shown = std::make_shared<eng::Texture>(width, shownH);
  for (int y = 0; y < shownH; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p =
          full->at(x * full->width() / width, full->height() - h + y * h / shownH);
      std::copy(p, p + 4, &shown->pixels()[(size_t(y) * size_t(width) + size_t(x)) * 4]);
    }
  // A board unit is 100 pixels of the full picture and shrinks with it: at half width it is 50.
  write("stops", both(dir, "stops", width, 56 + shownH, [&](Drawing& d) {
          return stopsPlot(d, report, board, *shown, 100.0 * width / full->width(), w);
        }));
  return written;
}

}  // namespace authoring
