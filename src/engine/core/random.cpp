/*
 * Turns a seed into a repeatable stream of 64-bit numbers and shapes them into whole numbers and
 * floats. setSeed() fills the state, and the other draws all go through next(), so the order of
 * calls decides what each one gets.
 */
#include "engine/core/random.h"

namespace eng {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  // The four words come out different from each other, so the state is not all zero, from which
  // next() would yield only zeros.
  for (auto& s : s_) s = splitmix(x);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-high with rejection keeps the draw unbiased.
  std::uint64_t x = next();
  unsigned __int128 m = static_cast<unsigned __int128>(x) * span;
  std::uint64_t low = static_cast<std::uint64_t>(m);
  if (low < span) {
    // This is 2^64 mod span: for a span of 6 it is 4, and products whose low half is below 4 are
    // drawn again. It is less than span, so the test above can skip the division.
    const std::uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      x = next();
      m = static_cast<unsigned __int128>(x) * span;
      low = static_cast<std::uint64_t>(m);
    }
  }
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 64));
}

float Random::value() {
  // 24 bits fit a float exactly, so the largest result is 1 - 2^-24.
  return static_cast<float>(static_cast<double>(next() >> 40) / static_cast<double>(1ULL << 24));
}

float Random::range(float min, float max) {
  return min + (max - min) * value();
}

}  // namespace eng
