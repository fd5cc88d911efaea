#include "engine/core/tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"

namespace eng {

float ease(Ease e, float t) {
  constexpr float s = 1.70158f;
  switch (e) {
    case Ease::Linear:
      return t;
    // Passes the end and comes back: t = 0.5 gives u = -0.5 and about 1.088, while t = 0 gives 0
    // and t = 1 gives 1.
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case Ease::InBack:
      return (s + 1) * t * t * t - s * t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

struct TweenAccess {
  static void setup(Tween& t, Vec3 to) { t.to_ = to; }
  static void setupValue(Tween& t, float from, float to) {
    t.fromValue_ = from;
    t.toValue_ = to;
  }
};

Tween& Engine::addTween(Tween::Kind kind, GameObject* target, float seconds, Ease e) {
  std::unique_ptr<Tween> t;
  if (spareTweens_.empty()) {
    t = std::make_unique<Tween>();
  } else {
    t = std::move(spareTweens_.back());
    spareTweens_.pop_back();
    // Made afresh in its own memory: its callbacks are empty already (runTweens), so this costs
    // less than assigning a fresh tween to it.
    std::destroy_at(t.get());
    std::construct_at(t.get());
  }
  t->kind_ = kind;
  t->target_ = target;
  t->duration_ = std::max(0.f, seconds);
  t->ease_ = e;
  t->id_ = nextTweenId_++;
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

// Only marks, so a callback may cancel while runTweens() is walking the list. A tween without a
// target never matches.
void Engine::cancelTweens(const GameObject& o) {
  for (auto& t : tweens_)
    if (t->target_ == &o) t->dead_ = true;
}

bool Engine::hasTween(const GameObject& o) const {
  for (auto& t : tweens_)
    if (t->target_ == &o && !t->dead_) return true;
  return false;
}

void Engine::cancelTween(std::uint64_t id) {
  for (auto& t : tweens_)
    if (t->id_ == id) t->dead_ = true;
}

namespace {
// Progress 0..1 of a tween after `elapsed` seconds.
float progress(float elapsed, float duration) {
  // A duration of 0 counts as finished at once, which also avoids dividing by it.
  return duration <= 0 ? 1.f : std::min(1.f, elapsed / duration);
}
}  // namespace

// A tween that only moves its object from frame to frame: the frames it spends in between are
// seen by nobody but the drawing.
bool Engine::gliding(const Tween& t) {
  return t.begun_ && !t.dead_ && t.delay_ <= 0 && !t.onUpdate_;
}

// True when each tween is either gliding already or could begin in the next frame from the place
// its object has now. A pending delay, a dead tween or an onUpdate callback needs real frames.
bool Engine::tweensGlide() const {
  for (size_t i = 0; i < tweens_.size(); ++i) {
    const Tween& t = *tweens_[i];
    if (gliding(t)) continue;
    if (t.begun_ || t.dead_ || t.delay_ > 0 || t.onUpdate_ || !beginsWhereItStands(i)) return false;
  }
  return true;
}

bool Engine::beginsWhereItStands(size_t index) const {
  // What runs before the tween in the next frame: the components' updates, then the tweens
  // before it in the list.
  if (listedCount_ != 0) return false;
  const Tween& t = *tweens_[index];
  for (size_t j = 0; j < index; ++j) {
    const Tween& other = *tweens_[j];
    if (other.onPose_) return false;  // a follower may move anything
    if (!t.target_ || !other.target_) continue;
    // A move of the target or of one of its ancestors by an earlier tween would change the start
    // position that beginTween() reads.
    for (const Transform* a = &t.target_->transform(); a; a = a->parent())
      if (&a->gameObject() == other.target_) return false;
  }
  return true;
}

// The start is read when the tween first runs, not when it is queued, so movement during its delay
// is taken into account.
void Engine::beginTween(Tween& t) {
  t.begun_ = true;
  if (t.target_) {
    Transform& tr = t.target_->transform();
    t.from_ = t.kind_ == Tween::Kind::Move        ? tr.position()
              : t.kind_ == Tween::Kind::MoveLocal ? tr.localPosition()
                                                  : tr.localScale();
  }
}

std::uint64_t Engine::tweensGlideFrames(float dt, std::uint64_t most) const {
  for (const auto& t : tweens_) {
    // The arithmetic of runTweens(), frame by frame, so the frame found is the one it ends in;
    // the frames surely short of its end (its progress rounding below 1) are only added up.
    float elapsed = t->elapsed_;
    std::uint64_t n = 0;
    if (t->duration_ > 0) {
      n = framesSurelyBelow(elapsed, dt, t->duration_ * (1 - 0x1p-20), most);
      elapsed = addedUp(elapsed, dt, n);
      // progress() rounds next / duration to 1 exactly when the quotient is at least 1 - 2^-25,
      // half-way between 1 and the float below it (a tie goes to 1): the product is exact in a
      // double, so the frames need no division.
      const double ends = double(t->duration_) * (1 - 0x1p-25);
      for (; n < most; ++n) {
        const float next = elapsed + dt;
        if (double(next) >= ends) break;
        if (next == elapsed) {  // no longer moves: it never ends
          n = most;
          break;
        }
        elapsed = next;
      }
    }
    // Kept for glideTweens, when these are the frames stepped over.
    t->aheadFrom_ = t->elapsed_;
    t->aheadStep_ = dt;
    t->aheadFrames_ = n;
    t->aheadElapsed_ = elapsed;
    most = n;
    if (most == 0) break;
  }
  return most;
}

void Engine::glideTweens(float dt, std::uint64_t frames) {
  for (auto& t : tweens_) {
    // Not begun: it begins in the first of these frames, from where its object stands now.
    if (!t->begun_) beginTween(*t);
    const bool seen =
        t->aheadFrames_ == frames && t->aheadStep_ == dt && t->aheadFrom_ == t->elapsed_;
    t->elapsed_ = seen ? t->aheadElapsed_ : addedUp(t->elapsed_, dt, frames);
  }
}

void Engine::poseTweens() {
  for (auto& t : tweens_) {
    const float p = progress(t->elapsed_, t->duration_);
    poseTween(*t, p >= 1 ? 1.f : ease(t->ease_, p));
  }
}

void Engine::poseTween(Tween& t, float k) {
  if (t.kind_ == Tween::Kind::Value) {
    if (t.onUpdate_) t.onUpdate_(t.fromValue_ + (t.toValue_ - t.fromValue_) * k);
  } else if (t.target_) {
    Transform& tr = t.target_->transform();
    const Vec3 v = t.from_ + (t.to_ - t.from_) * k;
    if (t.kind_ == Tween::Kind::Move)
      tr.setPosition(v);
    else if (t.kind_ == Tween::Kind::MoveLocal)
      tr.setLocalPosition(v);
    else
      tr.setLocalScale(v);
    if (t.onUpdate_) t.onUpdate_(k);
  }
  if (t.onPose_) t.onPose_();
}

void Engine::runTweens() {
  if (tweens_.empty()) return;
  // Tweens queued by callbacks during the loop lie beyond n and first run in the next frame.
  const size_t n = tweens_.size();
  const float dt = time.deltaTime;
  bool anyDead = false;
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (t->dead_) {
      anyDead = true;
      continue;
    }
    float step = dt;
    if (t->delay_ > 0) {
      t->delay_ -= step;
      if (t->delay_ > 0) continue;
      // What is left of the frame after the delay goes to the tween: a delay of 0.01 in a frame of
      // 0.016 leaves a step of 0.006.
      step = -t->delay_;
      t->delay_ = 0;
    }
    if (!t->begun_) beginTween(*t);
    t->elapsed_ += step;
    const float p = progress(t->elapsed_, t->duration_);
    // The last pose uses exactly 1, so rounding in ease() cannot leave the object beside its goal.
    poseTween(*t, p >= 1 ? 1.f : ease(t->ease_, p));
    if (p >= 1) {
      // Marked before the completion runs, so inside the callback isTweening() no longer counts
      // this tween.
      t->dead_ = true;
      anyDead = true;
      if (t->onComplete_) {
        auto fn = std::move(t->onComplete_);
        fn();
      }
    }
  }
  if (!anyDead) return;
  // The ended ones are kept for the next tweens; what their callbacks hold goes now.
  size_t live = 0;
  // Live tweens close the gaps in their old order, including those the callbacks have just added.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::unique_ptr<Tween>& t = tweens_[i];
    if (!t->dead_) {
      if (live != i) tweens_[live] = std::move(t);
      ++live;
      continue;
    }
    t->onComplete_ = nullptr;
    t->onUpdate_ = nullptr;
    t->onPose_ = nullptr;
    spareTweens_.push_back(std::move(t));
  }
  tweens_.resize(live);
}

namespace tween {
Tween& move(GameObject& object, Vec3 to, float seconds, Ease e) {
  Tween& t = Engine::get().addTween(Tween::Kind::Move, &object, seconds, e);
  TweenAccess::setup(t, to);
  return t;
}
Tween& moveLocal(GameObject& object, Vec3 to, float seconds, Ease e) {
  Tween& t = Engine::get().addTween(Tween::Kind::MoveLocal, &object, seconds, e);
  TweenAccess::setup(t, to);
  return t;
}
Tween& scale(GameObject& object, Vec3 to, float seconds, Ease e) {
  Tween& t = Engine::get().addTween(Tween::Kind::Scale, &object, seconds, e);
  TweenAccess::setup(t, to);
  return t;
}
Tween& value(GameObject* object, float from, float to, float seconds, Ease e) {
  Tween& t = Engine::get().addTween(Tween::Kind::Value, object, seconds, e);
  TweenAccess::setupValue(t, from, to);
  return t;
}
void cancel(GameObject& object) {
  Engine::get().cancelTweens(object);
}
bool isTweening(const GameObject& object) {
  return Engine::get().hasTween(object);
}
void cancel(std::uint64_t tweenId) {
  Engine::get().cancelTween(tweenId);
}
}  // namespace tween

}  // namespace eng
