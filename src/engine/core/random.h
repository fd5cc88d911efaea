// The one seeded random service. Its algorithm is fixed (xoshiro256**), so a seed replays a
// game on every platform and standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  std::uint64_t next();
  // Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  float range(float min, float max);
  // Float in [0, 1].
  float value();

 private:
  std::uint64_t s_[4];
  std::uint64_t seed_ = 1;
};

}  // namespace eng
