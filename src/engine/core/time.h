// Frame clock. Scaled time drives delayed calls, waits and tweens alike.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace eng {

struct Time {
  double time = 0;              // scaled seconds since the run began
  float deltaTime = 0;          // scaled duration of this frame
  double unscaledTime = 0;      // real (or simulated) seconds
  float unscaledDeltaTime = 0;  // real (or simulated) duration of this frame
  float timeScale = 1;          // global time scale
  std::uint64_t frameCount = 0;
  int targetFrameRate = 60;  // frames per second the window backend paces to
};

// How many times `step` can surely be added to `value`, one rounded add after another, with
// every sum still below `limit` (at most `most`): a margin covers the rounding of each add, so
// the sums of these frames need not be looked at one by one. 0 when unsure.
template <class F>
std::uint64_t framesSurelyBelow(F value, F step, double limit, std::uint64_t most) {
  if (!(step > 0) || !(double(value) < limit) || most == 0) return 0;
  const double frames = (limit - double(value)) / double(step);
  // Each add is off by at most half a unit in the last place of its sum; over the frames
  // counted, in steps, with room to spare.
  const double counted = std::min(frames, double(most));
  const double largest =
      std::max(std::abs(double(value)), std::abs(double(value) + counted * double(step)));
  const double unit = std::is_same_v<F, float> ? 0x1p-21 : 0x1p-50;
  const double safe = frames - 2 - counted * (largest / double(step)) * unit;
  if (!(safe > 0)) return 0;
  return safe >= double(most) ? most : std::uint64_t(safe);
}

// `value` after `step` is added to it `n` times, one rounded add after another: the same sum,
// bit for bit, as the loop, without making every add. While the sums stay below the next power
// of two and no add falls exactly half-way between two neighbours, every rounded add adds the
// same whole number of units in the last place, so a run of them is one add to the bits; only
// the adds that reach the next power of two (or that could round either way) are made one by
// one. For round-to-nearest, the only rounding the engine uses.
template <class F>
F addedUp(F value, F step, std::uint64_t n) {
  static_assert(std::is_floating_point_v<F> && std::numeric_limits<F>::is_iec559 &&
                (sizeof(F) == 4 || sizeof(F) == 8));
  using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
  constexpr int fraction = std::numeric_limits<F>::digits - 1;
  constexpr Bits implicit = Bits(1) << fraction;
  constexpr Bits fractionBits = implicit - 1;
  if (n == 0) return value;
  // Once infinite or not a number it stays so; a step of 0 changes at most the sign of a zero.
  if (!std::isfinite(value) || !std::isfinite(step) || step == 0) return value + step;
  // Few adds are made as they are, which costs less than working out their sum.
  constexpr std::uint64_t kFew = 16;
  while (n >= kFew) {
    const auto one = [&] {
      value = value + step;
      --n;
    };
    // Negative steps, sums below one step (zero, negative, tiny) and subnormal sums: one add.
    const Bits v = std::bit_cast<Bits>(value);
    if (!(step > 0) || !(value >= step) || (v >> fraction) == 0) {
      one();
      continue;
    }
    // The step in units of the sum's last place: whole units and the part that rounds.
    const Bits s = std::bit_cast<Bits>(step);
    const int sumExponent = int(v >> fraction);
    const int stepExponent = int(s >> fraction);
    const Bits stepDigits = (s & fractionBits) | (stepExponent != 0 ? implicit : 0);
    const int shift = sumExponent - std::max(stepExponent, 1);
    Bits add = 0;
    if (shift == 0) {
      add = stepDigits;
    } else if (shift <= fraction + 1) {
      const Bits rest = stepDigits & ((Bits(1) << shift) - 1);
      const Bits half = Bits(1) << (shift - 1);
      if (rest == half) {  // half-way: the rounding depends on the sum's last digit
        one();
        continue;
      }
      add = (stepDigits >> shift) + (rest > half ? 1 : 0);
    }
    if (add == 0) return value;  // less than half a unit: no add changes it
    // Units up to the next power of two: adds whose exact sums stay below it round alike.
    const Bits room = (implicit << 1) - ((v & fractionBits) | implicit);
    if (room < add + 1) {
      one();
      continue;
    }
    const Bits adds = Bits(std::min<std::uint64_t>(n, (room - add - 1) / add + 1));
    value = std::bit_cast<F>(Bits(v + adds * add));
    n -= adds;
  }
  for (; n > 0; --n) value = value + step;
  return value;
}

}  // namespace eng
