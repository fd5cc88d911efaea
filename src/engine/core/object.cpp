#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

namespace {
// Only counts up, so an id is not given to a second object after the first is gone.
std::uint64_t nextObjectId = 1;
std::uint32_t nextComponentClass = 0;
}  // namespace

std::uint32_t detail::newComponentClass() {
  return nextComponentClass++;
}

// Transform

void Transform::markDirty() {
  // A transform is made clean only after its parent (localToWorld), so under a dirty one every
  // transform is dirty already: a change to an object moved since it was last looked at (a
  // tween posing it frame after frame) costs nothing for its children.
  if (dirty_) return;
  dirty_ = true;
  inverseDirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  localDirty_ = true;
  markDirty();
}
void Transform::setLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  localDirty_ = true;
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  localDirty_ = true;
  markDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    // Kept apart from dirty_, so that moving a parent does not make its children redo their own
    // trigonometry.
    if (localDirty_) {
      local_ = Mat4::trs(localPosition_, localEuler_, localScale_);
      localDirty_ = false;
    }
    // Climbs only as far as the nearest clean ancestor, whose cached matrix is used as it is.
    world_ = parent_ ? parent_->localToWorld() * local_ : local_;
    dirty_ = false;
    inverseDirty_ = true;
  }
  return world_;
}

const Mat4& Transform::worldToLocal() const {
  const Mat4& w = localToWorld();
  if (inverseDirty_) {
    // Under a scale of 0 this is the all-zero matrix, which sends every world point to the local
    // origin.
    inverse_ = w.inverse();
    inverseDirty_ = false;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  if (!dirty_) return {world_.m[0][3], world_.m[1][3], world_.m[2][3]};
  // The world translation is the parent's matrix applied to the local position (the same sums
  // the full product makes for that column), so reading a position never builds this
  // transform's rotation: objects that turn every frame and are only read for where they are
  // cost no trigonometry.
  return parent_ ? parent_->localToWorld().point(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
  // What is stored is relative to the parent, so the world point goes into the parent's space
  // first; a root needs no conversion.
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

// Multiplies the local scales up to the root: 2 under a parent of 3 gives 6. Rotations are
// ignored, so with a turned child below an uneven scale the result is only an approximation.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Read before the links change, since it depends on the old parent. Only the position is kept:
  // the local angles and scale stay, so the object may turn or change size in the world.
  const Vec3 world = worldPositionStays ? position() : Vec3{};
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) {
    // Most parents have a few children: room for them at once instead of growing one by one.
    if (parent_->children_.capacity() == 0) parent_->children_.reserve(4);
    parent_->children_.push_back(this);
  }
  dirty_ = false;
  markDirty();
  if (worldPositionStays) setPosition(world);
  // A new parent may hide a canvas without changing whether the object is active.
  Engine::get().activationChanged(owner_);
  // Comes after linking, because the object may be switched on or off by its new parent; a root
  // counts as having an active one.
  owner_.refreshActive(parent_ ? parent_->owner_.activeInHierarchy() : true);
}

// Walks down one child name per part, as in "Panel/Title"; among children of the same name the
// first not destroyed wins. An empty path gives this transform itself, and a slash at the end is
// ignored.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_.name() == part && !c->owner_.isDestroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Component

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::setEnabled(bool e) {
  if (e == enabled_) return;
  // Only a component that has not started yet can be waiting for its start.
  if (e && !started_) Engine::get().startsMayBeReady();
  enabled_ = e;
  Engine::get().activationChanged(*owner_);
  // Runs after enabled_ is set, so the engine sees the new state. Disabling needs no call: an
  // entry no longer callable is taken out when its turn comes.
  if (e && hasUpdate_) Engine::get().mayUpdate(this);
}

void Component::sleepUntil(Wake reasons) {
  Engine::get().sleep(this, unsigned(reasons));
}

// Narrower than sleepUntil(): only a change at `watched` or one of its parents wakes the
// component, not one elsewhere in the scene.
void Component::sleepUntilActivationOf(const GameObject& watched) {
  Engine::get().sleep(this, unsigned(Wake::Activation), &watched);
}

void Component::wake() {
  Engine::get().wakeUp(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_->activeInHierarchy();
}

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::get().scheduleInvoke(this, std::move(name), delay, std::move(fn));
}
void Component::cancelInvoke(std::string_view name) {
  Engine::get().cancelInvokes(this, name, false);
}
void Component::cancelInvoke() {
  // The flag asks for all of this component's calls, not the empty name.
  Engine::get().cancelInvokes(this, {}, true);
}
bool Component::isInvoking(std::string_view name) const {
  return Engine::get().hasInvoke(this, name);
}
RoutineHandle Component::startRoutine(Routine routine) {
  return Engine::get().startRoutine(this, std::move(routine));
}
void Component::stopRoutine(RoutineHandle handle) {
  Engine::get().stopRoutine(handle.id());
}
void Component::stopAllRoutines() {
  Engine::get().stopRoutines(this);
}

bool RoutineHandle::done() const {
  // Id 0 stands for no routine, as the engine numbers them from 1; such a handle is done without a
  // lookup.
  return id_ == 0 || Engine::get().routineDone(id_);
}

// GameObject

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id_(nextObjectId++), transform_(*this) {}

GameObject::~GameObject() {
  // Children are owned by the scene; only unlink.
  if (transform_.parent_) {
    auto& sib = transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

void GameObject::setName(std::string name) {
  // The scene's index views the name: out of it while the name changes.
  scene_->unindex(*this);
  name_ = std::move(name);
  scene_->index(*this);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The own flag may change without effect: switching on a child of an inactive parent leaves it
  // inactive until the parent is switched on.
  refreshActive(parent() ? parent()->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // If the effective state stays the same, nothing below can change either, so the walk down ends
  // here.
  if (now == activeInHierarchy_) return;
  // Stored before the engine is told, so that whatever it checks sees the new state.
  activeInHierarchy_ = now;
  Engine::get().activationChanged(*this);
  if (!now) {
    Engine::get().deactivated(*this);
  } else {
    Engine::get().startsMayBeReady();
    for (auto& c : components_)
      if (c->hasUpdate_) Engine::get().mayUpdate(c.get());
  }
  // A child whose own flag is off stays inactive, which also spares its subtree the walk.
  for (Transform* c : transform_.children_) c->owner_.refreshActive(now);
}

GameObject* GameObject::child(std::string_view path) const {
  Transform* t = transform_.find(path);
  return t ? &t->gameObject() : nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c, bool hasUpdate) {
  // Taken before the move below empties `c`.
  Component* raw = c.get();
  raw->owner_ = this;
  raw->hasUpdate_ = hasUpdate;
  // Objects carry a few components: room for them at once.
  if (components_.capacity() == 0) components_.reserve(4);
  components_.push_back(std::move(c));
  Engine::get().registerComponent(raw, hasUpdate);
  // Last, so that awake() can already use its owner and the engine. It runs before attach()
  // returns, even on an inactive object, and finds the components attached earlier but none that
  // come later.
  raw->awake();
}

void destroy(GameObject& object) {
  Engine::get().requestDestroy(object);
}

}  // namespace eng
