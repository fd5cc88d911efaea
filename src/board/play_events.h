// What happens in a game, told as it happens to whoever listens: the window's narrator shows
// it (turn banner, event line) and speaks it. Telling changes nothing in the game, so a game
// with a listener plays exactly as one without.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace play {

enum class What {
  Turn,         // seat's turn begins (value 1 when it is an extra throw)
  Skipped,      // seat's turn is skipped (a missed turn pending)
  Throw,        // seat threw value
  Move,         // token of seat walked from -> to
  ExtraThrow,   // seat throws again after this turn
  MissTurn,     // seat misses its next turn
  Jump,         // token of seat jumps from -> to
  BackToStart,  // token of seat goes back to the start
  Carousel,     // token of seat rides the loop from -> to
  Question,     // question text with its text answers (none for pictures), value answers
  Answer,       // answer right or wrong; rightAnswer the right one (value for a picture)
  Win,          // seat has won
  WrongPoint,   // seat tapped point `from`, not its target `to`
  NoAnswer,     // seat confirmed a quiz answer without choosing one
};

struct Event {
  What what = What::Turn;
  int seat = 0;
  int value = 0;
  int from = 0;
  int to = 0;
  std::string text;
  std::vector<std::string> answers;
  bool right = false;
  std::string rightAnswer;
};

// The one listener of the running scene; empty when nobody listens (headless play).
inline std::function<void(const Event&)> listener;

inline void tell(const Event& e) {
  if (listener) listener(e);
}

// An event of a seat with a value or a stretch from -> to.
inline void tell(What what, int seat, int value = 0, int from = 0, int to = 0) {
  if (!listener) return;
  Event e;
  e.what = what;
  e.seat = seat;
  e.value = value;
  e.from = from;
  e.to = to;
  listener(e);
}

}  // namespace play
