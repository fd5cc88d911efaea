// Turns SDL events into the engine's input snapshot: the left mouse button or the first finger
// is the primary pointer (the mouse also drives touch 0, as the headless backend does), more
// fingers are more touches, the right button pans, the wheel zooms, and a few keys, typed text
// and pasted text are passed on. Positions are drawable pixels, origin bottom-left, y up.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/core/input.h"

namespace eng::sdl {

class InputMapper {
 public:
  // Window size in SDL window units and its drawable size in pixels (they differ on
  // high-density screens).
  void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void handle(const SDL_Event& e, Input& in);
  // Forgets held buttons and fingers (the window lost focus): ends their touches.
  void releaseAll(Input& in);

 private:
  struct Finger {
    SDL_FingerID sdl;
    int id;
  };
  Vec2 fromWindow(float x, float y) const;
  Vec2 fromNormalized(float x, float y) const;
  int freeId(const Input& in) const;
  Touch* touchWithId(Input& in, int id);
  void endTouch(Input& in, int id, Vec2 at);

  float windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
  std::vector<Finger> fingers_;
  bool mouseHeld_ = false;
  int mouseTouch_ = -1;       // touch id driven by the left mouse button
  SDL_FingerID primary_ = 0;  // finger acting as the primary pointer
  bool hasPrimaryFinger_ = false;
};

}  // namespace eng::sdl
