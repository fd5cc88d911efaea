#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

Scene::~Scene() = default;

GameObject& Scene::create(std::string name, GameObject* parent) {
  Scene& target = parent ? parent->scene() : *this;
  auto obj = std::make_unique<GameObject>(target, std::move(name));
  GameObject& ref = *obj;
  target.objects_.push_back(std::move(obj));
  target.byName_[ref.name()].push_back(&ref);
  if (parent) ref.setParent(parent);
  return ref;
}

GameObject* Scene::findLocal(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (!o->isDestroyed()) return o;
  return nullptr;
}

void Scene::renamed(GameObject& o, const std::string& oldName) {
  auto it = byName_.find(oldName);
  if (it != byName_.end()) {
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), &o), v.end());
    if (v.empty()) byName_.erase(it);
  }
  byName_[o.name()].push_back(&o);
}

void Scene::removeDestroyed() {
  if (!hasDestroyed_) return;
  hasDestroyed_ = false;
  for (auto it = byName_.begin(); it != byName_.end();) {
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [](GameObject* o) { return o->destroyed_; }),
            v.end());
    it = v.empty() ? byName_.erase(it) : std::next(it);
  }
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
