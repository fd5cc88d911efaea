// Position and scale tweens with easing and completion callbacks. A tween ends with its object.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace eng {

class GameObject;

enum class Ease { Linear, OutBack, InBack, OutQuad, InQuad, InOutQuad };
float ease(Ease e, float t);

class Tween {
 public:
  enum class Kind { Move, MoveLocal, Scale, Value };
  Tween& setEase(Ease e) {
    ease_ = e;
    return *this;
  }
  Tween& setDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& onComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  Tween& onUpdate(std::function<void(float)> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  // Called after every pose the tween applies, for followers of the object (a shadow): it
  // must depend on the pose alone, since frames the headless clock steps over show only
  // their last pose.
  Tween& onPose(std::function<void()> fn) {
    onPose_ = std::move(fn);
    return *this;
  }
  std::uint64_t id() const { return id_; }

 private:
  friend class Engine;
  friend struct TweenAccess;
  Kind kind_ = Kind::Move;
  GameObject* target_ = nullptr;
  Vec3 from_{}, to_{};
  float fromValue_ = 0, toValue_ = 0;
  float duration_ = 0, elapsed_ = 0, delay_ = 0;
  Ease ease_ = Ease::Linear;
  bool begun_ = false, dead_ = false;
  std::uint64_t id_ = 0;
  // The headless clock's last look ahead (Engine::tweensGlideFrames): from progress
  // aheadFrom_, aheadFrames_ frames of aheadStep_ seconds bring it to aheadElapsed_.
  mutable float aheadFrom_ = -1, aheadStep_ = 0, aheadElapsed_ = 0;
  mutable std::uint64_t aheadFrames_ = 0;
  std::function<void()> onComplete_;
  std::function<void(float)> onUpdate_;
  std::function<void()> onPose_;
};

namespace tween {
// World position.
Tween& move(GameObject& object, Vec3 to, float seconds, Ease e = Ease::Linear);
Tween& moveLocal(GameObject& object, Vec3 to, float seconds, Ease e = Ease::Linear);
Tween& scale(GameObject& object, Vec3 to, float seconds, Ease e = Ease::Linear);
// A value from..to handed to onUpdate each frame; tied to the object's life when given.
Tween& value(GameObject* object, float from, float to, float seconds, Ease e = Ease::Linear);
// Kills the object's tweens without calling their completions.
void cancel(GameObject& object);
bool isTweening(const GameObject& object);
void cancel(std::uint64_t tweenId);
}  // namespace tween

}  // namespace eng
