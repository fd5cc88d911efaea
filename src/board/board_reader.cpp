/*
 * Turns the semicolon-separated board strings into one record per point and names what cannot be
 * read. fromStore copies the strings out of the game's shared state, and readBoard works on what
 * it is handed: first the point count, then the lengths of the lists, then each point's fields.
 * Faults decides whether reading goes on after a bad entry: without a list to gather in, the first
 * fault ends it.
 */
#include "board/board_reader.h"

#include <algorithm>

#include "board/board_strings.h"
#include "state/balance.h"

namespace board {

BoardStrings BoardStrings::fromStore() {
  BoardStrings s;
  s.numpoints = Balance::numpoints;
  s.structure = Balance::structure;
  s.eventsmove = Balance::eventsmove;
  s.typemove = Balance::typemove;
  s.eventsmedia = Balance::eventsmedia;
  s.pointpos = Balance::pointpos;
  s.sizezone = Balance::sizezone;
  s.quiztype = Balance::quiztype;
  s.quizresult = Balance::quizresult;
  s.carousel = Balance::carousel;
  return s;
}

std::string BoardFault::message() const {
  return point > 0 ? "point " + std::to_string(point) + ": " + problem : problem;
}

namespace {

// Collects faults, or stops at the first one.
struct Faults {
  std::vector<BoardFault>* all;
  std::optional<BoardFault> first;

  // True when reading has to stop here.
  bool add(int point, const char* element, std::string problem) {
    // The first fault is kept as a copy before the original moves into the list, so readBoard can
    // return it in both modes.
    BoardFault f{point, element, std::move(problem)};
    if (!first) first = f;
    if (!all) return true;
    all->push_back(std::move(f));
    return false;
  }
};

}  // namespace

std::optional<BoardFault> readBoard(const BoardStrings& s, BoardDescription& out,
                                    std::vector<BoardFault>* all) {
  // Cleared first and filled at the very end, so an early return leaves the caller an empty board
  // and not the previous one.
  out = BoardDescription{};
  Faults faults{all, std::nullopt};
  const int n = s.numpoints;
  if (n < 1) {
    faults.add(0, "numpoints", "the game declares no points");
    return faults.first;
  }
  if (n > kMaxPoints) {
    faults.add(0, "numpoints",
               "the game declares " + std::to_string(n) + " points; a board has at most " +
                   std::to_string(kMaxPoints));
    return faults.first;
  }

  struct Split {
    const char* element;
    std::vector<std::string> entries;
  };
  Split lists[] = {{"struct", split(s.structure, ';')},  {"eventsmove", split(s.eventsmove, ';')},
                   {"typemove", split(s.typemove, ';')}, {"eventsmedia", split(s.eventsmedia, ';')},
                   {"pointpos", split(s.pointpos, ';')}, {"sizezone", split(s.sizezone, ';')},
                   {"quiztype", split(s.quiztype, ';')}, {"quizresult", split(s.quizresult, ';')}};
  // The names are bound by position, so their order must match the rows of lists above. carousel
  // stays apart because it may be shorter than the others.
  const auto& [structure, eventsmove, typemove, eventsmedia, pointpos, zones, quiztype,
               quizresult] = lists;
  const auto carousel = split(s.carousel, ';');

  // Every point needs an entry in each board string; say so before making room for them, so a
  // declared count far above the entries cannot exhaust memory.
  size_t entries = static_cast<size_t>(n);
  for (const Split& l : lists) entries = std::min(entries, l.entries.size());
  if (entries < static_cast<size_t>(n)) {
    // With 40 points declared and 38 positions, entries is 38 and the fault names point 39. When
    // faults are gathered, each short list gets one, and reading goes on with the first 38 points.
    for (const Split& l : lists)
      if (l.entries.size() < static_cast<size_t>(n) &&
          faults.add(static_cast<int>(entries) + 1, l.element, kFewerEntries))
        return faults.first;
  }

  std::vector<PointDescription> points(entries);
  int finalPoint = 0;
  for (int p = 1; p <= static_cast<int>(entries); ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    PointDescription& d = points[i];
    // Called when a field does not parse; true means stop. Otherwise the field keeps its default
    // and reading goes on.
    auto fail = [&](const char* element, std::string why) {
      return faults.add(p, element, std::move(why));
    };

    const std::string& st = structure.entries[i];
    if (auto type = parseInt(st)) {
      d.type = *type;
      if (d.type == 9) finalPoint = p;
    } else if (fail("struct", "point type \"" + st + "\" is not a number")) {
      return faults.first;
    }
    const std::string& em = eventsmove.entries[i];
    if (auto to = parseInt(em))
      d.numberTo = *to;
    else if (fail("eventsmove", "move target \"" + em + "\" is not a number"))
      return faults.first;
    d.typemove = typemove.entries[i];

    const std::string& pp = pointpos.entries[i];
    const auto pos = split(pp, '|');
    // The first piece is read unchecked, so split has to give at least one even for an empty
    // entry. A missing second piece counts as unreadable.
    auto px = parseFloat(pos[0]);
    auto py = pos.size() > 1 ? parseFloat(pos[1]) : std::nullopt;
    if (px && py) {
      d.x = *px;
      d.y = *py;
    } else if (fail("pointpos", "position \"" + pp + "\" is not two numbers")) {
      return faults.first;
    }

    const auto media = split(eventsmedia.entries[i], '|');
    if (media.size() < static_cast<size_t>(kMediaFields)) {
      if (fail("eventsmedia", "media entry has fewer than eleven fields")) return faults.first;
    } else {
      // The three timings are set together or not at all. Fields 5 to 10 go into media[0] to
      // media[5] even when a timing is bad and faults are being gathered.
      auto sp = parseInt(media[2]), rp = parseInt(media[3]), sr = parseInt(media[4]);
      if (sp && rp && sr) {
        d.startPause = *sp;
        d.repeatPause = *rp;
        d.setRandom = *sr;
      } else if (fail("eventsmedia", "media timing is not a number")) {
        return faults.first;
      }
      for (int k = 0; k < 6; ++k) d.media[k] = media[static_cast<size_t>(5 + k)];
    }

    const std::string& sz = zones.entries[i];
    const auto zone = split(sz, '|');
    auto zw = parseFloat(zone[0]);
    auto zh = zone.size() > 1 ? parseFloat(zone[1]) : std::nullopt;
    if (zw && zh) {
      d.w = *zw;
      d.h = *zh;
    } else if (fail("sizezone", "touch zone \"" + sz + "\" is not two numbers")) {
      return faults.first;
    }

    d.quiztype = quiztype.entries[i];
    d.quizresult = quizresult.entries[i];

    // A carousel entry names its loop as "first|last"; anything else leaves it without one.
    if (d.type == 7 && i < carousel.size()) {
      const auto bounds = split(carousel[i], '|');
      if (bounds.size() >= 2) {
        auto c1 = parseInt(bounds[0]), c2 = parseInt(bounds[1]);
        // Both bounds must be numbers; otherwise the loop stays at 0, 0 and no fault is raised.
        if (c1 && c2) {
          d.carousel1 = *c1;
          d.carousel2 = *c2;
        }
      }
    }
  }
  // When a list is too short the final point may be among the entries not read, so its absence is
  // reported only when every point was read.
  if (finalPoint == 0 && entries == static_cast<size_t>(n) &&
      faults.add(0, "struct", "the board has no final point"))
    return faults.first;
  if (faults.first && !all) return faults.first;
  out.points = std::move(points);
  out.finalPoint = finalPoint;
  return faults.first;
}

}  // namespace board
