// The choices of a game played before, made again in the same order: a resumed game plays its
// finished turns from its game file, a watched game all of them. While turns of the script
// are left every seat plays as the computer does, and the die, the token that moves, the
// question asked and the answer given are the file's, not the seat's own; the game's own
// draws still happen, so a game thrown on the simulated clock from its seed goes on exactly as
// it went. Outside a script the choices are only heard, for the game file.
//
//   board::TurnScript::begin(turns);   // before the game scene starts
//   ... GameLogic::reportTurn ends each turn: TurnScript::turnEnded()
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

namespace board {

// What was chosen in one finished turn beyond the record's own fields.
struct TurnChoices {
  int die = 0;                 // value thrown
  int token = 0;               // token moved, 1..8
  std::vector<int> questions;  // questions asked, in order
  std::vector<int> answers;    // answers given, in order
};

namespace detail {
struct TurnScriptState {
  std::deque<TurnChoices> turns;  // the turns still to be played as they were
  TurnChoices heard;              // the questions and answers of the turn under way
  std::array<int, 5> seats{};     // the seats' own kinds, given back at the end
  int drawnDie = 0;
  std::size_t question = 0, answer = 0;  // the script's next question and answer
  bool overrun = false, choiceDiffers = false;
};
}  // namespace detail

class TurnScript {
 public:
  // Plays `turns` first; the seats' own kinds come back once the last of them has ended.
  static void begin(std::deque<TurnChoices> turns);
  static bool active() { return !s_.turns.empty(); }
  // The turn under way while the script lasts.
  static const TurnChoices& current() { return s_.turns.front(); }
  static std::size_t left() { return s_.turns.size(); }

  // The value the die shows in this turn: the file's while the script lasts, else `drawn`.
  static int die(int drawn);
  // The value the game itself drew in the turn under way, before the file's took its place.
  static int drawnDie() { return s_.drawnDie; }
  // The question asked and the answer given: the file's next one while the script lasts, else
  // the game's own. Both are heard for the game file.
  static int question(int drawn);
  static int answer(int drawn);
  // An answer given by a person (outside a script): heard only.
  static void heardAnswer(int answer) { s_.heard.answers.push_back(answer); }
  // True when the script named more questions or answers than the turn asked for, or a
  // number that fits no question or answer; the turn does not reproduce then.
  static bool overrun() { return s_.overrun; }
  // True when a question or answer of the script is not the one the game drew itself.
  static bool choiceDiffers() { return s_.choiceDiffers; }
  static void markOverrun() { s_.overrun = true; }

  // The questions and answers heard in the turn under way.
  static const TurnChoices& heard() { return s_.heard; }
  // Called once the turn is reported: the script moves on, the heard choices are cleared.
  static void turnEnded();
  // Everything back to no script, for the end of a game and for tests.
  static void clear();

 private:
  using State = detail::TurnScriptState;
  static inline State s_;
};

}  // namespace board
