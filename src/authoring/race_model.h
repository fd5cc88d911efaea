// One token's race over a board as the game plays it: where a throw takes the token, which
// point events run on the way (jumps, returns to the start, carousels, the step back of strict
// end) and how the turn goes on. The validator walks it as a graph; the exact balance report
// runs it as a Markov chain.
#pragma once

#include <vector>

#include "board/board_reader.h"

namespace authoring {

// Where a token is between throws: its point and the carousel loop it rides (the number of the
// carousel entry whose loop it is on, 0 for none).
struct TokenState {
  int point = 1;
  int carousel = 0;
  bool operator==(const TokenState&) const = default;
};

// How a throw ends.
enum class ThrowEnd { plain, extraThrow, missedTurn, finished };

struct ThrowOutcome {
  TokenState to;
  ThrowEnd end = ThrowEnd::plain;
  double chance = 1;             // below 1 when a quiz answer picks among outcomes
  std::vector<int> landed;       // every point whose event ran, in order
  bool jumpLoop = false;         // the chain of jumps came round to a point it had left
  bool asked = false;            // a quiz point was met
  bool returnedToStart = false;  // a return to the start (type 4) was met
};

class RaceModel {
 public:
  RaceModel(const board::BoardDescription& board, bool strict);

  // Every way a throw of `die` from `from` can end. One outcome unless a quiz point is met;
  // then one per result the point lists, with equal chances (no model of the answers).
  std::vector<ThrowOutcome> resolve(TokenState from, int die) const;

  // States, numbered densely: index 0 is the start.
  int stateCount() const { return static_cast<int>(states_.size()); }
  const TokenState& state(int i) const { return states_[static_cast<size_t>(i)]; }
  int indexOf(TokenState s) const;  // -1 when the state is not on the board

  // Every state a token can reach from the start, over all throws and quiz results, with
  // the outcomes of each throw from each (outcomes[state][die - 1]).
  struct Graph {
    std::vector<bool> reached;
    std::vector<std::vector<std::vector<ThrowOutcome>>> outcomes;
    std::vector<bool> canFinish;  // a reached state from which the final point can be reached
  };
  Graph explore() const;

  const board::BoardDescription& board() const { return board_; }
  bool strict() const { return strict_; }
  bool onBoard(int p) const { return p >= 1 && p <= board_.size(); }

 private:
  // Runs the events from the point where the token came to rest, chaining jumps.
  void chain(ThrowOutcome o, int jumps, int winDown, std::vector<ThrowOutcome>& out) const;

  const board::BoardDescription& board_;
  bool strict_;
  std::vector<TokenState> states_;
  std::vector<int> index_;  // point * (points + 1) + carousel -> state index
};

}  // namespace authoring
