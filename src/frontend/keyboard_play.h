// The keys of the game scene: Space throws the die, Enter moves the token to its target,
// T switches tokens in Modern play, 1 to 9 choose a quiz answer and Enter confirms it (and
// closes the result), P pauses and resumes. Escape is the back action of the panel on top:
// the running game opens the pause panel, the pause panel and the help close, the win panel
// leaves. Keys the interface's focus used never arrive here; computer seats are untouched.
#pragma once

#include "engine/core/input.h"
#include "engine/core/object.h"

class GameLogic;
class CanvasGame;
class CanvasQuiz;

class KeyboardPlay : public eng::Component {
 public:
  GameLogic* gameLogic = nullptr;  // taken from the same object at start
  CanvasGame* canvasGame = nullptr;
  CanvasQuiz* canvasQuiz = nullptr;

  void start() override;
  void update() override;

  // A person's seat plays now, and nothing holds the board (pause, start-up block, a remote
  // seat of a network game).
  bool personPlays() const;
  void throwDie();
  void moveToTarget();
  void switchToken();
  // true when a quiz layer took the key.
  bool quizKey(eng::Key k);
  void togglePause();
};
