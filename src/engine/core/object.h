// Scene objects, their transforms and the components attached to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Scene;
class Component;

namespace detail {
// A number of its own for each class of component, handed out in order the first time the
// class is added to an object. Components are made and looked at on the main thread only.
std::uint32_t newComponentClass();
template <class T>
std::uint32_t componentClass() {
  static const std::uint32_t number = newComponentClass();
  return number;
}
constexpr std::uint32_t kNoComponentClass = std::uint32_t(-1);
inline std::uint32_t componentClassOf(const Component& c);

// Copies a component of one class and puts a copy's fields back (Engine's kept scenes); a
// class that cannot be copied has none, and a scene holding one is built afresh each time.
struct ComponentCopier {
  std::unique_ptr<Component> (*copy)(const Component& from);
  void (*assign)(Component& to, const Component& from);
};
template <class T>
const ComponentCopier* copierOf();

// `c` as a T, or nullptr. Whether a class of component is a T is found once per class and
// kept in a table per T indexed by the class's number: looking for a component by its class
// is then one indexed read per component instead of a cast that fails for every other class.
template <class T, class C>
T* asA(C* c) {
  if constexpr (std::is_base_of_v<Component, C> && std::is_base_of_v<C, T>) {
    // Never destroyed, like the engine: components may be looked at during exit.
    // 0: not known yet, 1: a T, -1: not a T.
    static auto& isT = *new std::vector<signed char>();
    const std::uint32_t number = componentClassOf(*c);
    if (number < isT.size() && isT[number] != 0)
      return isT[number] > 0 ? static_cast<T*>(c) : nullptr;
    T* t = dynamic_cast<T*>(c);
    if (number != kNoComponentClass) {
      if (number >= isT.size()) isT.resize(std::size_t(number) + 1, 0);
      isT[number] = t ? 1 : -1;
    }
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

// What ends the sleep of a component whose update() only polls (Component::sleepUntil).
enum class Wake : unsigned {
  // A frame whose input holds something (a press, a held button, a touch, the wheel, a drag,
  // a key, typed or pasted text, a pointer that moved) or in which the screen changed size.
  Input = 1,
  // An object activated or deactivated, a component enabled or disabled, an object moved to
  // another parent.
  Activation = 2,
};
constexpr Wake operator|(Wake a, Wake b) {
  return Wake(unsigned(a) | unsigned(b));
}

// Local position, Euler angles (degrees) and scale, with a cached world matrix.
// z is depth; the camera looks along +z.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalEulerAngles(Vec3 e);
  void setLocalScale(Vec3 s);

  // World-space values.
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().point(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().point(world); }

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position is kept (angles and scale stay local).
  void setParent(Transform* parent, bool worldPositionStays = false);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name; "a/b" walks down the hierarchy. nullptr when absent.
  Transform* find(std::string_view path) const;
  GameObject& gameObject() const { return owner_; }

 private:
  friend class Scene;
  friend class GameObject;
  friend class Engine;
  void markDirty();
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  // Cached matrices: the local one changes only with this transform's own values, the world
  // one (and its inverse) also with the parents'.
  mutable Mat4 local_;
  mutable Mat4 world_;
  mutable Mat4 inverse_;
  mutable bool localDirty_ = true;
  mutable bool dirty_ = true;
  mutable bool inverseDirty_ = true;
};

// Base of every behaviour. start() runs once before the first update(); objects made during a
// frame start on the next frame. update() runs every frame while the component is enabled and
// its object active. Only classes that override update() are called per frame.
class Component {
 public:
  virtual ~Component();
  Component() = default;
  // Components come and go with their scenes: their memory is kept for the next scene's.
  static void* operator new(std::size_t size) { return BlockPool::take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::give(p, size); }

  virtual void awake() {}  // right after the component is added
  virtual void start() {}
  virtual void update() {}
  virtual void onDestroy() {}
  // For a component whose update() may only move objects that nobody but the drawing looks
  // at (an animation between two of its events): how many of the next frames of `dt` scaled
  // seconds each (at most `most`) its update() would do nothing else in. A headless clock
  // stepping over such frames calls glide(dt, frames) for them instead, which must reach the
  // state `frames` updates would (the same arithmetic, frame by frame), and pose() once after
  // the last of them, which must leave everything as the last update() would have.
  virtual std::uint64_t glideFrames(float /*dt*/, std::uint64_t /*most*/) const { return 0; }
  virtual void glide(float /*dt*/, std::uint64_t /*frames*/) {}
  virtual void pose() {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  // For a component whose update() only polls: it is not called again until one of `reasons`
  // happens (or wake()). Meant for the moment update() found nothing to do and would find
  // nothing again until then; a sleeping component costs nothing per frame.
  void sleepUntil(Wake reasons);
  // The same for a component that polls only whether `watched` is shown: an activation wakes
  // it only when it happens on `watched` or one of its parents (or `watched` is destroyed).
  void sleepUntilActivationOf(const GameObject& watched);
  void wake();
  bool sleeping() const { return sleep_ != 0; }

  // Delayed named calls, on scaled time. A delay of 0 runs later in the same frame (or the
  // next frame when scheduled from a delayed call).
  void invoke(std::string name, float delay, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

  // Stepwise routines: run at once up to the first wait; end with the object, when it is
  // deactivated, or when stopped.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 protected:
  // A copy holds the component's own fields and none of the engine's records: it belongs to
  // no object. Assigning one puts its fields back into a live component, whose records stay
  // (Engine keeps a scene's components so, to enter the scene again without building it).
  Component(const Component&) : copy_(true) {}
  Component& operator=(const Component&) { return *this; }
  // A copy's links to other objects may outlive them: its destructor must not follow them.
  bool isCopy() const { return copy_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend std::uint32_t detail::componentClassOf(const Component& c);
  GameObject* owner_ = nullptr;
  std::uint32_t class_ = detail::kNoComponentClass;  // detail::componentClass of its class
  const detail::ComponentCopier* copier_ = nullptr;  // nullptr: its class cannot be copied
  bool copy_ = false;
  bool enabled_ = true;
  bool started_ = false;
  bool hasUpdate_ = false;
  // The engine's bookkeeping, so that forgetting a component costs the same however many
  // others there are: its place in the start list, its rank in the update order and whether
  // it is listed among the components called this frame, why it sleeps, and whether it ever
  // had a delayed call or a routine to look for.
  static constexpr std::size_t kNoSlot = std::size_t(-1);
  std::size_t startSlot_ = kNoSlot;
  std::uint64_t updateOrder_ = 0;
  bool listed_ = false;
  unsigned sleep_ = 0;
  const GameObject* sleepWatch_ = nullptr;  // whose activations wake it; nullptr: any
  bool hadInvokes_ = false;
  bool hadRoutines_ = false;
};

namespace detail {
inline std::uint32_t componentClassOf(const Component& c) {
  return c.class_;
}
template <class T>
const ComponentCopier* copierOf() {
  if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
    static const ComponentCopier copier{[](const Component& from) -> std::unique_ptr<Component> {
                                          return std::make_unique<T>(static_cast<const T&>(from));
                                        },
                                        [](Component& to, const Component& from) {
                                          static_cast<T&>(to) = static_cast<const T&>(from);
                                        }};
    return &copier;
  } else {
    return nullptr;
  }
}
}  // namespace detail

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  static void* operator new(std::size_t size) { return BlockPool::take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::give(p, size); }

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
  }
  void setParent(GameObject* parent, bool worldPositionStays = false) {
    transform_.setParent(parent ? &parent->transform() : nullptr, worldPositionStays);
  }
  // Direct child by name ("a/b" walks down), nullptr when absent.
  GameObject* child(std::string_view path) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    owned->class_ = detail::componentClass<T>();
    owned->copier_ = detail::copierOf<T>();
    attach(std::move(owned), !std::is_same_v<decltype(&T::update), decltype(&Component::update)>);
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::asA<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children()) {
      GameObject& o = ch->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (auto* t = o.getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = detail::asA<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject().getComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return *scene_; }
  bool isDestroyed() const { return destroyed_; }
  std::uint64_t id() const { return id_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> c, bool hasUpdate);
  void refreshActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::uint64_t id_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool kept_ = false;  // in the copy of its scene that Engine keeps for the scene's next entry
  GameObject* nextNamed_ = nullptr;  // the next object of its scene with the same name
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks an object and its children for destruction at the end of the frame.
void destroy(GameObject& object);

}  // namespace eng
