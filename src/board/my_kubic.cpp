/*
 * Runs one throw of the die from release to rest. startKubic arms the die for the seat in
 * Balance::currentPlayer; a swipe, the computer or a remote device then starts a throw. The value
 * is settled at that moment, before the animation has visibly run, and the inner model is turned
 * so that the chosen animation ends on it. The animation's end event leads through endAnimation
 * and a glide home to endHod, which hands control to the turn controller. The final value travels
 * in Balance::numKubicPoints, while the member of the same name keeps the raw counter reading.
 */
#include "board/my_kubic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/game_logic.h"
#include "board/kubic_position.h"
#include "board/net_link.h"
#include "board/play_events.h"
#include "board/turn_script.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/physics.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "frontend/sound_manager.h"
#include "state/balance.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// One step of the counter, in game seconds.
constexpr double kCounterStep = 0.1;

}  // namespace

void MyKubic::start() {
  if (!animator) animator = gameObject().getComponent<eng::Animator>();
  // The base scales are read before applyHeight first runs, because it multiplies them by the
  // height factor; reading them later would compound the growth.
  kubicScale = transform().localScale();
  if (kubicShadow) kubicShadowScale = kubicShadow->transform().localScale();
  if (pointStart) transform().setPosition(pointStart->transform().position());
  if (animator) {
    animator->bindEvent("endAnimation", [this] { endAnimation(); });
    // The die's sound starts with the throw (setSoundCubic); the bounces have nothing left to
    // do, so the frames they fall in are stepped over like any other.
    animator->bindEvent("soundKubic", nullptr);
    animator->onPose = [this] { applyHeight(); };
  }
  selectNumKubic();
  // Random earlier values give the repeat filter something to compare the first throw with.
  hod_2 = eng::random().range(1, 7);
  hod_1 = eng::random().range(1, 7);
}

void MyKubic::onDestroy() {
  // Leaving the scene in the middle of a throw must not leave the next scene running fast.
  if (throwing_) eng::time().timeScale = 1;
}

void MyKubic::selectNumKubic() {
  numKubicPoints = 1;
  counterStart_ = eng::time().time;
}

int MyKubic::counterValue() const {
  // The counter steps every 0.1 s of game time from 1; deriving it from the clock gives the
  // same value as stepping it, without work in every frame. A stepping routine would run after
  // the components' updates and delayed calls that throw the die, so a throw sees the value as
  // it stood at the end of the previous frame.
  const eng::Time& clock = eng::time();
  // Subtracting deltaTime gives the clock at the end of the previous frame. An elapsed 0.75 s
  // makes 7 steps, 7 % 6 is 1, so the value is 2; the small 1e-5 keeps rounding from losing a step
  // right on a boundary.
  const double elapsed = std::max(0.0, clock.time - clock.deltaTime - counterStart_);
  const auto steps = static_cast<long long>(std::floor(elapsed / kCounterStep + 1e-5));
  return static_cast<int>(((steps % 6) + 6) % 6) + 1;
}

// Linear and not clamped: with the default fields z = -0.5 gives 1, z = -2.75 gives 1.5 and z = -5
// gives 2.
float MyKubic::heightScale(float z) const {
  if (heightMax == heightMin) return scaleMin;
  return scaleMin + (z - heightMin) / (heightMax - heightMin) * (scaleMax - scaleMin);
}

void MyKubic::applyHeight() {
  const eng::Vec3 p = transform().position();
  const float e = heightScale(p.z);
  transform().setLocalScale(kubicScale * e);
  if (kubicShadow) {
    // The shadow is placed under the die only while the animator drives it; during the glide home
    // it has its own tween, and here only its size changes.
    if (animatorOn_) {
      const eng::Vec3 s = kubicShadow->transform().position();
      kubicShadow->transform().setPosition({p.x, p.y, s.z});
    }
    kubicShadow->transform().setLocalScale(kubicShadowScale * e);
  }
}

