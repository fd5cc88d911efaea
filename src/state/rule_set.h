// The rules a game is played by, as one value: Modern (two tokens a seat) implies strict end
// and no automatic move. The store's three switches (optOnTwoPg, optEndStrictly, optAutoHod)
// are written only through RuleSet::store; the seats only through seatPlayers.
#pragma once

#include <vector>

namespace state {

struct RuleSet {
  bool modern = false;    // two tokens a seat
  bool strict = false;    // strict end: only an exact throw reaches the final point
  bool autoMove = false;  // tokens move to their target without a choice

  // The rules as they are played: Modern with strict end and without automatic move.
  RuleSet played() const { return {modern, strict || modern, autoMove && !modern}; }
  // The rules of the store, and the one writer of them (as played).
  static RuleSet stored();
  void store() const;
  bool operator==(const RuleSet&) const = default;
};

// Seats 1..computer.size() (at most four) into the store: their number, and which of them the
// computer plays; every other seat is a person's.
void seatPlayers(const std::vector<bool>& computer);

}  // namespace state
