// Fits the board to the screen, frames the stretch of a move, lets the player pinch, wheel
// and drag the board while a throw or a choice is pending, and zooms back out. Lives on the
// board root ("GameGeneral"): zoom and pan move and scale that root, never the camera.
#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class GameLogic;
class Fishka;

class ZoomGame : public eng::Component {
 public:
  GameLogic* gameLogic = nullptr;
  eng::GameObject* mapSprite = nullptr;
  eng::GameObject* canvasZoom = nullptr;
  float centerX = 0;
  float centerY = 0;
  Fishka* fishka = nullptr;  // not used
  std::string actionEnd;
  float timeAnimation = 0.8f;
  bool onMove = false;
  int zoomCont = 0;
  bool firstZoom = false;
  eng::Touch touchZeroTmp{};
  eng::Vec3 positionTmp{};
  eng::Vec3 touchDelta{};
  bool block = false;
  bool resetPausa = false;
  eng::Vec3 targetPos{};
  float myScale = 0;
  bool onMoveSdvig = false;

  void start() override;
  void update() override;

  void setFirstScale();
  void setZoom(int pointStart, int pointEnd, const std::string& actionEnd);
  void hodGen();
  void hodMove();
  void resetZoom();
  void resetZoomButton();
  void setBlock(bool set) { block = set; }

  // Zoom factor after a throw, by die value (1 outside 1..6).
  static float kubicFactor(int dieValue);
  // Zoom factor of a move between two screen points: 0.8 × width / dx when the stretch is
  // wider than tall, else 0.6 × height / dy; at most 2.75.
  static float distanceFactor(eng::Vec2 start, eng::Vec2 end, float screenW, float screenH);

 private:
  void pinch(float d);
  void applyManualScale(float s);
  void showZoomPanel(bool show);
  eng::Vec3 pointLocal(int number) const;
  float wheelZoomCont_ = 0;
};
