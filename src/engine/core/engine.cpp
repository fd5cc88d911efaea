/*
 * Runs a game frame by frame: services and waiting starts first, then updates, delayed calls,
 * routines and tweens, and last the destruction and scene change asked for meanwhile. Components
 * are held by raw pointer in several lists, so each must be forgotten before its memory goes;
 * places are emptied at once and closed up later, which keeps a running pass valid. Delayed calls
 * and timed waits are heaps over the same scaled clock and sequence counter. Frames in which
 * things only glide can be stepped over together, and a scene with a re-entry can be restored from
 * a snapshot instead of being built again.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
// Slack for comparing due times with a clock made by repeated addition: a sum that ends at
// 0.9999999 still meets a due time of 1 in that frame instead of one frame later.
constexpr double kTimeEpsilon = 1e-6;
// The standard heap functions keep the greatest element in front, so calling the later entry the
// smaller one puts the earliest there. Equal due times go by seq: of two calls due at 2, the one
// scheduled first runs first.
template <class T>
bool laterFirst(const T& a, const T& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

Engine& Engine::get() {
  // Never destroyed: components may run destructors during exit.
  static Engine* instance = new Engine();
  return *instance;
}

// What the active scene looked like right after its builder ran, before any of its components
// started. The raw pointers in it hold only while no recorded object is destroyed or moved to the
// kept scene; either event sets asBuiltSpoiled_, and reenter() then refuses the snapshot.
struct Engine::AsBuilt {
  Scene* scene = nullptr;
  struct Object {
    GameObject* object;
    std::string name, tag;
    bool activeSelf, activeInHierarchy;
    Vec3 position, euler, scale;
    Transform* parent;
    std::vector<Transform*> children;
    // The count at build time: reenter() cuts off components added beyond it and refuses when
    // there are fewer.
    size_t components;
  };
  std::vector<Object> objects;  // in the scene's order
  struct Part {
    Component* live;
    std::unique_ptr<Component> copy;
    bool enabled;
  };
  std::vector<Part> parts;  // in the order they were added
};

Engine::Engine() : active_(std::make_unique<Scene>("")) {}
Engine::~Engine() = default;

void Engine::reset() {
  Engine& e = get();
  e.asBuilt_.reset();
  e.asBuiltSpoiled_ = false;
  // Only roots are passed on, as destroyNow() goes down each tree itself. This comes before the
  // lists are cleared, so that onDestroy() still meets a working engine and whatever it schedules
  // is cleared below.
  for (auto* scene : {e.active_.get(), &e.kept_}) {
    for (auto& o : scene->objects_)
      if (!o->destroyed_ && !o->parent()) e.destroyNow(*o);
    scene->removeDestroyed();
  }
  e.active_ = std::make_unique<Scene>("");
  e.pendingStart_.clear();
  e.startsDirty_ = false;
  e.updating_.clear();
  e.listedCount_ = 0;
  e.updatingDirty_ = false;
  e.inputSleepers_.clear();
  e.activationSleepers_.clear();
  e.invokes_.clear();
  e.invokeCalls_.clear();
  e.freeInvokeCalls_.clear();
  for (auto& [id, slot] : e.routines_)
    if (slot->handle) slot->handle.destroy();
  e.routines_.clear();
  e.timedWaits_.clear();
  e.frameWaits_.clear();
  e.untilWaits_.clear();
  e.tweens_.clear();
  e.spareTweens_.clear();
  e.destroyQueue_.clear();
  // The service hooks stay: decodePool() adds its own only once per process, and clearing them
  // would leave it without polling for good.
  e.preUpdate_.clear();
  e.postFrame_.clear();
  e.scenes.pending_.clear();
  e.time = Time{};
  e.input = Input{};
  e.random.setSeed(1);
  e.platform = Platform{};
}

void Engine::frame(float dt) {
  inFrame_ = true;
  sceneUnstarted_ = false;
  time.unscaledDeltaTime = dt;
  time.deltaTime = dt * time.timeScale;
  time.time += time.deltaTime;
  time.unscaledTime += dt;
  ++time.frameCount;
  // Taken before the screen size and pointer are stored below, because it compares the current
  // values with those of the frame before; after the stores a resize or a pointer move would go
  // unnoticed.
  const bool active = inputActive();
  screenWidth_ = platform.screenWidth;
  screenHeight_ = platform.screenHeight;
  lastPointer_ = input.pointer;
  for (auto& h : services_) h.fn();
  runStarts();
  for (auto& h : preUpdate_)
    if (active || !h.idle || !h.idle()) h.fn();
  if (active && !inputSleepers_.empty()) wakeAll(Wake::Input);
  runUpdates();
  runInvokes();
  runRoutines();
  runTweens();
  endOfFrame();
  for (auto& h : postFrame_) h();
  input.beginFrame();
  inFrame_ = false;
}

bool Engine::inputActive() const {
  const Input& in = input;
  return in.primaryDown || in.primaryUp || in.primaryHeld || in.secondaryHeld ||
         !in.touches.empty() || in.wheel != 0 || in.secondaryDelta.x != 0 ||
         in.secondaryDelta.y != 0 || !in.keysDown.empty() || !in.text.empty() ||
         !in.pasted.empty() || in.pointer != lastPointer_ || platform.screenWidth != screenWidth_ ||
         platform.screenHeight != screenHeight_;
}

bool Engine::quiet() const {
  return quietButComponents() && componentsGlideFrames(time.deltaTime, 1) != 0;
}

// Says whether a frame would do nothing beyond components, tweens that glide, and waits for a
// time. Delayed calls and timed waits are not looked at here, since quietFramesAhead() stops
// before the first one due. Until waits do count, because their predicates must be asked in every
// frame.
bool Engine::quietButComponents() const {
  // The cheap checks first; the hooks' own checks last.
  if (!postFrame_.empty() || (startsDirty_ && !pendingStart_.empty())) return false;
  if (!frameWaits_.empty() || !untilWaits_.empty()) return false;
  if (!destroyQueue_.empty() || !scenes.pending_.empty() || inputActive()) return false;
  if (!tweensGlide()) return false;
  // A hook without an idle function counts as busy, so a single one keeps the engine from ever
  // being quiet.
  for (const auto& h : services_)
    if (!h.idle || !h.idle()) return false;
  for (const auto& h : preUpdate_)
    if (!h.idle || !h.idle()) return false;
  return true;
}

// Returns how many frames of length dt can be stepped over, at most `most`, and the clock values
// after them, without changing the engine. The answer is narrowed in turn by the components, the
// tweens, the next due time and unscaledEnd. On a return of 0 the two outputs are not written.
std::uint64_t Engine::quietFramesAhead(float dt, std::uint64_t most, double unscaledEnd,
                                       double* timeAfter, double* unscaledAfter) const {
  if (most == 0 || inFrame_) return 0;
  const float scaled = dt * time.timeScale;
  // The looks that end it most often come first: a delayed call or a timed wait that falls
  // due in the very next frame (one frame after another of a turn), then a component called
  // per frame that does more than glide in it (an animation at an event).
  double due = 1e300;
  if (!invokes_.empty()) due = invokes_.front().due;
  if (!timedWaits_.empty()) due = std::min(due, timedWaits_.front().due);
  if (due <= time.time + scaled + kTimeEpsilon) return 0;
  // Every frame stepped over glides: the components and tweens say for how many frames at
  // most, each counting with the arithmetic its frames use.
  std::uint64_t n = componentsGlideFrames(scaled, most);
  if (n == 0 || !quietButComponents()) return 0;
  n = tweensGlideFrames(scaled, n);
  // Then the clock, with the same arithmetic as frame() so it lands on the values it would
  // have reached, up to the frame in which a delayed call or a timed wait falls due.
  double t = time.time, unscaled = time.unscaledTime;
  // The frames surely before both (and before the end) are only added up.
  std::uint64_t frames = framesSurelyBelow(t, double(scaled), due - kTimeEpsilon, n);
  frames = std::min(frames, framesSurelyBelow(unscaled, double(dt), unscaledEnd, n));
  t = addedUp(t, double(scaled), frames);
  unscaled = addedUp(unscaled, double(dt), frames);
  // The rest is stepped one frame at a time, with the test runInvokes() and runRoutines() use.
  // From time 10 with frames of 0.02 and a call due at 10.1, four frames are stepped over, to
  // 10.08; the fifth would reach the call and is left to frame().
  while (frames < n && unscaled < unscaledEnd) {
    const double next = t + scaled;
    if (due <= next + kTimeEpsilon) break;
    t = next;
    unscaled += dt;
    ++frames;
  }
  if (timeAfter) *timeAfter = t;
  if (unscaledAfter) *unscaledAfter = unscaled;
  return frames;
}

// Leaves clock, frame count, components and tweens as the same number of frame() calls would,
// provided quietFramesAhead() found them quiet. When it finds none, nothing is changed and the
// caller has to run a real frame.
std::uint64_t Engine::skipQuietFrames(float dt, std::uint64_t most, double unscaledEnd) {
  double t = 0, unscaled = 0;
  const std::uint64_t frames = quietFramesAhead(dt, most, unscaledEnd, &t, &unscaled);
  if (frames == 0) return 0;
  const float scaled = dt * time.timeScale;
  time.unscaledDeltaTime = dt;
  time.deltaTime = scaled;
  time.time = t;
  time.unscaledTime = unscaled;
  time.frameCount += frames;
  glideTweens(scaled, frames);
  // As a frame: the components' poses first, then the tweens'.
  if (listedCount_ != 0) {
    // All components glide before the first one takes its pose, so a pose that looks at another
    // component finds it already at the end of the stretch.
    for (const Listed& l : updating_)
      if (l.c) l.c->glide(scaled, frames);
    for (const Listed& l : updating_)
      if (l.c) l.c->pose();
  }
  poseTweens();
  return frames;
}

// The result is the smallest answer among the listed components, and each is asked only about what
// the earlier ones left: with 10 asked for and answers of 6 and 4, the second is asked about 6 and
// the result is 4. A listed component that is disabled or inactive gives 0, so that a real frame
// takes it off the list. With nothing listed, `most` comes back unchanged.
std::uint64_t Engine::componentsGlideFrames(float dt, std::uint64_t most) const {
  if (listedCount_ == 0) return most;
  for (const Listed& l : updating_) {
    if (!l.c) continue;
    if (!l.c->enabled_ || !l.c->owner_->activeInHierarchy_) return 0;
    most = std::min(most, l.c->glideFrames(dt, most));
    if (most == 0) return 0;
  }
  return most;
}

std::vector<Component*> Engine::updatingComponents() const {
  std::vector<Component*> out;
  for (const Listed& l : updating_)
    if (l.c) out.push_back(l.c);
  return out;
}

// Puts a component on the update list if it may run now; otherwise, or when it is listed already,
// nothing happens, so callers need not check first. The list is sorted by updateOrder_, and
// emptied places keep their order number, so the binary search works between compactions. An
// insertion at or before the cursor moves the cursor too: with the cursor at 3 and an insertion at
// 3, the current component is now at 4, and the pass goes on with 5 instead of updating it twice.
void Engine::mayUpdate(Component* c) {
  if (c->listed_ || !c->started_ || c->sleep_ || !c->enabled_ || !c->owner_->activeInHierarchy_ ||
      c->owner_->destroyed_)
    return;
  auto at = std::lower_bound(updating_.begin(), updating_.end(), c->updateOrder_,
                             [](const Listed& l, std::uint64_t o) { return l.order < o; });
  const size_t place = size_t(at - updating_.begin());
  if (at != updating_.end() && at->order == c->updateOrder_) {
    at->c = c;  // its old place is still open
  } else {
    updating_.insert(at, {c->updateOrder_, c});
    // The pass over this frame's components goes on where it was.
    if (inUpdates_ && place <= updateCursor_) ++updateCursor_;
  }
  c->listed_ = true;
  ++listedCount_;
}

// Only empties the place. Erasing it would shift the later components under a running pass and
// make runUpdates() skip one; compactUpdating() does it at the end of the frame.
void Engine::unlist(Component* c) {
  if (!c->listed_) return;
  auto at = std::lower_bound(updating_.begin(), updating_.end(), c->updateOrder_,
                             [](const Listed& l, std::uint64_t o) { return l.order < o; });
  if (at != updating_.end() && at->c == c) at->c = nullptr;
  c->listed_ = false;
  --listedCount_;
  updatingDirty_ = true;
}

// Takes a component off the update list until one of the reasons, a bit mask of Wake values,
// occurs. An earlier sleep is dropped first, so that new reasons replace the old ones and no list
// holds the component twice. With a watched object, only activation changes at that object or
// above it wake the component.
void Engine::sleep(Component* c, unsigned reasons, const GameObject* watched) {
  if (!c->hasUpdate_ || reasons == 0) return;
  dropSleeper(c);
  c->sleep_ = reasons;
  c->sleepWatch_ = watched;
  if (reasons & unsigned(Wake::Input)) inputSleepers_.push_back(c);
  if (reasons & unsigned(Wake::Activation)) activationSleepers_.push_back(c);
  unlist(c);
}

void Engine::dropSleeper(Component* c) {
  if (!c->sleep_) return;
  for (auto* list : {&inputSleepers_, &activationSleepers_})
    list->erase(std::remove(list->begin(), list->end(), c), list->end());
  c->sleep_ = 0;
  c->sleepWatch_ = nullptr;
}

void Engine::wakeUp(Component* c) {
  if (!c->sleep_) return;
  dropSleeper(c);
  mayUpdate(c);
}

void Engine::wakeAll(Wake reason) {
  std::vector<Component*> woken;
  woken.swap(reason == Wake::Input ? inputSleepers_ : activationSleepers_);
  for (Component* c : woken) {
    // Asleep for both reasons: out of the other list too.
    if ((c->sleep_ & ~unsigned(reason)) != 0) {
      auto& other = reason == Wake::Input ? activationSleepers_ : inputSleepers_;
      other.erase(std::remove(other.begin(), other.end(), c), other.end());
    }
    // Cleared before mayUpdate(), which refuses a component that still has a sleep reason.
    c->sleep_ = 0;
    c->sleepWatch_ = nullptr;
    mayUpdate(c);
  }
}

// Wakes the components that a change of activation at `at` may concern: those that watch nothing
// in particular, and those whose watched object is `at` or lies below it. If a component watches a
// button inside a panel, a change of the panel wakes it and a change of the button's sibling does
// not. A null `at` wakes all of them.
void Engine::wakeActivationSleepers(const GameObject* at) {
  // An object without children (one just made, most often) is the parent of nobody watched:
  // it concerns only those watching it.
  const bool leaf = at && at->transform().childCount() == 0;
  auto concerned = [at, leaf](const Component* c) {
    if (!at || !c->sleepWatch_) return true;
    if (leaf) return c->sleepWatch_ == at;
    for (const Transform* t = &c->sleepWatch_->transform(); t; t = t->parent())
      if (&t->gameObject() == at) return true;
    return false;
  };
  bool all = true;
  for (const Component* c : activationSleepers_)
    if (!concerned(c)) {
      all = false;
      break;
    }
  if (all) {
    wakeAll(Wake::Activation);
    return;
  }
  // Collected first, because wakeUp() erases from activationSleepers_ and would upset a loop over
  // it.
  std::vector<Component*> woken;
  for (Component* c : activationSleepers_)
    if (concerned(c)) woken.push_back(c);
  for (Component* c : woken) wakeUp(c);
}

void Engine::runStarts() {
  // Components of inactive objects wait here; they are looked at again only after something
  // was added, activated or enabled, so an idle frame costs nothing.
  if (!startsDirty_ || pendingStart_.empty()) return;
  // Cleared before any start() runs: a component added by one sets it again and is started in the
  // next frame.
  startsDirty_ = false;
  std::vector<Component*> ready;
  // Forgotten components left an empty place; they go with the ready ones.
  auto waiting = std::remove_if(pendingStart_.begin(), pendingStart_.end(), [&](Component* c) {
    if (!c) return true;
    if (!c->owner_->activeInHierarchy() || !c->enabled_) return false;
    ready.push_back(c);
    // forgetComponent() uses the slot as an index into the waiting list. A slot left over from
    // before would make it empty the place of another component.
    c->startSlot_ = Component::kNoSlot;
    return true;
  });
  pendingStart_.erase(waiting, pendingStart_.end());
  // Those still waiting have moved up, so their slots are written again: if the ones at 1 and 2 of
  // four were ready, the one at 3 is now at 1.
  for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startSlot_ = i;
  for (Component* c : ready) {
    // An earlier start may have destroyed this component's object.
    if (c->owner_->destroyed_) continue;
    c->started_ = true;
    c->start();
    if (c->hasUpdate_) mayUpdate(c);
  }
}

// Walks by index and reads the size anew each time, since an update may insert components, which
// can move the vector's storage, or empty places. A component listed behind the cursor during the
// pass is still updated in this frame; one listed before it waits for the next. inUpdates_ tells
// mayUpdate() that the cursor is in use.
void Engine::runUpdates() {
  if (listedCount_ == 0) return;
  inUpdates_ = true;
  for (updateCursor_ = 0; updateCursor_ < updating_.size(); ++updateCursor_) {
    Component* c = updating_[updateCursor_].c;
    if (!c) continue;
    if (!c->enabled_ || !c->owner_->activeInHierarchy_) {
      // Disabled or inactive: listed again once enabled or activated.
      unlist(c);
      continue;
    }
    c->update();
  }
  inUpdates_ = false;
}

// Splits a call in two: the heap gets a small entry with due time, sequence number and index,
// while owner, name and function stay in invokeCalls_, so heap moves never touch them. Indices
// given back are used again before the table grows. A negative delay counts as 0, and hadInvokes_
// spares components that never scheduled anything the search when they go.
void Engine::scheduleInvoke(Component* owner, std::string name, float delay,
                            std::function<void()> fn) {
  if (owner) owner->hadInvokes_ = true;
  std::uint32_t call = 0;
  if (!freeInvokeCalls_.empty()) {
    call = freeInvokeCalls_.back();
    freeInvokeCalls_.pop_back();
  } else {
    call = std::uint32_t(invokeCalls_.size());
    invokeCalls_.emplace_back();
  }
  InvokeCall& c = invokeCalls_[call];
  c.owner = owner;
  c.name = std::move(name);
  c.fn = std::move(fn);
  invokes_.push_back({time.time + std::max(0.f, delay), seq_++, call});
  std::push_heap(invokes_.begin(), invokes_.end(), laterFirst<InvokeEntry>);
}

// To be called only as the heap entry naming this index goes away, since the index may be handed
// out again at once. Clearing the function also releases what it captured.
void Engine::freeInvokeCall(std::uint32_t call) {
  InvokeCall& c = invokeCalls_[call];
  c.owner = nullptr;
  c.fn = nullptr;
  freeInvokeCalls_.push_back(call);
}

void Engine::cancelInvokes(const Component* owner, std::string_view name, bool all) {
  auto before = invokes_.size();
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [&](const InvokeEntry& e) {
                                  const InvokeCall& c = invokeCalls_[e.call];
                                  if (c.owner != owner || (!all && c.name != name)) return false;
                                  freeInvokeCall(e.call);
                                  return true;
                                }),
                 invokes_.end());
  // Taking entries out of the middle breaks the heap order, so the heap is built again, but only
  // if something was removed.
  if (invokes_.size() != before)
    std::make_heap(invokes_.begin(), invokes_.end(), laterFirst<InvokeEntry>);
}

bool Engine::hasInvoke(const Component* owner, std::string_view name) const {
  for (const auto& e : invokes_) {
    const InvokeCall& c = invokeCalls_[e.call];
    if (c.owner == owner && c.name == name) return true;
  }
  return false;
}

void Engine::runInvokes() {
  if (invokes_.empty() || invokes_.front().due > time.time + kTimeEpsilon) return;
  // Calls scheduled from here on get a number of at least this. If seq_ is 7 now and a call
  // schedules another with delay 0, that one gets 7, is due at once and is put aside; without the
  // limit, a call that schedules itself again would keep this loop running for ever.
  const std::uint64_t limit = seq_;
  std::vector<InvokeEntry> later;
  while (!invokes_.empty() && invokes_.front().due <= time.time + kTimeEpsilon) {
    std::pop_heap(invokes_.begin(), invokes_.end(), laterFirst<InvokeEntry>);
    const InvokeEntry e = invokes_.back();
    invokes_.pop_back();
    if (e.seq >= limit) {  // scheduled by a call of this frame: next frame
      later.push_back(e);
      continue;
    }
    // Out of its place before the call, which may schedule others into it.
    std::function<void()> fn = std::move(invokeCalls_[e.call].fn);
    freeInvokeCall(e.call);
    fn();
  }
  for (const InvokeEntry& e : later) {
    invokes_.push_back(e);
    std::push_heap(invokes_.begin(), invokes_.end(), laterFirst<InvokeEntry>);
  }
}

// Takes over the coroutine and runs it up to its first wait before returning. The slot is in the
// map before that, because the body may suspend or be stopped while it runs. The id is copied
// since resume() erases the slot of a routine that ends at once; the handle returned then names a
// finished routine.
RoutineHandle Engine::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->handle = h;
  slot->owner = owner;
  if (owner) owner->hadRoutines_ = true;
  h.promise().slot = slot.get();
  RoutineSlot* raw = slot.get();
  const std::uint64_t id = raw->id;
  routines_[id] = std::move(slot);
  resume(raw);
  return RoutineHandle(id);
}

// Files the routine under the kind of wait it asked for. The frame number is kept so that
// runRoutines() does not resume it in the frame in which it began to wait, even for a wait of 0
// seconds.
void Engine::suspend(RoutineSlot* slot, detail::WaitKind kind, double seconds,
                     std::function<bool()> pred) {
  slot->kind = kind;
  slot->waitFrame = time.frameCount;
  switch (kind) {
    case detail::WaitKind::Seconds:
      timedWaits_.push_back({time.time + std::max(0.0, seconds), seq_++, slot->id});
      std::push_heap(timedWaits_.begin(), timedWaits_.end(), laterFirst<TimedWait>);
      break;
    case detail::WaitKind::Frame:
      frameWaits_.push_back(slot->id);
      break;
    case detail::WaitKind::Until:
      slot->pred = std::move(pred);
      untilWaits_.push_back(slot->id);
      break;
  }
}

// While `running` is set, stopRoutine() only marks the routine, because a coroutine must not be
// destroyed while it executes; the destruction follows here once it has suspended. The slot may be
// gone on return, so callers must not use it afterwards.
void Engine::resume(RoutineSlot* slot) {
  slot->running = true;
  slot->handle.resume();
  slot->running = false;
  if (slot->dead || slot->handle.done()) {
    slot->handle.destroy();
    routines_.erase(slot->id);
  }
}

// The wait lists are not searched: they hold ids, and runRoutines() drops an id that it no longer
// finds. An unknown id is ignored.
void Engine::stopRoutine(std::uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  RoutineSlot* slot = it->second.get();
  if (slot->running) {
    slot->dead = true;  // destroyed once it suspends
    return;
  }
  slot->handle.destroy();
  routines_.erase(it);
}

// The ids are collected first, as stopRoutine() erases from the map this loop walks.
void Engine::stopRoutines(const Component* owner) {
  std::vector<std::uint64_t> ids;
  for (auto& [id, slot] : routines_)
    if (slot->owner == owner) ids.push_back(id);
  for (auto id : ids) stopRoutine(id);
}

bool Engine::routineDone(std::uint64_t id) const {
  auto it = routines_.find(id);
  return it == routines_.end() || it->second->dead;
}

// Resumes the routines whose wait is over: timed waits first, then frame waits, then predicates.
// An entry whose routine has ended, or now waits for something else, is dropped. A routine resumed
// by one part may file a wait that a later part sees in the same frame: one that begins a frame
// wait in frame 12 is put back there and goes on in frame 13.
void Engine::runRoutines() {
  auto live = [&](std::uint64_t id) -> RoutineSlot* {
    auto it = routines_.find(id);
    return it == routines_.end() || it->second->dead ? nullptr : it->second.get();
  };
  if (!timedWaits_.empty() && timedWaits_.front().due <= time.time + kTimeEpsilon) {
    const std::uint64_t limit = seq_;
    std::vector<TimedWait> later;
    while (!timedWaits_.empty() && timedWaits_.front().due <= time.time + kTimeEpsilon) {
      std::pop_heap(timedWaits_.begin(), timedWaits_.end(), laterFirst<TimedWait>);
      TimedWait w = timedWaits_.back();
      timedWaits_.pop_back();
      RoutineSlot* s = live(w.routine);
      if (!s || s->kind != detail::WaitKind::Seconds) continue;
      if (w.seq >= limit || s->waitFrame >= time.frameCount) {
        later.push_back(w);
        continue;
      }
      resume(s);
    }
    for (auto& w : later) {
      timedWaits_.push_back(w);
      std::push_heap(timedWaits_.begin(), timedWaits_.end(), laterFirst<TimedWait>);
    }
  }
  if (!frameWaits_.empty()) {
    std::vector<std::uint64_t> now;
    // Swapped out, so that waits added by the routines resumed below land in a fresh list and not
    // in the one being walked.
    now.swap(frameWaits_);
    for (auto id : now) {
      RoutineSlot* s = live(id);
      if (!s || s->kind != detail::WaitKind::Frame) continue;
      if (s->waitFrame >= time.frameCount) {
        frameWaits_.push_back(id);
        continue;
      }
      resume(s);
    }
  }
  if (!untilWaits_.empty()) {
    std::vector<std::uint64_t> now;
    now.swap(untilWaits_);
    for (size_t i = 0; i < now.size(); ++i) {
      const auto id = now[i];
      RoutineSlot* s = live(id);
      if (!s || s->kind != detail::WaitKind::Until) continue;
      if (s->waitFrame >= time.frameCount || !s->pred()) {
        untilWaits_.push_back(id);
        continue;
      }
      // Cleared before the resume: the routine may set its next predicate in there, which a later
      // clear would wipe out, or it may end and take the slot with it.
      s->pred = nullptr;
      resume(s);
    }
  }
}

namespace detail {
void suspendRoutine(RoutineSlot* slot, WaitKind kind, double seconds, std::function<bool()> pred) {
  Engine::get().suspend(slot, kind, seconds, std::move(pred));
}
}  // namespace detail

// The order number only grows, so components update in the order they were registered. A component
// registered again by reenter() gets a new, higher number.
void Engine::registerComponent(Component* c, bool hasUpdate) {
  c->startSlot_ = pendingStart_.size();
  pendingStart_.push_back(c);
  startsDirty_ = true;
  // Listed once started.
  if (hasUpdate) c->updateOrder_ = ++nextUpdateOrder_;
}

// Must run before the component's memory goes, since the start, update and sleeper lists and the
// delayed calls all hold its raw pointer. The two flags avoid searching calls and routines for a
// component that never had one.
void Engine::forgetComponent(Component* c) {
  // Places are emptied here and closed up once per frame (runStarts, compactUpdating).
  if (c->startSlot_ != Component::kNoSlot) {
    pendingStart_[c->startSlot_] = nullptr;
    c->startSlot_ = Component::kNoSlot;
    startsDirty_ = true;
  }
  unlist(c);
  dropSleeper(c);
  if (c->hadInvokes_) cancelInvokes(c, {}, true);
  if (c->hadRoutines_) stopRoutines(c);
}

void Engine::compactUpdating() {
  if (!updatingDirty_) return;
  updating_.erase(std::remove_if(updating_.begin(), updating_.end(),
                                 [](const Listed& l) { return l.c == nullptr; }),
                  updating_.end());
  updatingDirty_ = false;
}

// The object stays usable until the end of the frame. One asked for twice is queued twice, and
// destroyNow() skips the second entry.
void Engine::requestDestroy(GameObject& o) {
  if (o.destroyed_) return;
  destroyQueue_.push_back(&o);
}

// Only routines end with deactivation; delayed calls stay scheduled. Children are not visited
// here.
void Engine::deactivated(GameObject& o) {
  for (auto& c : o.components_) stopRoutines(c.get());
}

void Engine::destroyNow(GameObject& root) {
  // The tree in pre-order, each object's children as they were once its components heard of
  // their end (destroying unlinks nothing until removal, but callbacks may re-parent).
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject& o = *stack.back();
    stack.pop_back();
    if (o.destroyed_) continue;
    // Components watching this object must not look at it once it is gone.
    auto watching = [&o](const Component* c) { return c->sleepWatch_ == &o; };
    auto& sleepers = activationSleepers_;
    // Searched anew after each hit, because wakeUp() erases from this list and makes the iterator
    // invalid.
    for (auto it = std::find_if(sleepers.begin(), sleepers.end(), watching); it != sleepers.end();
         it = std::find_if(sleepers.begin(), sleepers.end(), watching))
      wakeUp(*it);
    // Set before the callbacks, so that a request from onDestroy() to destroy this object again is
    // ignored.
    o.destroyed_ = true;
    if (o.kept_) asBuiltSpoiled_ = true;
    o.scene_->hasDestroyed_ = true;
    // Every component hears of its end before the first is forgotten, so a routine or delayed call
    // that one callback starts on a sibling is still removed by the second loop.
    for (auto& c : o.components_) c->onDestroy();
    for (auto& c : o.components_) forgetComponent(c.get());
    cancelTweens(o);
    const auto& kids = o.transform_.children_;
    // Pushed in reverse so that the stack gives the first child back first: children A and B go on
    // as B, A, and A is taken next with all below it.
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(&(*k)->owner_);
  }
}

void Engine::endOfFrame() {
  // Callbacks may ask for more destruction, so this goes on until no request is left. Objects are
  // freed only after that, as the queue holds raw pointers, and the scene changes last.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> q;
    q.swap(destroyQueue_);
    for (GameObject* o : q) destroyNow(*o);
  }
  active_->removeDestroyed();
  kept_.removeDestroyed();
  compactUpdating();
  if (!scenes.pending_.empty()) switchScene();
}

// The request is taken out first, so that one made by a callback or builder during the change is
// kept for the next frame. Entering the active scene again tries the snapshot; if reenter()
// refuses, the scene is torn down and built as for any other name. Objects in the kept scene are
// left alone.
void Engine::switchScene() {
  std::string name = std::move(scenes.pending_);
  scenes.pending_.clear();
  if (asBuilt_ && name == active_->name() && reenter(name)) {
    sceneUnstarted_ = true;
    return;
  }
  asBuilt_.reset();
  for (auto& o : active_->objects_)
    if (!o->destroyed_ && !o->parent()) destroyNow(*o);
  active_->removeDestroyed();
  compactUpdating();
  // In place before the builder runs, so that find() and instantiate() already work on the new
  // scene. A name without a builder leaves it empty.
  active_ = std::make_unique<Scene>(name);
  sceneUnstarted_ = true;
  auto it = scenes.builders_.find(name);
  if (it == scenes.builders_.end()) return;
  it->second(*active_);
  if (scenes.reentries_.count(name)) keepAsBuilt();
}

// Records the scene just built, or nothing: an object already destroyed, a component that cannot
// be copied or one not waiting to start makes it return without a snapshot. The objects are marked
// as kept only after all these checks have passed.
void Engine::keepAsBuilt() {
  asBuiltSpoiled_ = false;
  auto kept = std::make_unique<AsBuilt>();
  kept->scene = active_.get();
  size_t components = 0;
  for (const auto& o : active_->objects_) {
    if (o->destroyed_) return;
    const Transform& t = o->transform_;
    kept->objects.push_back({o.get(), o->name_, o->tag_, o->activeSelf_, o->activeInHierarchy_,
                             t.localPosition_, t.localEuler_, t.localScale_, t.parent_, t.children_,
                             o->components_.size()});
    components += o->components_.size();
  }
  // None has started yet: the scene's are the last ones waiting, in the order they came.
  for (Component* c : pendingStart_) {
    if (!c || c->owner_->scene_ != active_.get()) continue;
    if (!c->copier_) return;
    kept->parts.push_back({c, c->copier_->copy(*c), c->enabled_});
  }
  // Every component of the scene must have been found among the waiting ones. With 5 on the
  // objects but 4 in the list, one could not be restored, so there is no snapshot.
  if (kept->parts.size() != components) return;
  for (auto& o : kept->objects) o.object->kept_ = true;
  asBuilt_ = std::move(kept);
}

// Puts the scene back to its snapshot in place: later objects and components go, the recorded ones
// hear of their end, and then fields, registration and awake() follow as after a build. Every
// refusal comes before the first removal, so switchScene() can still rebuild after a false.
bool Engine::reenter(const std::string& name) {
  AsBuilt& kept = *asBuilt_;
  // Only where nothing is drawn: a window builds its scenes afresh.
  if (asBuiltSpoiled_ || kept.scene != active_.get() || !postFrame_.empty()) return false;
  for (const auto& o : kept.objects) {
    if (o.object->components_.size() < o.components) return false;
    // One under an object made later would go with it.
    const Transform* parent = o.object->transform_.parent_;
    if (parent && !parent->owner_.kept_) return false;
  }
  auto it = scenes.reentries_.find(name);
  if (it == scenes.reentries_.end() || !it->second || !it->second()) return false;

  // What was made after the build goes as it goes with a scene change.
  std::vector<GameObject*> made;
  // Only the tops of trees made later are picked, those with no parent or a recorded one;
  // destroyNow() reaches what is below them.
  for (const auto& o : active_->objects_)
    if (!o->kept_ && !o->destroyed_ && (!o->parent() || o->parent()->kept_))
      made.push_back(o.get());
  for (GameObject* o : made) destroyNow(*o);
  active_->removeDestroyed();
  for (const auto& o : kept.objects) {
    auto& parts = o.object->components_;
    for (size_t i = o.components; i < parts.size(); ++i) parts[i]->onDestroy();
    for (size_t i = o.components; i < parts.size(); ++i) forgetComponent(parts[i].get());
    parts.resize(o.components);
  }
  // The kept components hear of their end as with a scene change, and the engine forgets
  // what it held for them.
  for (const auto& o : kept.objects) {
    for (auto& c : o.object->components_) c->onDestroy();
    cancelTweens(*o.object);
  }
  // Much as forgetComponent() does, but the component lives on, and the waiting list is closed up
  // right below instead of at the next runStarts().
  for (const auto& p : kept.parts) {
    Component* c = p.live;
    unlist(c);
    dropSleeper(c);
    if (c->hadInvokes_) cancelInvokes(c, {}, true);
    if (c->hadRoutines_) stopRoutines(c);
    if (c->startSlot_ != Component::kNoSlot) {
      pendingStart_[c->startSlot_] = nullptr;
      c->startSlot_ = Component::kNoSlot;
    }
  }
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                      pendingStart_.end());
  for (size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->startSlot_ = i;
  compactUpdating();

  // Every object as it was built.
  for (const auto& o : kept.objects) {
    GameObject& g = *o.object;
    if (g.name_ != o.name) g.setName(o.name);
    g.tag_ = o.tag;
    g.activeSelf_ = o.activeSelf;
    g.activeInHierarchy_ = o.activeInHierarchy;
    // Written past the setters, hence the flags at the end that mark cached results as stale.
    // Parent and child lists come from the same moment for every object, so they agree with each
    // other once the loop is done.
    Transform& t = g.transform_;
    t.localPosition_ = o.position;
    t.localEuler_ = o.euler;
    t.localScale_ = o.scale;
    t.parent_ = o.parent;
    t.children_ = o.children;
    t.localDirty_ = t.dirty_ = t.inverseDirty_ = true;
  }
  // Every component as it was added, then made known again and waiting to start, in the
  // order they came.
  for (const auto& p : kept.parts) {
    Component* c = p.live;
    // The copy goes in first and the engine's own flags after it, so that they hold whatever the
    // copy brought along.
    c->copier_->assign(*c, *p.copy);
    c->enabled_ = p.enabled;
    c->started_ = false;
    c->hadInvokes_ = c->hadRoutines_ = false;
    registerComponent(c, c->hasUpdate_);
  }
  // A separate loop, so that an awake() that looks at another component finds it already restored
  // and registered.
  for (const auto& p : kept.parts) p.live->awake();
  return true;
}

// Moves the whole tree, from its topmost ancestor down, even when asked for a child, so that no
// parent and child end up in different scenes. Only ownership changes hands: the objects keep
// their addresses, and pointers to them stay valid. A tree that is kept already is left as it is.
void Engine::keepAcrossScenes(GameObject& root) {
  GameObject* top = &root;
  while (top->parent()) top = top->parent();
  if (top->scene_ == &kept_) return;
  // Move the whole tree's ownership to the kept scene.
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{top};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (Transform* c : o->transform_.children_) stack.push_back(&c->owner_);
  }
  Scene& from = *top->scene_;
  for (GameObject* o : tree) {
    if (o->kept_) asBuiltSpoiled_ = true;
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    if (it == from.objects_.end()) continue;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.objects_.erase(it);
    from.unindex(*o);
    o->scene_ = &kept_;
    kept_.index(*o);
    kept_.objects_.push_back(std::move(owned));
  }
}

// The active scene wins: a kept object is returned only when no object there has the name.
GameObject* Engine::find(std::string_view name) const {
  if (GameObject* o = active_->findLocal(name)) return o;
  return kept_.findLocal(name);
}

// Looks through the active scene before the kept one. Objects destroyed earlier in the frame are
// still in the lists until its end and must be passed over.
GameObject* Engine::findWithTag(std::string_view tag) const {
  for (const Scene* s :
       {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&kept_)})
    for (auto& o : s->objects_)
      if (!o->destroyed_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const Scene* s :
       {static_cast<const Scene*>(active_.get()), static_cast<const Scene*>(&kept_)})
    for (auto& o : s->objects_)
      if (!o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// A copy under a parent is made in the parent's scene, so one made under a kept object outlives a
// scene change with it; without a parent it belongs to the active scene.
GameObject& Engine::instantiate(const Template& t, GameObject* parent) {
  return t(parent ? parent->scene() : *active_, parent);
}

}  // namespace eng
