// The headless backend: a simulated clock stepping fixed frames as fast as the CPU allows,
// with input injected by tests and tools. Nothing waits on real time. Runs of frames in which
// nothing can happen (Engine::quiet) are stepped over: only the clock moves, through the same
// values frame by frame, up to the frame in which a delayed call or a wait falls due, so
// every frame in which something happens happens as it would have. A predicate of runUntil
// is looked at after every frame that ran.
#pragma once

#include <functional>

#include "engine/core/engine.h"

namespace eng {

class Headless {
 public:
  explicit Headless(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
  float frameSeconds() const { return frameSeconds_; }
  void setFrameSeconds(float s) { frameSeconds_ = s; }
  // Stepping over quiet frames (on by default); off runs every frame.
  void setSkipQuietFrames(bool on) { skipQuiet_ = on; }

  void step(int frames = 1);
  // Runs for the given simulated (unscaled) seconds.
  void runFor(float seconds);
  // Steps until pred() holds or the simulated limit passes; true when it held.
  bool runUntil(const std::function<bool()>& pred, float limitSeconds);

  // Input injection; screen pixels, origin bottom-left. Each call takes effect on the next
  // step. press/move/release drive the primary pointer and the first touch together.
  void press(Vec2 at);
  void moveTo(Vec2 at);
  void release(Vec2 at);
  // Press, stay one frame, release.
  void tap(Vec2 at);
  // Press at `from`, move in equal steps over `seconds`, release at `to`.
  void swipe(Vec2 from, Vec2 to, float seconds);
  void key(Key k);
  void type(const std::string& utf8);
  void wheel(float steps);

 private:
  // Steps over quiet frames before `end`, then runs one frame if the clock is still before it.
  bool advance(double end);
  float frameSeconds_;
  bool skipQuiet_ = true;
};

}  // namespace eng
