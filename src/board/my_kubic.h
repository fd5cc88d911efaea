// The die of the game scene: plays one of the 40 generated throw animations chosen by the
// direction of the throw, decides the value at the moment of the throw from a counter that
// cycles 1..6 every 0.1 s of game time (filtered against repeats), turns the inner model by
// quarter turns so that the throw ends showing that value, and reports to the turn controller
// once it has glided back to its resting place.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

class GameLogic;

namespace eng {
class Animator;
class Texture;
class Scene;
namespace ui {
class Image;
}
}  // namespace eng

class MyKubic : public eng::Component {
 public:
  GameLogic* gameLogic = nullptr;          // the turn controller (set in the scene)
  eng::GameObject* pointStart = nullptr;   // the die's resting place
  eng::GameObject* pointTouch = nullptr;   // where a swipe ended (moved by board input)
  eng::GameObject* transfKubik = nullptr;  // the inner model, turned to show the wanted face
  eng::GameObject* kubicShadow = nullptr;  // the die's shadow (a sprite)
  // Faces drawn in each seat's colour (set in the scene); without them the faces are tinted.
  std::shared_ptr<const std::array<std::array<std::shared_ptr<eng::Texture>, 6>, 5>> seatFaces;
  eng::ui::Image* canvasFishka_1 = nullptr;
  eng::ui::Image* canvasFishka_2 = nullptr;
  // Height-to-size mapping: the die grows as it rises towards the camera (z < 0).
  float heightMax = -5;
  float heightMin = -0.5f;
  float scaleMax = 2;
  float scaleMin = 1;
  eng::Vec3 kubicScale{1, 1, 1};
  eng::Vec3 kubicShadowScale{1, 1, 1};
  bool onMove = false;
  int numKubicPoints = 1;  // the cycling counter, 1..6
  int hod_1 = 1;           // last thrown value
  int hod_2 = 1;           // second-last thrown value

  // The animator on the die object (set in the scene; found on the object when left empty).
  eng::Animator* animator = nullptr;

  // Scripted throws for tests and the headless player: while not empty, every throw takes
  // the front value (1..6) and the repeat filter is off.
  static inline std::deque<int> scriptedValues;

  void start() override;
  void onDestroy() override;

  void startKubic();
  void setToch(float myTime);
  void setTochAI();
  void setTochBT(int numPoints, int _myNapr, int _myAnim);
  // The die has been given to the seat on turn and not thrown yet.
  bool readyForThrow() const;
  void endAnimation();
  void endHod();
  // The bounces' event: nothing to do, the sound starts with the throw (left unbound).
  void soundKubic();

  // Starts the counter cycle at 1 (the counter's routine).
  void selectNumKubic();
  // The counter's value now: 1..6, one step every 0.1 s of game time since selectNumKubic.
  int counterValue() const;
  void blockDouble();
  void swtchKubik(int myNapr, int numAnim);
  void setKubicColor();
  void setSoundCubic();

  // Direction class 0..4 of a throw from the swipe vector (only its slope counts).
  static int directionClass(float dx, float dy);
  // Pitch of the die sound for a die speed.
  static float soundPitch(float speed);
  // Height-to-size factor for a world z.
  float heightScale(float z) const;

 private:
  void beginThrow(int d);
  void applyHeight();
  double counterStart_ = 0;
  bool animatorOn_ = false;
  bool throwing_ = false;  // between the start of a throw and its end event
  // Set by startKubic: before the first turn has started the die cannot be thrown, so a swipe
  // while the board is still being built starts nothing.
  bool prepared_ = false;

 public:
  // Direction class and variant of the last throw (tests and the headless record read them).
  int lastClass() const { return lastClass_; }
  int lastVariant() const { return lastVariant_; }

 private:
  int lastClass_ = -1;
  int lastVariant_ = -1;
};
