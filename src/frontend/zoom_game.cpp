/*
 * Zooms and pans by changing the scale and position of its own object. Balance::scaleGeneral holds
 * the fitted scale, which is also the lower limit for manual zoom, and scaleGeneralcurrent holds
 * the scale in use or being animated to. setFirstScale() has to run first, because framing and
 * resetting build on the fitted scale. setZoom() frames two points and then calls GameLogic
 * through a named action. update() turns touch and mouse input into drag and zoom, and leaves the
 * board alone while Balance::onZoom is set.
 */
#include "frontend/zoom_game.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/game_logic.h"
#include "board/points_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/render/components.h"
#include "state/balance.h"

namespace {

// Limits manual zoom only; the framing in setZoom() does not pass through it.
constexpr float kMaxScale = 10;
// Measured in world units, since the drag compares points converted from the screen.
constexpr float kDragDeadZone = 0.5f;
constexpr float kDragGain = 1.3f;
constexpr int kPinchArmFrames = 20;
constexpr float kWheelStep = 0.1f;  // scale change per wheel step, relative to the current one

eng::Vec2 screenSize(const eng::Camera* cam) {
  if (cam) return cam->pixelSize();
  return {0, 0};
}

}  // namespace

void ZoomGame::start() {
  if (!gameLogic)
    if (auto* o = eng::find("GameLogic")) gameLogic = o->getComponent<GameLogic>();
  showZoomPanel(false);
}

// Higher throws get a wider view: a 1 zooms to 2.75 times the fitted scale, a 6 to 1.5 times.
float ZoomGame::kubicFactor(int dieValue) {
  static constexpr float table[7] = {1, 2.75f, 2.5f, 2.25f, 2.0f, 1.75f, 1.5f};
  return dieValue >= 1 && dieValue <= 6 ? table[dieValue] : 1.f;
}

float ZoomGame::distanceFactor(eng::Vec2 start, eng::Vec2 end, float screenW, float screenH) {
  const float dx = std::fabs(start.x - end.x);
  const float dy = std::fabs(start.y - end.y);
  // On a screen 1000 wide, dx 500 and dy 100 give 0.8 * 1000 / 500 = 1.6; dx 100 and dy 50 would
  // give 8, which the limit below cuts to 2.75.
  float factor = dx > dy ? 0.8f * screenW / dx : 0.6f * screenH / dy;
  // Coincident points divide by zero; they get the closest framing.
  if (!std::isfinite(factor) || factor > 2.75f) factor = 2.75f;
  return factor;
}

