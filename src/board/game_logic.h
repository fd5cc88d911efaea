// The turn controller of the game scene: creates the tokens once the board exists, hands the
// turn to the seats in order, starts the die, offers the move and applies the move rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

class MyKubic;
class MyAI;
class ZoomGame;
namespace eng {
class Animator;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class GameLogic : public eng::Component {
 public:
  MyKubic* myKubic = nullptr;
  eng::Template fishkaPrefab;  // the token template (a Fishka and a sprite)
  eng::GameObject* fishkaRoot = nullptr;
  eng::GameObject* сanvasTwoPg = nullptr;        // two-token panel of Modern play
  eng::ui::Button* сanvasTwoPgButton = nullptr;  // token switch on that panel
  eng::GameObject* сanvasLoad = nullptr;         // loading overlay
  ZoomGame* gameGeneral = nullptr;
  MyAI* myAI = nullptr;
  std::vector<eng::GameObject*> arrFishka;     // first token of seat p at p; entry 0 empty
  std::vector<eng::GameObject*> arrFishkaTwo;  // second tokens (Modern play), else empty
  float fishkaScale = 1;
  eng::Animator* strelkahelpAnim = nullptr;  // help arrow pointing at the die

  // One finished turn, reported when the token ends its turn.
  struct TurnRecord {
    int turn = 0;   // numHod after the turn
    int seat = 0;   // seat that played
    int token = 0;  // 1..8
    int die = 0;    // value thrown, before shortening at the final point
    int from = 0;   // token's point when the move was made
    int to = 0;     // token's point when the turn ended
    int positions[8] = {};
    int winner = 0;  // seat on the winning turn, else 0
  };
  // Observer of finished turns (headless play records them); empty by default.
  static inline std::function<void(const TurnRecord&)> turnObserver;
  // The die value and start point of the move under way, taken when it is accepted.
  int moveDie = 0;
  int moveFrom = 0;

  void start() override;

  void setVisualEffect(bool set);
  void onSetData();
  void createFishka();
  void resetFishkaScale();
  void startHod();
  void startHodSet();
  void nextPlayer();
  void forvardPg();
  void setToch(float myTime);
  void setTochAI();
  void endKubicHod();
  void setPatch();
  void endMove();

  // Move rules.
  void setPoints(int num);
  void changeFishka();
  eng::GameObject* getDouble();

  void setQuiz(const std::string& quiztype, const std::string& quizresult);
  void setEndQuiz(int myType, const std::string& myTypemove, int numMoveTo);
  void setExit();
  void setExitMenu();

  // Hooks of a network transport.
  void onSetDataBT();
  void setPointsBT(int num);
  void changeFishkaBT();
  void stopHod();
  void disableFishka(int num);
  void setExitBT();

  // Called by the token when its turn is over.
  void reportTurn(int token, bool won);
  void reportWin();

  // Called by the board builder when the board strings cannot make a board: the player is
  // told (loading overlay) and taken back to the menu, unless a handler takes over.
  void boardRefused(const std::string& why);
  std::string boardError;
  static inline std::function<void(const std::string&)> boardRefusedHandler;
  // Label of the loading overlay that shows why a board was refused (set in the scene).
  eng::ui::Text* loadMessage = nullptr;

 private:
  eng::Routine chekPausaHod();
  eng::Routine onLoad();
  eng::Routine checkPoint(int num);
  eng::Routine onChangeFishka();
  void setTwoPgButton();
  eng::RoutineHandle pauseWait_;  // the running chekPausaHod, so that only one waits
};
