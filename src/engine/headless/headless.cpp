/*
 * Drives the engine on a simulated clock and writes input straight into the engine's Input. step()
 * counts frames, while runFor() and runUntil() go by unscaled time through advance(); each of them
 * first lets the engine step over quiet frames. tap() and swipe() are built from press, move and
 * release with a step after each, so every phase gets its own frame.
 */
#include "engine/headless/headless.h"

#include <algorithm>
#include <cstdint>

namespace eng {

void Headless::step(int frames) {
  Engine& e = Engine::get();
  std::uint64_t left = frames > 0 ? std::uint64_t(frames) : 0;
  while (left > 0) {
    // 1e300 is an end time the clock does not reach, so only `left` bounds the skip.
    if (skipQuiet_) left -= e.skipQuietFrames(frameSeconds_, left, 1e300);
    if (left == 0) break;
    e.frame(frameSeconds_);
    --left;
  }
}

bool Headless::advance(double end) {
  Engine& e = Engine::get();
  if (skipQuiet_) e.skipQuietFrames(frameSeconds_, UINT64_MAX, end);
  if (e.time.unscaledTime >= end) return false;
  e.frame(frameSeconds_);
  return true;
}

void Headless::runFor(float seconds) {
  // The small slack keeps rounding in the summed clock from adding one more frame.
  const double end = Engine::get().time.unscaledTime + seconds - 1e-6;
  while (advance(end)) {
  }
}

bool Headless::runUntil(const std::function<bool()>& pred, float limitSeconds) {
  const double end = Engine::get().time.unscaledTime + limitSeconds;
  // Asked before the first frame too: a predicate that already holds runs none.
  while (!pred())
    if (!advance(end)) return false;
  return true;
}

void Headless::press(Vec2 at) {
  Input& in = Engine::get().input;
  in.primaryDown = true;
  in.primaryHeld = true;
  in.pointer = at;
  in.touches.clear();
  in.touches.push_back({0, at, {}, TouchPhase::Began});
}

void Headless::moveTo(Vec2 at) {
  Input& in = Engine::get().input;
  Vec2 delta = at - in.pointer;
  in.pointer = at;
  for (Touch& t : in.touches)
    if (t.fingerId == 0) {
      t.deltaPosition = delta;
      t.position = at;
      t.phase = TouchPhase::Moved;
    }
}

void Headless::release(Vec2 at) {
  Input& in = Engine::get().input;
  Vec2 delta = at - in.pointer;
  in.primaryUp = true;
  in.primaryHeld = false;
  in.pointer = at;
  for (Touch& t : in.touches)
    if (t.fingerId == 0) {
      t.deltaPosition = delta;
      t.position = at;
      t.phase = TouchPhase::Ended;
    }
}

void Headless::tap(Vec2 at) {
  press(at);
  step();
  release(at);
  step();
}

void Headless::swipe(Vec2 from, Vec2 to, float seconds) {
  press(from);
  step();
  // At least one move, with fractions dropped: 0.5 seconds at 0.2 per frame gives 2 moves, to the
  // middle and to the end.
  int frames = std::max(1, static_cast<int>(seconds / frameSeconds_));
  for (int i = 1; i <= frames; ++i) {
    moveTo(from + (to - from) * (float(i) / float(frames)));
    step();
  }
  release(to);
  step();
}

void Headless::key(Key k) {
  Engine::get().input.keysDown.push_back(k);
}
void Headless::type(const std::string& utf8) {
  Engine::get().input.text += utf8;
}
void Headless::wheel(float steps) {
  Engine::get().input.wheel += steps;
}

}  // namespace eng