// Measures the board picture in world space and rescales the root so that the picture takes up at
// most 96 percent of the view in either direction.
void ZoomGame::setFirstScale() {
  eng::Camera* cam = eng::Camera::main();
  auto* sprite = mapSprite ? mapSprite->getComponent<eng::SpriteRenderer>() : nullptr;
  eng::Transform& root = transform();
  const float current = root.localScale().x;
  if (!cam || !sprite || !sprite->sprite) {
    eng::log("ZoomGame: no camera or board picture to fit");
    // A scale is stored even when fitting fails, because the other methods multiply by it or
    // return to it.
    Balance::scaleGeneral = current;
    return;
  }
  const eng::Vec2 px = screenSize(cam);
  // orthographicSize is half the view height: size 5 on 1600 by 800 pixels gives a view 20 wide
  // and 10 high.
  const float vh = 2 * cam->orthographicSize;
  const float vw = px.y > 0 ? vh * px.x / px.y : vh;

  // World bounds of the board picture at the current scale.
  const eng::Vec2 size = sprite->size();
  const eng::Vec2 pivot = sprite->pivot;
  const eng::Transform& t = mapSprite->transform();
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (int c = 0; c < 4; ++c) {
    // Bit 0 of c picks the left or right edge and bit 1 the bottom or top. All four corners are
    // transformed so that the bounds also hold for a rotated picture.
    eng::Vec3 local{((c & 1) ? 1 - pivot.x : -pivot.x) * size.x,
                    ((c & 2) ? 1 - pivot.y : -pivot.y) * size.y, 0};
    eng::Vec3 w = t.transformPoint(local);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  const float bw = maxX - minX, bh = maxY - minY;
  // Guards the divisions below against a picture without extent; the negated form rejects NaN as
  // well.
  if (!(bw > 0) || !(bh > 0)) {
    Balance::scaleGeneral = current;
    return;
  }
  // Measured at the current scale, so the result is relative to it: a board root that is not
  // at scale 1 still ends up fitting the view.
  const float fit = 0.96f * std::min(vw / bw, vh / bh) * current;
  // Example: a view of 20 by 10 and a board measuring 25 by 10 at scale 2 give 0.96 * 0.8 * 2 =
  // 1.536.
  root.setLocalScale({fit, fit, fit});
  Balance::scaleGeneral = fit;
}

eng::Vec3 ZoomGame::pointLocal(int number) const {
  auto* o = board::pointObject(number);
  return o ? o->transform().localPosition() : eng::Vec3{};
}

// Centres the midpoint of two board points, then runs the named action 0.1 s after the animation
// ends. With optZoomHod off nothing moves, but the action still runs, so the caller can rely on it
// either way.
void ZoomGame::setZoom(int pointStart, int pointEnd, const std::string& action) {
  actionEnd = action;
  auto callAction = [this] {
    // Copied so that the delayed call keeps its name even if actionEnd changes before it fires.
    const std::string a = actionEnd;
    invoke(a, 0.1f, [this, a] {
      if (a == "hodGen")
        hodGen();
      else if (a == "hodMove")
        hodMove();
      else
        eng::log("ZoomGame: unknown action " + a);
    });
  };
  if (!Balance::optZoomHod) {
    Balance::onZoom = false;
    callAction();
    return;
  }
  auto* startObj = board::pointObject(pointStart);
  auto* endObj = board::pointObject(pointEnd);
  // A missing end point frames the start point alone (and the reverse).
  if (!endObj) endObj = startObj;
  if (!startObj) startObj = endObj;
  // If both points are missing, the origin is framed.
  const eng::Vec3 s = startObj ? startObj->transform().localPosition() : eng::Vec3{};
  const eng::Vec3 e = endObj ? endObj->transform().localPosition() : eng::Vec3{};

  float factor = 1;
  if (Balance::numKubicPoints >= 1 && Balance::numKubicPoints <= 6)
    factor = kubicFactor(Balance::numKubicPoints);
  if (action == "hodMove") {
    // Measured on the board's own coordinates, so the framing of a jump does not depend on
    // how far the view is zoomed in when the jump starts.
    eng::Camera* cam = eng::Camera::main();
    if (cam) {
      const eng::Vec3 ss = cam->worldToScreenPoint(s);
      const eng::Vec3 se = cam->worldToScreenPoint(e);
      const eng::Vec2 px = screenSize(cam);
      factor = distanceFactor({ss.x, ss.y}, {se.x, se.y}, px.x, px.y);
    } else {
      factor = 2.75f;
    }
  }
  // Overrides both the die factor and the distance factor.
  if (!Balance::optZoomAdaptive) factor = 1.5f;

  centerX = (s.x + e.x) * 0.5f;
  centerY = (s.y + e.y) * 0.5f;
  if (action == "hodMove") timeAnimation = 0.4f;

  // The factor is relative to the fitted scale: 1.5 on a fitted 0.8 gives 1.2. A midpoint at x = 2
  // then puts the root at x = -2.4.
  myScale = factor * Balance::scaleGeneral;
  // Depth stays where the board root is.
  targetPos = {-centerX * myScale, -centerY * myScale, transform().localPosition().z};
  eng::GameObject& root = gameObject();
  eng::tween::scale(root, {myScale, myScale, myScale}, timeAnimation, eng::Ease::OutBack);
  // Both tweens have the same duration, so the end of the move also marks the end of the scaling.
  eng::tween::moveLocal(root, targetPos, timeAnimation, eng::Ease::OutBack)
      .onComplete([this, callAction] {
        Balance::onZoom = false;
        callAction();
      });
  // Holds the target scale from here on, while the tween is still running.
  Balance::scaleGeneralcurrent = myScale;
  showZoomPanel(false);
}

void ZoomGame::hodGen() {
  if (gameLogic) gameLogic->setPatch();
}

void ZoomGame::hodMove() {
  if (gameLogic) gameLogic->endMove();
}

// Animates back to the fitted scale at the origin, keeping onZoom set for the duration so that
// update() does not move the board meanwhile.
void ZoomGame::resetZoom() {
  eng::Transform& root = transform();
  const eng::Vec3 p = root.localPosition();
  const float sq = p.x * p.x + p.y * p.y + p.z * p.z;
  // Already at rest, so no tween starts and onZoom is not raised. The limit applies to the squared
  // distance: 1e-10 means 0.00001 units.
  if (root.localScale().x == Balance::scaleGeneral && sq < 1e-10f) {
    Balance::scaleGeneralcurrent = Balance::scaleGeneral;
    showZoomPanel(false);
    return;
  }
  Balance::onZoom = true;
  const float s = Balance::scaleGeneral;
  eng::tween::scale(gameObject(), {s, s, s}, 0.4f, eng::Ease::InBack);
  eng::tween::moveLocal(gameObject(), {0, 0, 0}, 0.4f, eng::Ease::InBack).onComplete([] {
    Balance::onZoom = false;
  });
  Balance::scaleGeneralcurrent = Balance::scaleGeneral;
  showZoomPanel(false);
}

// In step 2 with framing on, returns to the view that the last setZoom() left in myScale and
// targetPos; otherwise goes back to the whole board.
void ZoomGame::resetZoomButton() {
  if (resetPausa || Balance::onFishkaMove) return;
  if (Balance::numStep == 2 && Balance::optZoomHod) {
    eng::tween::scale(gameObject(), {myScale, myScale, myScale}, 0.4f, eng::Ease::OutBack);
    eng::tween::moveLocal(gameObject(), targetPos, 0.4f, eng::Ease::OutBack);
    Balance::scaleGeneralcurrent = myScale;
  } else {
    const float s = Balance::scaleGeneral;
    eng::tween::scale(gameObject(), {s, s, s}, 0.4f, eng::Ease::OutBack);
    eng::tween::moveLocal(gameObject(), {0, 0, 0}, 0.4f, eng::Ease::OutBack);
    Balance::scaleGeneralcurrent = Balance::scaleGeneral;
  }
  showZoomPanel(false);
  zoomCont = 0;
  resetPausa = true;
  // The pause outlasts the 0.4 s tweens. Until it ends, further presses are ignored and update()
  // accepts no manual zoom or drag.
  invoke("resetPausa", 0.8f, [this] { resetPausa = false; });
}

void ZoomGame::showZoomPanel(bool show) {
  // Called on every frame of a drag, so it acts only on a change.
  if (canvasZoom && canvasZoom->activeSelf() != show) canvasZoom->setActive(show);
}

// Expects the root's current position in positionTmp. Position grows by the same ratio as scale:
// going from scale 1 to 1.5 moves x from -2 to -3.
void ZoomGame::applyManualScale(float s) {
  s = std::min(s, kMaxScale);
  eng::Transform& root = transform();
  const eng::Vec3 scale = root.localScale();
  const eng::Vec3 p = root.localPosition();
  // Scaling about the view centre: the board point under it stays put.
  root.setLocalPosition({s * positionTmp.x / scale.x, s * positionTmp.y / scale.y, p.z});
  root.setLocalScale({s, s, s});
  Balance::scaleGeneralcurrent = s;
  showZoomPanel(true);
}

// d is negative when the fingers spread, so subtracting it enlarges the board: a distance growing
// from 200 to 210 pixels gives -0.1 and takes scale 1.0 to 1.1. Changes of about one pixel or less
// are ignored.
void ZoomGame::pinch(float d) {
  if (std::fabs(d) <= 0.01f || !firstZoom) return;
  const float s = Balance::scaleGeneralcurrent - d;
  if (s <= Balance::scaleGeneral) return;
  applyManualScale(s);
}

void ZoomGame::update() {
  const eng::Input& in = eng::input();
  // A mouse with its button held stands for one finger when no touch is reported.
  const bool mouseFinger = in.touches.empty() && in.primaryHeld;
  const int fingers = mouseFinger ? 1 : in.touchCount();
  // Gesture state is cleared before the checks below, so a gesture released while input is blocked
  // does not carry over into the next one.
  if (fingers == 0) {
    firstZoom = false;
    onMove = false;
    if (in.wheel == 0 && !in.secondaryHeld) {
      // Nothing moves the board until the next input.
      if (!eng::engine().inputActive()) sleepUntil(eng::Wake::Input);
      return;
    }
  }
  if (Balance::onAI[Balance::currentPlayer] == 1 || Balance::numStep == 3 || block || resetPausa ||
      Balance::onFishkaMove)
    return;
  eng::Camera* cam = eng::Camera::main();
  eng::Transform& root = transform();

  if (fingers == 0) {
    if (Balance::onZoom) return;
    // Right-button drag pans a zoomed board, following the pointer one to one.
    if (in.secondaryHeld && cam && Balance::scaleGeneralcurrent > Balance::scaleGeneral &&
        (in.secondaryDelta.x != 0 || in.secondaryDelta.y != 0)) {
      // Half height 5 on a screen 1000 pixels high gives 0.01 units per pixel; the lower bound of
      // 1 avoids dividing by zero.
      const float unitsPerPixel = 2 * cam->orthographicSize / std::max(1.f, cam->pixelSize().y);
      const eng::Vec3 p = root.localPosition();
      root.setLocalPosition({p.x + in.secondaryDelta.x * unitsPerPixel,
                             p.y + in.secondaryDelta.y * unitsPerPixel, p.z});
      showZoomPanel(true);
    }
    // Wheel: zoom about the view centre, never below the fit scale.
    if (in.wheel != 0) {
      // One step up from scale 2 gives 2.2, one step down gives 1.8.
      float s = Balance::scaleGeneralcurrent * (1 + kWheelStep * in.wheel);
      s = std::max(s, Balance::scaleGeneral);
      // At a limit the wheel changes nothing, and the zoom panel is not brought up.
      if (s == Balance::scaleGeneralcurrent) return;
      // Read after the pan above, so a pan in the same frame is kept.
      positionTmp = root.localPosition();
      applyManualScale(s);
    }
    return;
  }

  if (fingers == 1 && !Balance::onZoom && Balance::scaleGeneralcurrent > Balance::scaleGeneral) {
    eng::Touch touch =
        mouseFinger ? eng::Touch{0, in.pointer, {}, eng::TouchPhase::Moved} : in.touch(0);
    // The first frame only records the anchor; movement is measured from the next one.
    if (!onMove) {
      touchZeroTmp = touch;
      positionTmp = root.localPosition();
      onMove = true;
      onMoveSdvig = false;
      return;
    }
    if (!cam) return;
    const eng::Vec3 now = cam->screenToWorldPoint({touch.position.x, touch.position.y, 0});
    const eng::Vec3 anchor =
        cam->screenToWorldPoint({touchZeroTmp.position.x, touchZeroTmp.position.y, 0});
    touchDelta = now - anchor;
    touchDelta.z = 0;
    if (!onMoveSdvig) {
      if (touchDelta.length() <= kDragDeadZone) return;
      // Once past the dead zone the anchor moves to the current touch, otherwise the board would
      // jump by the distance already covered.
      touchZeroTmp = touch;
      touchDelta = {};
      onMoveSdvig = true;
    }
    // Computed from the anchor rather than added up per frame: a finger 2 units away from it
    // shifts the board by 2.6.
    root.setLocalPosition({positionTmp.x + kDragGain * touchDelta.x,
                           positionTmp.y + kDragGain * touchDelta.y, positionTmp.z});
    showZoomPanel(true);
    return;
  }

  if (fingers == 2 && !Balance::onZoom) {
    // Drops the drag anchor, so going back to one finger starts a new drag instead of jumping.
    onMove = false;
    ++zoomCont;
    // pinch() does nothing until firstZoom is set, which takes more than 20 counted two-finger
    // frames.
    if (zoomCont > kPinchArmFrames) {
      firstZoom = true;
      positionTmp = root.localPosition();
    }
    const eng::Touch& a = in.touch(0);
    const eng::Touch& b = in.touch(1);
    // Subtracting the deltas recovers the previous finger positions, so no distance has to be
    // stored between frames.
    const float prev = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).length();
    const float cur = (a.position - b.position).length();
    pinch((prev - cur) * 0.01f);
  }
}
