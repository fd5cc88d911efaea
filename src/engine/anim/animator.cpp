#include "engine/anim/animator.h"

namespace eng {
Vec3 Vec3Track::sample(float) const {
  return keys.empty() ? Vec3{} : keys.front().value;
}
void Animator::addClip(std::shared_ptr<const AnimationClip> clip) {
  clips_[clip->name] = clip;
}
bool Animator::hasState(std::string_view name) const {
  return clips_.count(name) != 0;
}
const AnimationClip* Animator::clip(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second.get();
}
void Animator::addTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
}
void Animator::bindEvent(std::string name, std::function<void()> fn) {
  events_[name] = fn;
}
void Animator::play(std::string_view) {}
void Animator::setBool(std::string_view name, bool value) {
  bools_[std::string(name)] = value;
}
bool Animator::getBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
void Animator::advance(float) {}
void Animator::update() {}
void Animator::apply(float) {}
void Animator::checkTransitions() {}
}  // namespace eng
