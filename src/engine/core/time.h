// Frame clock. Scaled time drives delayed calls, waits and tweens alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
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

}  // namespace eng
