// The computer player: throws the die half a second after its turn starts and chooses the move
// at once once it is offered; in two-token play it moves the token whose landing point scores
// better. A token riding a carousel is judged on the point of its loop where it lands (it never
// reaches the final point), so the computer never names a point its loop refuses.
#pragma once

#include "engine/core/object.h"

class GameLogic;

class MyAI : public eng::Component {
 public:
  GameLogic* gameLogic = nullptr;  // taken from the same object at start
  bool onFishkaChange = false;     // a token switch asked for by the computer is under way
  int numUpMax = 20;               // stretch before the final point where backward jumps weigh more

  void start() override;

  void startHod();
  void startAI();
  void selectHod();

  // What selectHod does for the offered move: switch tokens first, or choose a point.
  struct Choice {
    bool changeFishka = false;
    int point = 0;
  };
  Choice chooseHod() const;

  // Score of landing on point `landing` (the table of point types), with final point `end`.
  int scorePoint(int landing, int end) const;
  // Target of token t for the current die value (wrapped once on a carousel loop).
  static int target(int t);
};
