// The runtime: clock, scenes, scheduler of delayed calls, routines and tweens, physics, input,
// random numbers, resources and platform services. One instance per process; backends drive
// it one frame at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/physics.h"
#include "engine/core/platform.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler_detail.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace eng {

class Engine {
 public:
  static Engine& get();
  // Drops every scene, object, pending call, routine and tween and restores a fresh clock,
  // input and random seed; used between tests and by tools that run several games.
  static void reset();

  // Runs one frame of the given unscaled duration (seconds).
  void frame(float unscaledDelta);
  // The last frame ended by building a new scene, whose components start only in the next
  // frame: a picture drawn now would show the scene as built, every panel shown, before
  // they set it up. Whoever draws keeps the last picture for this one frame.
  bool sceneUnstarted() const { return sceneUnstarted_; }
  // True when the next frame, given no input, would change nothing but the clock and the
  // poses of objects nobody but the drawing looks at: nothing to start, every component
  // called per frame asleep or gliding (Component::glideFrames), every hook idle, no routine that
  // runs each frame, nothing to destroy or load, and only tweens that move their object
  // (telling at most a follower of the pose, Tween::onPose) or begin from where it stands.
  // Delayed calls and timed waits may be pending.
  bool quiet() const;
  // Advances the clock over at most `most` frames of `unscaledDelta` each, exactly as frame()
  // would, while the frames are quiet and nothing falls due or ends in them (a delayed call,
  // a timed wait, a tween); stops before a frame that would start at or after `unscaledEnd`.
  // The tweens' objects are left where the last frame stepped over puts them. Returns how
  // many frames it stepped over.
  std::uint64_t skipQuietFrames(float unscaledDelta, std::uint64_t most, double unscaledEnd);
  // How many frames skipQuietFrames would step over now, changing nothing; with the pointers
  // given, the clock's scaled and unscaled time after them.
  std::uint64_t quietFramesAhead(float unscaledDelta, std::uint64_t most, double unscaledEnd,
                                 double* timeAfter = nullptr,
                                 double* unscaledAfter = nullptr) const;

  // Pace of the game against real time where a backend runs real-time frames: 1 as it comes,
  // 0 held (input and drawing go on, the clock stands), 2 twice as fast (each frame run as
  // two). Set by whoever shows a game being watched.
  float playbackSpeed = 1;
  // While it holds, a real-time backend runs frames of the headless frame time one after
  // another as fast as it can, drawing between them about once a frame: a game played on to
  // a turn without waiting for it.
  std::function<bool()> catchingUp;

  Time time;
  Input input;
  Random random;
  Physics physics;
  Resources resources;
  Platform platform;
  SceneManager scenes;

  Scene& scene() { return *active_; }
  Scene& keptScene() { return kept_; }
  void keepAcrossScenes(GameObject& root);
  // First object with the name in the active scene, then among kept objects.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject& instantiate(const Template& t, GameObject* parent = nullptr);

  // Hooks for presentation systems: before components update (UI events), after the frame
  // (drawing). They stay across scenes.
  // A pre-update hook given `idle` is not called in a frame whose input is empty while idle()
  // holds; a hook without it keeps every frame busy.
  void addPreUpdateHook(std::function<void()> fn, std::function<bool()> idle = {}) {
    preUpdate_.push_back({std::move(fn), std::move(idle)});
  }
  void addPostFrameHook(std::function<void()> fn) { postFrame_.push_back(std::move(fn)); }
  // Process-wide services polled at the start of every frame (network transfers); unlike
  // the hooks above they survive reset(). `idle`, when given, says the service has nothing to
  // do (a frame in which every service is idle may be stepped over).
  void addServiceHook(std::function<void()> fn, std::function<bool()> idle = {}) {
    services_.push_back({std::move(fn), std::move(idle)});
  }

  // Scheduler, used by Component.
  void scheduleInvoke(Component* owner, std::string name, float delay, std::function<void()> fn);
  void cancelInvokes(const Component* owner, std::string_view name, bool all);
  bool hasInvoke(const Component* owner, std::string_view name) const;
  RoutineHandle startRoutine(Component* owner, Routine r);
  void stopRoutine(std::uint64_t id);
  void stopRoutines(const Component* owner);
  bool routineDone(std::uint64_t id) const;
  void suspend(RoutineSlot* slot, detail::WaitKind kind, double seconds, std::function<bool()> p);

  // Objects, used by GameObject.
  void registerComponent(Component* c, bool hasUpdate);
  void requestDestroy(GameObject& o);
  // Something was activated or enabled: waiting components may start on the next frame.
  void startsMayBeReady() { startsDirty_ = true; }
  void deactivated(GameObject& o);
  // A component that overrides update() may have become callable (started, enabled, its
  // object activated, woken): it is called again from this frame on, in its place.
  void mayUpdate(Component* c);
  // An object's activation, a component's enabled state or an object's parent changed at
  // `at`: components sleeping until then wake (those watching one object only when `at` is
  // that object or one of its parents).
  void activationChanged(const GameObject& at) {
    if (!activationSleepers_.empty()) wakeActivationSleepers(&at);
  }
  void sleep(Component* c, unsigned reasons, const GameObject* watched = nullptr);
  void wakeUp(Component* c);

  // Tweens.
  Tween& addTween(Tween::Kind kind, GameObject* target, float seconds, Ease e);
  void cancelTweens(const GameObject& o);
  bool hasTween(const GameObject& o) const;
  void cancelTween(std::uint64_t id);

