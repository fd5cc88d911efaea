// The board strings read into a board description, without touching the scene or the store:
// board construction builds its points from it, and the authors' validator reports what it
// finds wrong.
//
//   board::BoardStrings s = board::BoardStrings::fromStore();
//   board::BoardDescription board;
//   if (auto fault = board::readBoard(s, board)) ...        // first fault only
//   std::vector<board::BoardFault> all;
//   board::readBoard(s, board, &all);                       // every fault, board left empty
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace board {

// A board has at most this many points; the sample boards have 30 to 60. More would only
// slow the game's start and every turn.
inline constexpr int kMaxPoints = 5000;
// An "eventsmedia" entry has at least this many "|" fields (0 to 10); more are ignored.
inline constexpr int kMediaFields = 11;

// The board strings as the game document gives them, one entry per point.
struct BoardStrings {
  int numpoints = 0;
  std::string structure, eventsmove, typemove, eventsmedia, pointpos, sizezone, quiztype,
      quizresult, carousel;

  static BoardStrings fromStore();
};

// One point as the strings describe it.
struct PointDescription {
  int type = 0, numberTo = 0;
  std::string typemove;
  float x = 0, y = 0, w = 1, h = 1;
  int startPause = 0, repeatPause = 0, setRandom = 0;
  std::string media[6];  // pics, sounds, mediaTypes, mediaTime, mediaText, firstEnd
  std::string quiztype, quizresult;
  int carousel1 = 0, carousel2 = 0;  // a carousel entry's loop; 0 when none is given
};

struct BoardDescription {
  std::vector<PointDescription> points;  // point p at index p - 1
  int finalPoint = 0;                    // the highest-numbered type-9 point

  const PointDescription& point(int p) const { return points[static_cast<size_t>(p - 1)]; }
  int size() const { return static_cast<int>(points.size()); }
};

// What cannot be read: the point (0 for the board as a whole) and the document element of the
// board string at fault ("struct", "pointpos", ...; empty when no one string is).
struct BoardFault {
  int point = 0;
  std::string element;
  std::string problem;

  // "point 4: position "x|1" is not two numbers"
  std::string message() const;
};

// The fault of a board string with fewer entries than the declared points.
inline constexpr const char* kFewerEntries =
    "a board string has fewer entries than the board has points";

// Reads every point. Without `all` it stops at the first fault and returns it, `out` left
// empty; with `all` it reads on and gathers every fault there, and `out` holds the points that
// read (as many as every list has entries for, a field at fault left at its default).
std::optional<BoardFault> readBoard(const BoardStrings& strings, BoardDescription& out,
                                    std::vector<BoardFault>* all = nullptr);

}  // namespace board