void MyKubic::setKubicColor() {
  const int seat = std::clamp(Balance::currentPlayer, 0, 4);
  if (transfKubik)
    if (auto* mesh = transfKubik->getComponent<eng::DieMesh>()) {
      if (seatFaces && (*seatFaces)[static_cast<size_t>(seat)][0]) {
        mesh->faces = (*seatFaces)[static_cast<size_t>(seat)];
        mesh->tint = {255, 255, 255, 255};
      } else {
        mesh->tint = Balance::myColorKubic[static_cast<size_t>(seat)];
      }
    }
  const eng::Color token = Balance::myColorFishka[static_cast<size_t>(seat)];
  if (canvasFishka_1) canvasFishka_1->color = token;
  if (canvasFishka_2) canvasFishka_2->color = token;
}

void MyKubic::startKubic() {
  setKubicColor();
  if (animator) {
    animatorOn_ = true;
    animator->setEnabled(true);
    animator->play("ntrack_000");
  }
  // endAnimation leaves onMove set, so a second throw is refused until this runs again for the
  // next turn.
  onMove = false;
  prepared_ = true;
}

int MyKubic::directionClass(float dx, float dy) {
  // For dx = -3, dy = 1 the slope angle is about 18.4 degrees, which is class 3; a diagonal of 45
  // degrees is class 1. Slopes leaning the other way come out negative and snap to the nearest
  // extreme, class 4 when flat or class 0 when steep.
  float b = -std::atan(dy / dx) * 180.f / kPi;
  if (b < 0) b = std::fabs(b) < 45 ? 0 : 90;
  if (b < 18) return 4;
  if (b < 28) return 3;
  if (b < 38) return 2;
  if (b < 72) return 1;
  return 0;
}

void MyKubic::setToch(float /*myTime*/) {
  if (onMove || !prepared_ || Balance::onPause) return;
  if (!pointTouch || !pointStart) return;
  const eng::Vec3 a = pointStart->transform().position();
  const eng::Vec3 b = pointTouch->transform().position();
  // A swipe this short has no usable direction, so the die stays ready for another try.
  if (eng::distance(a, b) < 0.05f) return;
  beginThrow(directionClass(b.x - a.x, b.y - a.y));
}

// Pause is not tested here, since MyAI::startAI waits for it to end before asking for a throw.
void MyKubic::setTochAI() {
  if (onMove || !prepared_) return;
  beginThrow(eng::random().range(0, 5));
}

void MyKubic::beginThrow(int d) {
  onMove = true;
  prepared_ = false;
  throwing_ = true;
  eng::time().timeScale = Balance::optSpeedKubic;
  const int v = eng::random().range(0, 8);
  if (animator) {
    animatorOn_ = true;
    animator->setEnabled(true);
    animator->play(Balance::arrNameAnim[static_cast<size_t>(d)][static_cast<size_t>(v)]);
  }
  numKubicPoints = counterValue();
  Balance::numKubicPoints = numKubicPoints;
  if (!scriptedValues.empty()) {
    Balance::numKubicPoints = std::clamp(scriptedValues.front(), 1, 6);
    scriptedValues.pop_front();
    hod_2 = hod_1;
    hod_1 = Balance::numKubicPoints;
  } else {
    blockDouble();
  }
  if (board::TurnScript::active()) {
    // A game played again shows the throw of its file; the draws above happened all the same.
    Balance::numKubicPoints = board::TurnScript::die(Balance::numKubicPoints);
    hod_1 = Balance::numKubicPoints;
  }
  // Must follow every change of Balance::numKubicPoints above, because the turn of the model is
  // worked out from the final value.
  swtchKubik(d, v);
  setSoundCubic();
  lastClass_ = d;
  lastVariant_ = v;
  if (NetLink* net = NetLink::forLocalSeat(Balance::currentPlayer))
    net->throwMade(Balance::currentPlayer, Balance::numKubicPoints, d, v);
}

bool MyKubic::readyForThrow() const {
  return prepared_ && !onMove;
}

