#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Vec3 Vec3Track::sample(float t) const {
  size_t cursor = 0;
  return sample(t, cursor);
}

Vec3 Vec3Track::sample(float t, size_t& cursor) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The key after t is the first one later than t; with t strictly inside the track it lies in
  // 1..size-1. Try the hint and the next few keys before searching the whole track.
  const size_t n = keys.size();
  size_t i = cursor < 1 || cursor >= n || keys[cursor - 1].time > t ? n : cursor;
  for (int step = 0; i < n && step < 4 && keys[i].time <= t; ++step) ++i;
  if (i >= n || keys[i].time <= t) {
    i = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                             [](float v, const Vec3Key& k) { return v < k.time; }) -
                            keys.begin());
  }
  cursor = i;
  const Vec3Key& b = keys[i];
  const Vec3Key& a = keys[i - 1];
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return lerp(a.value, b.value, (t - a.time) / span);
}

void Animator::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  ++version_;
  std::string name = clip->name;
  clips_[std::move(name)] = std::move(clip);
}

bool Animator::hasState(std::string_view name) const {
  return clips_.find(name) != clips_.end();
}

const AnimationClip* Animator::clip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Animator::addTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
}

void Animator::bindEvent(std::string name, std::function<void()> fn) {
  ++version_;
  events_[std::move(name)] = std::move(fn);
}

void Animator::play(std::string_view state) {
  auto it = clips_.find(state);
  if (it == clips_.end()) {
    eng::log("Animator: no state " + std::string(state));
    return;
  }
  ++plays_;
  current_ = it->second.get();
  state_ = it->first;
  time_ = 0;
  playing_ = current_->length > 0;
  setEnabled(true);
  apply(0);
  if (!playing_) setEnabled(false);
  // Events at time 0 belong to the start of the state.
  fire(current_, -1, 0);
}

void Animator::setBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
  checkTransitions();
}

bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::checkTransitions() {
  for (const auto& t : transitions_) {
    if (t.from != "*" && t.from != state_) continue;
    if (t.to == state_) continue;
    if (getBool(t.parameter) != t.value) continue;
    play(t.to);
    return;
  }
}

void Animator::apply(float t) {
  if (!current_) return;
  Transform& tr = transform();
  if (!current_->position.empty()) tr.setLocalPosition(current_->position.sample(t, cursors_[0]));
  if (!current_->euler.empty()) tr.setLocalEulerAngles(current_->euler.sample(t, cursors_[1]));
  if (!current_->scale.empty()) tr.setLocalScale(current_->scale.sample(t, cursors_[2]));
  if (onPose) onPose();
}

bool Animator::fire(const AnimationClip* clip, float after, float upTo) {
  const std::uint64_t plays = plays_;
  for (const auto& e : clip->events) {
    if (e.time <= after || e.time > upTo) continue;
    auto f = events_.find(e.function);
    if (f != events_.end() && f->second) f->second();
    // An event may start another state.
    if (plays_ != plays) return false;
  }
  return true;
}

void Animator::advance(float seconds) {
  if (!current_ || !playing_) return;
  const AnimationClip* clip = current_;
  float from = time_;
  float to = from + std::max(0.f, seconds * speed);
  if (clip->loop) {
    if (to - from > clip->length * 8) to = from + std::fmod(to - from, clip->length);
    while (to >= clip->length) {
      if (!fire(clip, from, clip->length)) return;
      to -= clip->length;
      from = 0;
    }
    time_ = to;
    apply(to);
    fire(clip, from, to);
    return;
  }
  const bool ends = to >= clip->length;
  if (ends) to = clip->length;
  time_ = to;
  apply(to);
  if (ends) {
    playing_ = false;
    setEnabled(false);
  }
  fire(clip, from, to);
}

void Animator::update() {
  advance(eng::time().deltaTime);
}

std::uint64_t Animator::glideFrames(float dt, std::uint64_t most) const {
  if (!current_ || !playing_) return 0;
  // A frame glides while it ends before the clip's end and before the first event still
  // ahead that calls something (events are in ascending time; those passed were passed by
  // earlier frames; one bound to nothing does nothing when it fires).
  if (stopClip_ != current_ || stopVersion_ != version_ || !(time_ >= stopFrom_ && time_ < stop_)) {
    float stop = current_->length;
    for (const auto& e : current_->events) {
      if (e.time <= time_) continue;
      auto f = events_.find(e.function);
      if (f == events_.end() || !f->second) continue;
      stop = std::min(stop, e.time);
      break;
    }
    stopClip_ = current_;
    stopVersion_ = version_;
    stopFrom_ = time_;
    stop_ = stop;
  }
  const float stop = stop_;
  const float step = std::max(0.f, dt * speed);
  // The frames surely short of the stop are only counted; the last few are looked at.
  std::uint64_t n = framesSurelyBelow(time_, step, double(stop), most);
  float t = addedUp(time_, step, n);
  for (; n < most; ++n) {
    const float next = t + step;  // the arithmetic of advance(), so the times are the same
    if (next >= stop) break;
    if (next == t) {  // time no longer moves: it never gets there
      n = most;
      break;
    }
    t = next;
  }
  aheadFrom_ = time_;
  aheadStep_ = step;
  aheadFrames_ = n;
  aheadTime_ = t;
  return n;
}

void Animator::glide(float dt, std::uint64_t frames) {
  const float step = std::max(0.f, dt * speed);
  const bool seen = aheadFrames_ == frames && aheadStep_ == step && aheadFrom_ == time_;
  time_ = seen ? aheadTime_ : addedUp(time_, step, frames);
}

void Animator::pose() {
  apply(time_);
}

}  // namespace eng
