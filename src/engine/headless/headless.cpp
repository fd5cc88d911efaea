#include "engine/headless/headless.h"

#include <algorithm>

namespace eng {

void Headless::step(int frames) {
  for (int i = 0; i < frames; ++i) Engine::get().frame(frameSeconds_);
}

void Headless::runFor(float seconds) {
  const double end = Engine::get().time.unscaledTime + seconds - 1e-6;
  while (Engine::get().time.unscaledTime < end) step();
}

bool Headless::runUntil(const std::function<bool()>& pred, float limitSeconds) {
  const double end = Engine::get().time.unscaledTime + limitSeconds;
  while (!pred()) {
    if (Engine::get().time.unscaledTime >= end) return false;
    step();
  }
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
