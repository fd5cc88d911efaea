/*
 * Draws a game's board, its move graph and the findings of a check into one PNG. drawFindings
 * reads the board from the folder again, so the report passed in has to belong to the same game.
 * It measures the canvas first, then fixes the pixel position of the points, and only then draws
 * from back to front: picture, arrows, zone frames, numbered discs, legend. The positions and the
 * canvas size also go back to the caller. An early return leaves ok false and error set.
 */
#include "authoring/check_picture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "authoring/drawing.h"
#include "authoring/game_package.h"
#include "board/board_strings.h"

namespace fs = std::filesystem;

namespace authoring {

namespace {

const Colour kError{214, 48, 49}, kWarning{240, 140, 20}, kJump{40, 96, 180},
    kCarousel{30, 140, 80}, kQuizJump{140, 70, 170}, kInk{40, 44, 52}, kPaper{255, 255, 255};

}  // namespace

FindingsPicture drawFindings(const fs::path& folder, const CheckReport& report,
                             const fs::path& file) {
  FindingsPicture out;
  PackageDocument doc = readPackageDocument(folder, "en");
  if (!doc.board || doc.board->size() == 0) doc = readPackageDocument(folder, "ru");
  if (!doc.board || doc.board->size() == 0) {
    out.error = "no board could be read to draw on";
    return out;
  }
  const board::BoardDescription& b = *doc.board;
  const eng::TexturePtr picture = eng::Texture::load(folder / "game_sprite.jpg");
  const myTransform t =
      doc.doc.transformSprite.value_or(myTransform{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
  // The lower bound keeps the divisions in toPicture finite when a document gives a scale of 0,
  // and fabs makes a negative scale count by its size alone.
  const double sx = std::max(1e-3, double(std::fabs(t.localScale.x))),
               sy = std::max(1e-3, double(std::fabs(t.localScale.y)));
  // Without a picture that loads, the graph is still drawn on an empty area of 2048 by 1024. A
  // non-zero height in the document takes the place of the picture's own, as in checkLayout.
  const double pw = picture ? picture->width() : 2048;
  const double ph = picture ? (doc.doc.height ? doc.doc.height : picture->height()) : 1024;
  // Board units to pixels of the picture, then shifted so that every point is on the canvas.
  auto toPicture = [&](double x, double y) {
    // y is subtracted because board y runs up while pixel y runs down. With a picture 2048 wide,
    // scale 1 and position 0, a point at x = 1.5 lands at 1024 + 150 = 1174.
    return std::pair{pw / 2 + (x - t.position.x) * 100 / sx,
                     ph / 2 - (y - t.position.y) * 100 / sy};
  };
  // Starting from the picture's own rectangle lets the canvas grow but never cut the picture. A
  // point at x = -100 moves minX to -160, and ox then shifts the drawing right by 160.
  double minX = 0, minY = 0, maxX = pw, maxY = ph;
  for (int p = 1; p <= b.size(); ++p) {
    auto [x, y] = toPicture(b.point(p).x, b.point(p).y);
    // Room on the right for the codes written beside a point.
    minX = std::min(minX, x - 60), maxX = std::max(maxX, x + 280);
    minY = std::min(minY, y - 60), maxY = std::max(maxY, y + 60);
  }
  const double legend = 150;
  out.width = int(std::ceil(maxX - minX));
  out.height = int(std::ceil(maxY - minY + legend));
  Drawing d(out.width, out.height);
  d.fill(kPaper);
  const double ox = -minX, oy = -minY;
  if (picture) d.picture(*picture, ox, oy, pw, ph, 0.45, int(ph));
  d.frame(ox, oy, pw, ph, {120, 120, 120}, 2);
  for (int p = 1; p <= b.size(); ++p) {
    auto [x, y] = toPicture(b.point(p).x, b.point(p).y);
    out.at[p] = {x + ox, y + oy};
  }
  auto at = [&](int p) { return out.at.at(p); };
  const double r = 22;

  // The move graph.
  for (int p = 1; p <= b.size(); ++p) {
    const board::PointDescription& pt = b.point(p);
    // Plain names rather than a structured binding: the lambda below captures them.
    const double x = at(p).first, y = at(p).second;
    auto arrowTo = [&](int q, Colour c, double bend) {
      if (q < 1 || q > b.size() || q == p) return;
      auto [tx, ty] = at(q);
      const double len = std::hypot(tx - x, ty - y);
      // Arrows run from rim to rim, so points less than 44 pixels apart leave no room for one.
      if (len < 2 * r) return;
      const double ux = (tx - x) / len, uy = (ty - y) / len;
      d.curvedArrow(x + ux * r, y + uy * r, tx - ux * r, ty - uy * r, bend, c, 4);
    };
    if (pt.type == 3) arrowTo(pt.numberTo, kJump, 40);
    if (pt.type == 7 && pt.carousel1 >= 1 && pt.carousel2 <= b.size()) {
      arrowTo(pt.carousel1, kCarousel, 40);
      if (pt.carousel2 > pt.carousel1) {
        const int last = pt.carousel2, first = pt.carousel1;
        auto [lx, ly] = at(last);
        auto [fx, fy] = at(first);
        d.line(lx, ly, fx, fy, kCarousel, 3, true);
      }
    }
    if (pt.type == 6)
      for (const std::string& result : board::split(pt.quizresult, '|'))
        if (!result.empty() && result[0] == '3') {
          const auto parts = board::split(result, '^');
          // A result such as "3^12" gives an arrow to point 12, bent to the other side from the
          // jump arrows.
          if (parts.size() > 1)
            if (auto q = board::parseInt(parts[1])) arrowTo(*q, kQuizJump, -40);
        }
  }

  // The points, and the findings at them.
  std::map<int, std::vector<const Finding*>> byPoint;
  // The map holds pointers into report.findings, which outlives it. A finding without a point is
  // not drawn and shows only in the total.
  for (const Finding& f : report.findings)
    if (f.point >= 1 && f.point <= b.size()) byPoint[f.point].push_back(&f);
  for (const Finding& f : report.findings) {
    if (f.code != "zones-overlap" || f.point < 1 || f.point > b.size()) continue;
    const board::PointDescription& pt = b.point(f.point);
    auto [x, y] = at(f.point);
    const double w = std::fabs(pt.w) * 100 / sx, h = std::fabs(pt.h) * 100 / sy;
    d.frame(x - w / 2, y - h / 2, w, h, kWarning, 3);
  }
  for (int p = 1; p <= b.size(); ++p) {
    auto [x, y] = at(p);
    d.disc(x, y, r, {255, 255, 255, 230});
    d.circle(x, y, r, kInk, 2);
    d.text(std::to_string(p), x, y, 18, kInk, Align::centre, true);
    auto it = byPoint.find(p);
    if (it == byPoint.end()) continue;
    bool error = false;
    std::set<std::string> codes;
    // The set names a code once however many findings share it, in sorted order. One error among
    // them is enough for the error colour.
    for (const Finding* f : it->second) {
      error |= f->severity == Severity::error;
      codes.insert(f->code);
    }
    d.circle(x, y, r + 7, error ? kError : kWarning, 6);
    std::string label;
    for (const std::string& c : codes) label += (label.empty() ? "" : ", ") + c;
    d.text(label, x + r + 10, y - r - 4, 16, error ? kError : kWarning, Align::left, true);
  }

  // The legend.
  const double ly = out.height - legend + 30;
  double lx = 30;
  auto key = [&](const std::string& what, Colour c, int kind) {
    if (kind == 0)
      d.circle(lx + 12, ly, 12, c, 6);
    else if (kind == 1)
      d.arrow(lx, ly, lx + 34, ly, c, 4);
    else if (kind == 2)
      d.line(lx, ly, lx + 34, ly, c, 3, true);
    else
      d.frame(lx, ly - 12, 34, 24, c, 3);
    d.text(what, lx + 46, ly, 18, kInk);
    lx += 46 + d.textWidth(what, 18) + 36;
  };
  key("error", kError, 0);
  key("warning", kWarning, 0);
  key("jump", kJump, 1);
  key("carousel entry", kCarousel, 1);
  key("carousel loop", kCarousel, 2);
  key("quiz jump", kQuizJump, 1);
  key("overlapping touch zone", kWarning, 3);
  // Takes the last line of the report, its total. The search starts at size - 2 to step over the
  // closing newline, so it relies on CheckReport::text ending with that line.
  const std::string total =
      report.text().substr(report.text().rfind('\n', report.text().size() - 2) + 1);
  d.text(total.substr(0, total.size() - 1) +
             "; the code beside a point names its "
             "finding (velmora check --json lists them)",
         30, ly + 60, 18, kInk);
  if (!d.writePng(file)) {
    out.error = "cannot write " + file.string();
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace authoring
