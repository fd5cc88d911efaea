/*
 * Computes the die's animation clips from formulas, with nothing random, so the same arguments
 * give the same clips. makeClips emits one waiting clip and then a throw for each class and
 * variant: throwDirection supplies the heading, restEuler the final pose, and the key loop samples
 * travel, spin and bounce height over time. restEuler finds its poses by trying quarter turns
 * against faceTowardsCamera, which relies on the face layout in faceNormal.
 */
#include "board/kubic_tracks.h"

#include <algorithm>
#include <cmath>

namespace kubic_tracks {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kKeysPerSecond = 30;

// Centre of each direction class's slope range, degrees above the horizontal.
constexpr float kClassAngle[kClasses] = {81, 55, 33, 23, 9};
// Half of the usable spread inside each class.
constexpr float kClassSpread[kClasses] = {6, 12, 3, 3, 6};

// Different Euler triples can describe one rotation, so poses are compared as matrices; the
// tolerance absorbs the rounding of sines and cosines.
bool sameRotation(const eng::Mat4& a, const eng::Mat4& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-3f) return false;
  return true;
}

}  // namespace

eng::Vec3 faceNormal(int face) {
  switch (face) {
    case 1:
      return {0, 0, 1};
    case 6:
      return {0, 0, -1};
    case 2:
      return {1, 0, 0};
    case 5:
      return {-1, 0, 0};
    case 3:
      return {0, -1, 0};
    case 4:
      return {0, 1, 0};
    default:
      return {};
  }
}

int faceTowardsCamera(eng::Vec3 eulerDegrees) {
  const eng::Mat4 r = eng::Mat4::rotation(eulerDegrees);
  // Only a normal within about 8 degrees of the view axis counts, so a tilted die such as the
  // waiting pose gives 0.
  for (int f = 1; f <= 6; ++f)
    if (r.vector(faceNormal(f)).z < -0.99f) return f;
  return 0;
}

eng::Vec3 restEuler(int face, int turn) {
  // The 64 quarter-turn triples hold only 24 distinct rotations, four per face. Duplicates are
  // dropped so that turn steps through those four; turn 5, for example, wraps to entry 1. A face
  // outside 1..6 matches nothing and gives zero angles.
  std::vector<eng::Vec3> found;
  std::vector<eng::Mat4> seen;
  for (int ex = 0; ex < 4; ++ex)
    for (int ey = 0; ey < 4; ++ey)
      for (int ez = 0; ez < 4; ++ez) {
        const eng::Vec3 e{90.f * ex, 90.f * ey, 90.f * ez};
        if (faceTowardsCamera(e) != face) continue;
        const eng::Mat4 r = eng::Mat4::rotation(e);
        bool dup = false;
        for (const auto& s : seen) dup = dup || sameRotation(s, r);
        if (dup) continue;
        seen.push_back(r);
        found.push_back(e);
      }
  if (found.empty()) return {};
  return found[static_cast<size_t>(std::abs(turn)) % found.size()];
}

eng::Vec3 waitingEuler() {
  return {-24, 32, 0};
}

eng::Vec2 throwDirection(int d, int v) {
  d = std::clamp(d, 0, kClasses - 1);
  // Variants spread evenly over the middle of the class's range.
  const float offset = (static_cast<float>(v % kVariants) / (kVariants - 1) - 0.5f) * 2.f;
  // The offset runs from -1 for v = 0 to 1 for v = 7, so class 0 covers 75 to 87 degrees.
  const float deg = kClassAngle[d] + offset * kClassSpread[d];
  const float rad = deg * kPi / 180.f;
  return {-std::cos(rad), std::sin(rad)};
}

