/*
 * Keeps the list of box colliders and answers ray casts against it. A collider enters the list in
 * awake() and leaves it in onDestroy() or in its destructor, whichever comes first. raycastAll()
 * walks the list, skips the colliders that take no part and gets the distance to the others from
 * intersect().
 */
#include "engine/core/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"

namespace eng {

void BoxCollider::awake() {
  Engine::get().physics.add(this);
}
void BoxCollider::onDestroy() {
  Engine::get().physics.remove(this);
}
// Does nothing after onDestroy(), as added_ is then false. Otherwise it keeps a dead pointer out
// of the list.
BoxCollider::~BoxCollider() {
  Engine::get().physics.remove(this);
}

// Cuts the ray with the three pairs of faces in local space; it is inside the box between tmin and
// tmax. d is not normalised again, so t stays in world units for a unit dir: with a box of size 1
// scaled by 2 at x = 10 and a ray from 0 along +x, o.x is -5, d.x is 0.5 and t is 9.
float BoxCollider::intersect(Vec3 origin, Vec3 dir, float maxDistance) const {
  const Mat4 inv = transform().worldToLocal();
  const Vec3 o = inv.point(origin);
  const Vec3 d = inv.vector(dir);
  const Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
  const float la[3] = {lo.x, lo.y, lo.z}, ha[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(da[i]) < 1e-12f) {
      if (oa[i] < la[i] - 1e-6f || oa[i] > ha[i] + 1e-6f) return -1;
      continue;
    }
    float t1 = (la[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax + 1e-6f) return -1;
  }
  if (tmax < 0) return -1;
  // A ray that starts inside the box has a negative tmin and hits at distance 0.
  const float t = std::max(0.f, tmin);
  return t <= maxDistance ? t : -1;
}

void Physics::add(BoxCollider* c) {
  if (c->added_) return;
  c->added_ = true;
  c->number_ = next_++;
  colliders_.push_back({c->number_, c});
}

void Physics::remove(BoxCollider* c) {
  if (!c->added_) return;
  c->added_ = false;
  auto at = std::lower_bound(colliders_.begin(), colliders_.end(), c->number_,
                             [](const Entry& e, std::uint64_t n) { return e.number < n; });
  if (at == colliders_.end() || at->collider != c) return;
  at->collider = nullptr;
  // With 5 places the third removal closes them up, as 6 > 5. erase_if keeps the numbers
  // ascending, which the binary search needs.
  if (++empty_ * 2 > colliders_.size()) {
    std::erase_if(colliders_, [](const Entry& e) { return e.collider == nullptr; });
    empty_ = 0;
  }
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance) const {
  std::vector<RaycastHit> hits;
  const Vec3 dir = direction.normalized();
  for (const auto& [number, c] : colliders_) {
    if (!c || !c->enabled() || !c->gameObject().activeInHierarchy() ||
        c->gameObject().isDestroyed())
      continue;
    const float t = c->intersect(origin, dir, maxDistance);
    if (t < 0) continue;
    hits.push_back({c, &c->gameObject(), t, origin + dir * t});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

}  // namespace eng
