// Box colliders and ray casts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace eng {

// An oriented box in the object's local space (center, size), scaled by its transform.
class BoxCollider : public Component {
 public:
  Vec3 center{};
  Vec3 size{1, 1, 1};
  void awake() override;
  void onDestroy() override;
  ~BoxCollider() override;
  // Distance along the ray to the box in world units, or a negative value for a miss.
  float intersect(Vec3 origin, Vec3 direction, float maxDistance) const;

 private:
  friend class Physics;
  std::uint64_t number_ = 0;  // place among the colliders, while added
  bool added_ = false;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  GameObject* object = nullptr;
  float distance = 0;
  Vec3 point{};
};

class Physics {
 public:
  // Every hit of an active, enabled collider, nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e9f) const;
  void add(BoxCollider* c);
  void remove(BoxCollider* c);

 private:
  // Colliders in the order they were added (the order of hits at equal distance) with their
  // numbers, found by number: adding and removing cost a logarithm of the count, not a scan.
  // A removed one leaves an empty place, closed up once half the places are empty.
  struct Entry {
    std::uint64_t number;
    BoxCollider* collider;  // nullptr once removed
  };
  std::vector<Entry> colliders_;
  std::size_t empty_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace eng
