// Frame clock. Scaled time drives delayed calls, waits and tweens alike.
#pragma once

#include <cstdint>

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

}  // namespace eng
