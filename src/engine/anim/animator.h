// A small keyframe animator: named states made of position / Euler-angle / scale tracks of
// the object it sits on, boolean parameters that switch states, and events at given times
// that call operations bound by name.
//
// The animator does no work in frames where nothing moves: a state that has reached its end
// (or has no length) puts the animator to sleep until the next play() or parameter change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

struct Vec3Key {
  float time = 0;
  Vec3 value{};
};

// Keys in ascending time; values between keys are interpolated linearly, before the first
// and after the last key the end value holds. An empty track leaves its channel alone.
struct Vec3Track {
  std::vector<Vec3Key> keys;
  bool empty() const { return keys.empty(); }
  Vec3 sample(float t) const;
  // The same value, starting the key search where the last one ended: a clip played forward
  // finds its keys in a step or two. The cursor belongs to the caller and may hold any value.
  Vec3 sample(float t, size_t& cursor) const;
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // name bound with Animator::bindEvent
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0 for a single pose
  bool loop = false;
  Vec3Track position;                  // local position
  Vec3Track euler;                     // local Euler angles, degrees
  Vec3Track scale;                     // local scale
  std::vector<AnimationEvent> events;  // ascending time, within 0..length
};

// A switch from one state to another once a boolean parameter takes a value; "*" as the
// source matches any state.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
};

class Animator : public Component {
 public:
  // Clips are shared: many animators may play the same generated tracks.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  bool hasState(std::string_view name) const;
  const AnimationClip* clip(std::string_view name) const;
  void addTransition(AnimatorTransition t);
  // Binds an event name to an operation of a component. An event bound to nothing (or never
  // bound) does nothing, and the frames it falls in only move the object.
  void bindEvent(std::string name, std::function<void()> fn);

  // Starts a state from its beginning and applies its first pose at once. Unknown names are
  // logged and ignored.
  void play(std::string_view state);
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;

  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }
  // True while the current state still moves (or loops).
  bool playing() const { return playing_; }
  // Speed factor on top of the scaled frame time.
  float speed = 1;

  // Advances the current state by the given seconds: applies the pose and fires the events
  // passed on the way. update() calls it with the scaled frame time.
  void advance(float seconds);
  void update() override;
  // Between two events of a clip that neither ends nor loops round in the frame, a frame
  // only moves the object.
  std::uint64_t glideFrames(float dt, std::uint64_t most) const override;
  void glide(float dt, std::uint64_t frames) override;
  void pose() override;

  // Called after every pose the animator applies (for followers such as a shadow). It must
  // depend on the pose alone: frames the headless clock steps over show only their last pose.
  std::function<void()> onPose;

 private:
  void apply(float t);
  void checkTransitions();
  // Fires the events of a clip in (after, upTo]; false when one of them started a state.
  bool fire(const AnimationClip* clip, float after, float upTo);
  std::uint64_t plays_ = 0;
  // Looked up by name at every play (a die holds dozens of states): hashed, not sorted.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>, NameHash, std::equal_to<>>
      clips_;
  std::vector<AnimatorTransition> transitions_;
  std::map<std::string, std::function<void()>, std::less<>> events_;
  std::map<std::string, bool, std::less<>> bools_;
  const AnimationClip* current_ = nullptr;
  // Bumped whenever a clip is added or an event bound, which may change where gliding stops.
  std::uint64_t version_ = 0;
  // The stop glideFrames() found last: the clip's end or its first bound event after
  // `stopFrom_`, the same for every time from there up to the stop while the clip and
  // `version_` stay.
  mutable const AnimationClip* stopClip_ = nullptr;
  mutable std::uint64_t stopVersion_ = 0;
  mutable float stopFrom_ = 0, stop_ = 0;
  // The last look ahead of glideFrames: from time aheadFrom_, aheadFrames_ frames of
  // aheadStep_ bring the clip to aheadTime_ (what glide then needs).
  mutable float aheadFrom_ = -1, aheadStep_ = 0, aheadTime_ = 0;
  mutable std::uint64_t aheadFrames_ = 0;
  std::string state_;
  float time_ = 0;
  bool playing_ = false;
  size_t cursors_[3] = {};  // key search hints of the position, angle and scale tracks
};

}  // namespace eng