  // Counts for benchmarks and tests.
  size_t pendingInvokes() const { return invokes_.size(); }
  size_t liveRoutines() const { return routines_.size(); }
  size_t liveTweens() const { return tweens_.size(); }
  // Components called in the next frame, for profiling.
  std::vector<Component*> updatingComponents() const;
  // True when this frame's input holds something or the screen changed size since the last
  // frame.
  bool inputActive() const;

  ~Engine();

 private:
  Engine();
  using InvokeEntry = detail::InvokeEntry;
  using InvokeCall = detail::InvokeCall;
  using TimedWait = detail::TimedWait;
  using Hook = detail::Hook;
  using Listed = detail::Listed;
  void runStarts();
  void runUpdates();
  void unlist(Component* c);
  // How many of the next frames of `dt` scaled seconds each (at most `most`) every component
  // called in them only glides in.
  std::uint64_t componentsGlideFrames(float dt, std::uint64_t most) const;
  // quiet() but for the components called per frame, which skipQuietFrames() asks itself.
  bool quietButComponents() const;
  void wakeAll(Wake reason);
  // The activation sleepers that `at` concerns; every one when `at` is nullptr.
  void wakeActivationSleepers(const GameObject* at);
  void dropSleeper(Component* c);
  void runInvokes();
  void runRoutines();
  void runTweens();
  static bool gliding(const Tween& t);
  // True when every tween glides or begins in the next frame from where its object stands now
  // (beginsWhereItStands), so that frame may be stepped over.
  bool tweensGlide() const;
  // True when nothing that runs before the tween at `index` in the next frame can move its
  // object: no component is called, and no tween before it moves the object or one of its
  // parents or tells a follower of its pose.
  bool beginsWhereItStands(size_t index) const;
  static void beginTween(Tween& t);
  // How many of the next frames of `dt` scaled seconds each (at most `most`) end no tween.
  std::uint64_t tweensGlideFrames(float dt, std::uint64_t most) const;
  void glideTweens(float dt, std::uint64_t frames);
  // Puts every tween's object where its progress says, as the last frame would have.
  void poseTweens();
  static void poseTween(Tween& t, float k);
  void endOfFrame();
  void resume(RoutineSlot* slot);
  void destroyNow(GameObject& root);
  void forgetComponent(Component* c);
  void compactUpdating();
  void switchScene();
  // The active scene as its builder left it, for entering it again without building it
  // (SceneManager::registerScene with a SceneReentry).
  struct AsBuilt;
  void keepAsBuilt();
  // Puts the active scene back as it was built; false (nothing changed) when it cannot be.
  bool reenter(const std::string& name);

  std::unique_ptr<Scene> active_;
  Scene kept_{"DontDestroyOnLoad"};
  std::vector<Component*> pendingStart_;
  bool startsDirty_ = false;  // pendingStart_ holds a component that may be ready
  // Components called this frame, in the order they were added: started, enabled, active
  // and awake (an entry that stopped being callable is taken out when its turn comes).
  std::vector<Listed> updating_;
  size_t listedCount_ = 0;
  bool updatingDirty_ = false;
  bool inUpdates_ = false;
  size_t updateCursor_ = 0;
  std::uint64_t nextUpdateOrder_ = 0;
  std::vector<Component*> inputSleepers_, activationSleepers_;
  int screenWidth_ = 0, screenHeight_ = 0;  // the screen at the last frame
  Vec2 lastPointer_{};
  std::vector<InvokeEntry> invokes_;  // min-heap on (due, seq)
  std::vector<InvokeCall> invokeCalls_;
  std::vector<std::uint32_t> freeInvokeCalls_;  // places in invokeCalls_ not in use
  void freeInvokeCall(std::uint32_t call);
  std::uint64_t seq_ = 0;
  std::unordered_map<std::uint64_t, std::unique_ptr<RoutineSlot>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  std::vector<TimedWait> timedWaits_;  // min-heap on (due, seq)
  std::vector<std::uint64_t> frameWaits_;
  std::vector<std::uint64_t> untilWaits_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::vector<std::unique_ptr<Tween>> spareTweens_;  // ended ones, made again by addTween
  std::uint64_t nextTweenId_ = 1;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Hook> preUpdate_;
  std::vector<std::function<void()>> postFrame_;
  std::vector<Hook> services_;
  bool inFrame_ = false;
  bool sceneUnstarted_ = false;
  std::unique_ptr<AsBuilt> asBuilt_;
  bool asBuiltSpoiled_ = false;  // an object of it was destroyed or moved to the kept scene
  friend class GameObject;
  friend class Scene;
};

inline Engine& engine() {
  return Engine::get();
}
inline Time& time() {
  return Engine::get().time;
}
inline Input& input() {
  return Engine::get().input;
}
inline Random& random() {
  return Engine::get().random;
}
inline Physics& physics() {
  return Engine::get().physics;
}
inline Resources& resources() {
  return Engine::get().resources;
}
inline Platform& platform() {
  return Engine::get().platform;
}
inline SceneManager& scenes() {
  return Engine::get().scenes;
}
inline GameObject* find(std::string_view name) {
  return Engine::get().find(name);
}
inline GameObject& createObject(std::string name, GameObject* parent = nullptr) {
  return Engine::get().scene().create(std::move(name), parent);
}
inline GameObject& instantiate(const Template& t, GameObject* parent = nullptr) {
  return Engine::get().instantiate(t, parent);
}
inline void loadScene(std::string name) {
  Engine::get().scenes.loadScene(std::move(name));
}
inline void keepAcrossScenes(GameObject& o) {
  Engine::get().keepAcrossScenes(o);
}

}  // namespace eng