// Repeats a throw decided elsewhere, so the counter, the repeat filter and its history are
// bypassed and nothing is sent back through NetLink.
void MyKubic::setTochBT(int numPoints, int _myNapr, int _myAnim) {
  if (onMove || !prepared_) return;
  // A throw made on another device arrives from outside: refuse what the tables cannot hold.
  if (numPoints < 1 || numPoints > 6 || _myNapr < 0 || _myNapr > 4 || _myAnim < 0 || _myAnim > 7) {
    eng::log("setTochBT: ignored throw " + std::to_string(numPoints) + " " +
             std::to_string(_myNapr) + " " + std::to_string(_myAnim));
    return;
  }
  onMove = true;
  prepared_ = false;
  throwing_ = true;
  eng::time().timeScale = Balance::optSpeedKubic;
  if (animator) {
    animatorOn_ = true;
    animator->setEnabled(true);
    animator->play(
        Balance::arrNameAnim[static_cast<size_t>(_myNapr)][static_cast<size_t>(_myAnim)]);
  }
  Balance::numKubicPoints = numPoints;
  swtchKubik(_myNapr, _myAnim);
  setSoundCubic();
  lastClass_ = _myNapr;
  lastVariant_ = _myAnim;
}

void MyKubic::blockDouble() {
  auto& rnd = eng::random();
  int value = Balance::numKubicPoints;
  // A repeat of the last value is replaced when the draw exceeds 0.3, otherwise it stands for now.
  if (value == hod_1 && rnd.value() > 0.3f) {
    int other = value;
    while (other == value) other = rnd.range(1, 7);
    value = other;
  }
  // Reached with a match only if the repeat was kept above; with 4 and 4 already thrown, a third 4
  // is replaced here without a draw to spare it.
  if (value == hod_1 && value == hod_2) {
    int other = value;
    while (other == value) other = rnd.range(1, 7);
    value = other;
  }
  Balance::numKubicPoints = value;
  hod_2 = hod_1;
  hod_1 = value;
}

void MyKubic::swtchKubik(int myNapr, int numAnim) {
  if (!transfKubik) return;
  // The turn left by the previous throw is cleared first, so a throw whose animation already ends
  // on the wanted face needs nothing more.
  transfKubik->transform().setLocalEulerAngles({0, 0, 0});
  const int w = Balance::arrWinAnim[static_cast<size_t>(myNapr)][static_cast<size_t>(numAnim)];
  const int n = Balance::numKubicPoints;
  if (w == n || n < 1 || n > 6) return;
  // The table is indexed by the face the animation shows, then the face wanted, and holds quarter
  // turns, hence the factor 90.
  const eng::Vec3 q = Balance::reKubic[static_cast<size_t>(w)][static_cast<size_t>(n)];
  transfKubik->transform().setLocalEulerAngles(q * 90.f);
}

float MyKubic::soundPitch(float speed) {
  // Speed 1 gives 0.9 (raised from 0.5), speed 2 gives 1.5 and speed 3 is held at 1.8.
  return std::clamp(speed - 0.5f, 0.9f, 1.8f);
}

void MyKubic::setSoundCubic() {
  // Drawn even without a sound manager, so the random sequence does not depend on sound being
  // present.
  const int number = eng::random().range(10, 15);
  if (Balance::mySound) Balance::mySound->setSoundPitch(number, soundPitch(Balance::optSpeedKubic));
}

void MyKubic::soundKubic() {}

void MyKubic::endAnimation() {
  throwing_ = false;
  eng::time().timeScale = 1;
  animatorOn_ = false;
  // The animator is switched off before the glide so that it does not compete with the tween for
  // the die's position.
  if (animator) animator->setEnabled(false);
  if (pointStart) {
    const eng::Vec3 home = pointStart->transform().position();
    eng::tween::move(gameObject(), home, 0.5f).onPose([this] { applyHeight(); }).onComplete([this] {
      endHod();
    });
    if (kubicShadow) {
      const eng::Vec3 s = kubicShadow->transform().position();
      eng::tween::move(*kubicShadow, {home.x, home.y, s.z}, 0.5f);
    }
  } else {
    // Without a resting place there is no glide, but the turn still ends after the same half
    // second.
    invoke("endHod", 0.5f, [this] { endHod(); });
  }
  Balance::numStep = 2;
  Balance::onZoom = true;
}

void MyKubic::endHod() {
  play::tell(play::What::Throw, Balance::currentPlayer, Balance::numKubicPoints);
  if (gameLogic) gameLogic->endKubicHod();
}
