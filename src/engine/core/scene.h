// Scenes hold the objects of one screen; scenes are registered by name and swapped at the end
// of the frame. Objects kept across scenes live in a scene of their own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Objects of this scene (not of the kept scene) by name, active or not; first made wins.
  GameObject* findLocal(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class Engine;
  friend class GameObject;
  void removeDestroyed();
  // The name index: the objects of one name are a list through GameObject::nextNamed_, in
  // the order they joined the scene, under a key that views the first one's name, so an
  // object costs no allocation of its own here. An object leaves the index before its name
  // changes or it is freed.
  struct Named {
    GameObject* first = nullptr;
    GameObject* last = nullptr;
  };
  void index(GameObject& o);
  void unindex(GameObject& o);
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<std::string_view, Named, std::hash<std::string_view>,
                     std::equal_to<std::string_view>,
                     BlockAllocator<std::pair<const std::string_view, Named>>>
      byName_;
  bool hasDestroyed_ = false;
};

// A template builds an object tree under a parent and returns its root.
using Template = std::function<GameObject&(Scene& scene, GameObject* parent)>;
using SceneBuilder = std::function<void(Scene& scene)>;

// Says whether a scene may be entered again as it was built, without building it, and when
// it may, does what its builder does besides building (it runs instead of the builder).
using SceneReentry = std::function<bool()>;

class SceneManager {
 public:
  void registerScene(std::string name, SceneBuilder builder);
  // A scene whose builder's work lies all in the objects it makes and their components (each
  // of a class that can be copied): when it is loaded while it is the active scene and
  // `reentry` agrees, the engine drops what was made after the build and puts every object
  // and component back as the build left it (the components start again), instead of
  // building it anew.
  void registerScene(std::string name, SceneBuilder builder, SceneReentry reentry);
  bool hasScene(std::string_view name) const;
  // Swaps scenes at the end of the frame. Unknown names are logged and ignored.
  void loadScene(std::string name);
  const std::string& activeName() const;
  const std::string& pendingName() const { return pending_; }

 private:
  friend class Engine;
  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::map<std::string, SceneReentry, std::less<>> reentries_;
  std::string pending_;
};

}  // namespace eng