std::vector<std::shared_ptr<const eng::AnimationClip>> makeClips(
    eng::Vec3 rest, const std::function<int(int, int)>& winFace,
    const std::function<std::string(int, int)>& name) {
  std::vector<std::shared_ptr<const eng::AnimationClip>> clips;

  auto waiting = std::make_shared<eng::AnimationClip>();
  waiting->name = "ntrack_000";
  waiting->length = 0;
  waiting->position.keys = {{0, rest}};
  waiting->euler.keys = {{0, waitingEuler()}};
  clips.push_back(waiting);

  for (int d = 0; d < kClasses; ++d)
    for (int v = 0; v < kVariants; ++v) {
      auto clip = std::make_shared<eng::AnimationClip>();
      clip->name = name(d, v);
      const float length = 1.5f + 0.08f * static_cast<float>(v % 4);
      clip->length = length;

      const eng::Vec2 dir = throwDirection(d, v);
      const float reach = 2.6f + 0.3f * static_cast<float>((v + d) % 3);
      // Bounces: the share of the throw each arc takes and its height towards the camera.
      const float lift = 0.85f + 0.05f * static_cast<float>((v + 2 * d) % 4);
      // The shares add up to 0.86, the same part of the length as moving below, so the last bounce
      // lands as travel and spin stop.
      const float arcShare[4] = {0.40f, 0.24f, 0.14f, 0.08f};
      const float arcHeight[4] = {3.2f * lift, 1.3f * lift, 0.5f * lift, 0.15f * lift};
      // The die settles over the last part of the throw.
      const float moving = 0.86f * length;

      const eng::Vec3 startEuler = waitingEuler();
      eng::Vec3 endEuler = restEuler(winFace(d, v), v + d);
      // Whole turns on the way, different per throw.
      const float sx = ((v + d) % 2 == 0) ? 1.f : -1.f;
      const float sy = ((v / 2 + d) % 2 == 0) ? 1.f : -1.f;
      // Whole turns add tumbling without changing the final orientation, so the winning face still
      // ends towards the camera.
      endEuler.x += 360.f * sx * static_cast<float>(1 + v % 2);
      endEuler.y += 360.f * sy * static_cast<float>(1 + (v / 2) % 2);
      if (v % 3 == 0) endEuler.z += 360.f;

      const int steps = std::max(2, static_cast<int>(std::ceil(length * kKeysPerSecond)));
      for (int i = 0; i <= steps; ++i) {
        const float t = length * static_cast<float>(i) / static_cast<float>(steps);
        const float u = std::min(1.f, t / moving);
        // Travel and spin slow down as the die loses its speed.
        const float travel = 1.f - std::pow(1.f - u, 2.2f);
        const float spin = 1.f - (1.f - u) * (1.f - u);
        float height = 0;
        float arcStart = 0;
        for (int a = 0; a < 4; ++a) {
          const float arcEnd = arcStart + arcShare[a] * length;
          if (t >= arcStart && t < arcEnd) {
            const float x = (t - arcStart) / (arcEnd - arcStart);
            // A parabola that is 0 at both ends of the arc and reaches arcHeight[a] at its middle.
            height = arcHeight[a] * 4.f * x * (1.f - x);
          }
          arcStart = arcEnd;
        }
        const eng::Vec3 pos{rest.x + dir.x * reach * travel, rest.y + dir.y * reach * travel,
                            rest.z - height};
        clip->position.keys.push_back({t, pos});
        clip->euler.keys.push_back({t, startEuler + (endEuler - startEuler) * spin});
      }
      // Exact resting pose at the end.
      clip->position.keys.back().value =
          eng::Vec3{rest.x + dir.x * reach, rest.y + dir.y * reach, rest.z};
      clip->euler.keys.back().value = endEuler;

      float arcEnd = 0;
      for (float share : arcShare) {
        // For a 1.5 s throw the bounces fall at 0.6, 0.96, 1.17 and 1.29 s, and endAnimation
        // follows at 1.5 s.
        arcEnd += share * length;
        clip->events.push_back({arcEnd, "soundKubic"});
      }
      clip->events.push_back({length, "endAnimation"});
      clips.push_back(clip);
    }
  return clips;
}

}  // namespace kubic_tracks
