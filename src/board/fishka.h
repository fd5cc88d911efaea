// A token: walks point by point to its target, runs the event of the point where it stops
// (chaining jumps), ends the turn or declares the winner; shows the flashing path hint.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace play {
enum class What;
}

class GameLogic;
class ZoomGame;
class CanvasInfo;
class CanvasMedia;

class Fishka : public eng::Component {
 public:
  eng::Template pointPrefab;  // trail mark of the path hint
  eng::Template arrowPrefab;  // arrow ending each trail segment
  int myNumber = 0;           // p for the first token of seat p, p + 4 for the second
  GameLogic* gameLogic = nullptr;
  ZoomGame* gameGeneral = nullptr;
  CanvasInfo* canvasInfo = nullptr;
  CanvasMedia* canvasMedia = nullptr;
  float timeDur = 0.25f;                     // one step of the walk
  eng::GameObject* moveObject = nullptr;     // point walked to or stood on
  eng::GameObject* moveObjectNew = nullptr;  // destination of the current jump
  std::vector<eng::GameObject*> poinsArray;  // marks of the hint, in drawing order
  bool stopFlash = false;
  bool onPatch = false;
  eng::GameObject* objectdoubleDeatch = nullptr;  // other token sent back with this one
  int numMoveToQuiz = 0;                          // jump target from a quiz result

  void start() override;

  void startObject();
  void startPause();
  void setMove();
  void posEvents();
  void setMedia();
  void setMediaMove();
  void endZoomMove();
  void endMove();
  void endDowbleDeatch();
  void endMoveEvens();
  void endAllEvens();
  void endHod();
  void posEventsQuiz(int myType, const std::string& myTypemove, int numMoveTo);

  // Path hint.
  void setPatch();
  void setNumPatch(int numPach);
  void clearPatch();

 private:
  eng::Routine stepMove(int numEnd);
  eng::Routine stepMoveRevers(int numEnd);
  eng::Routine flashPatch();
  // Frames the jump from one point to another, then endZoomMove follows.
  void zoomTo(int pointStart, int pointEnd);
  // Tells the listener of the game that this token moved, jumped or went back.
  void tellMove(play::What what, int from, int to) const;
  void extraThrow();
  void missedTurn();
  // The point after n along the token's way (round its carousel loop while it rides one).
  int nextPointNumber(int n) const;
  eng::RoutineHandle flashRoutine_;
  int jumps_ = 0;  // jumps made in the current move
};
