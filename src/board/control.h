// Board input of the game scene: a press on the die zone followed within 1 s by a release
// elsewhere throws the die; a press and release on a point within 0.5 s chooses that point.
#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

class GameLogic;

class Control : public eng::Component {
 public:
  eng::GameObject* pointStart = nullptr;  // the die's resting place; its z is the swipe end's z
  eng::GameObject* pointTouch = nullptr;  // moved to where a swipe ends
  GameLogic* gameLogic = nullptr;         // taken from the same object at start
  bool timeOn = false;                    // a press on the die zone is active
  float time_1 = 0;                       // seconds since that press
  bool onBlock = false;                   // input is ignored (first 0.5 s of the scene)
  bool clickTrue = false;                 // a press on a point happened less than 0.5 s ago
  eng::Vec3 contactVec{};                 // pointer position in screen pixels
  bool buttonDown = false;
  bool buttonUp = false;

  void start() override;
  void update() override;

  void resetBlock();
  void timeRes();
  void resetClickTrue();

 private:
  void setZoomBlock(bool block);
  bool pressTakenByUI() const;
};
