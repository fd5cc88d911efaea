#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Room in the name index for the objects of a large scene, so that building one does not
// rehash the index as it grows.
constexpr std::size_t kNamesReserved = 512;
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {
  byName_.reserve(kNamesReserved);
}

Scene::~Scene() = default;

GameObject& Scene::create(std::string name, GameObject* parent) {
  Scene& target = parent ? parent->scene() : *this;
  auto obj = std::make_unique<GameObject>(target, std::move(name));
  GameObject& ref = *obj;
  target.objects_.push_back(std::move(obj));
  target.index(ref);
  if (parent) ref.setParent(parent);
  return ref;
}

void Scene::index(GameObject& o) {
  o.nextNamed_ = nullptr;
  auto [it, added] = byName_.try_emplace(std::string_view(o.name_), Named{&o, &o});
  if (!added) {
    it->second.last->nextNamed_ = &o;
    it->second.last = &o;
  }
}

void Scene::unindex(GameObject& o) {
  auto it = byName_.find(std::string_view(o.name_));
  if (it == byName_.end()) return;
  Named& n = it->second;
  GameObject* before = nullptr;
  for (GameObject* at = n.first; at && at != &o; at = at->nextNamed_) before = at;
  if (before ? before->nextNamed_ != &o : n.first != &o) return;
  (before ? before->nextNamed_ : n.first) = o.nextNamed_;
  if (n.last == &o) n.last = before;
  o.nextNamed_ = nullptr;
  if (!n.first) {
    byName_.erase(it);
  } else if (!before) {
    // The key viewed this object's name: it now views the next one's.
    auto node = byName_.extract(it);
    node.key() = std::string_view(n.first->name_);
    byName_.insert(std::move(node));
  }
}

GameObject* Scene::findLocal(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (GameObject* o = it->second.first; o; o = o->nextNamed_)
    if (!o->isDestroyed()) return o;
  return nullptr;
}

void Scene::removeDestroyed() {
  if (!hasDestroyed_) return;
  hasDestroyed_ = false;
  const bool all = std::all_of(objects_.begin(), objects_.end(),
                               [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  if (all) {
    // The whole scene goes (a scene being swapped out): nothing is left to index or unlink
    // from, and the objects go in the order they came.
    byName_.clear();
    for (auto& o : objects_) {
      o->transform_.parent_ = nullptr;
      o->transform_.children_.clear();
    }
    objects_.clear();
    return;
  }
  // Lists whose first object goes take the key of the next one, put back after the walk.
  std::vector<decltype(byName_)::node_type> rekeyed;
  for (auto it = byName_.begin(); it != byName_.end();) {
    Named& n = it->second;
    const GameObject* first = n.first;
    GameObject* kept = nullptr;
    for (GameObject* o = n.first; o; o = o->nextNamed_) {
      if (o->destroyed_) continue;
      (kept ? kept->nextNamed_ : n.first) = o;
      kept = o;
    }
    if (kept) kept->nextNamed_ = nullptr;
    n.last = kept;
    if (!kept) {
      it = byName_.erase(it);
    } else if (n.first != first) {
      auto node = byName_.extract(it++);
      node.key() = std::string_view(node.mapped().first->name_);
      rekeyed.push_back(std::move(node));
    } else {
      ++it;
    }
  }
  for (auto& node : rekeyed) byName_.insert(std::move(node));
  // Unlink everything first so that destructors never touch a freed parent or child.
  for (auto& o : objects_)
    if (o->destroyed_) {
      if (o->transform_.parent_ && !o->transform_.parent_->owner_.destroyed_) {
        auto& sib = o->transform_.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
      }
      o->transform_.parent_ = nullptr;
      o->transform_.children_.clear();
    }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                 objects_.end());
}

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
  reentries_.erase(name);
  builders_[std::move(name)] = std::move(builder);
}

void SceneManager::registerScene(std::string name, SceneBuilder builder, SceneReentry reentry) {
  reentries_[name] = std::move(reentry);
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

void SceneManager::loadScene(std::string name) {
  if (!hasScene(name)) {
    log("scene not found: " + name);
    return;
  }
  pending_ = std::move(name);
}

const std::string& SceneManager::activeName() const {
  return Engine::get().scene().name();
}

}  // namespace eng
