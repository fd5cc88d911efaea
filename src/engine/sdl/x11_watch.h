// The X11 side of the game window, where SDL leaves gaps: the display server destroying the
// window (SDL reports nothing, and the default X error handler would end the process), and
// the window's real size (without a window manager a full-screen request changes SDL's idea
// of the size, not the window). Does nothing under other video drivers.
#pragma once

#include <SDL.h>

#include <optional>

namespace eng::sdl {

class X11Watch {
 public:
  explicit X11Watch(SDL_Window* window);
  // True when `e` says the display server destroyed the window, or an X error named it.
  bool windowGone(const SDL_Event& e) const;
  bool windowGone() const;
  // The size the window has on the display server; nothing off X11.
  struct Size {
    int w = 0, h = 0;
  };
  std::optional<Size> realSize() const;
  // Waits until the display server has answered every request so far, so that its errors
  // reach this watch's handler: call it after destroying the window and before the video
  // system quits (SDL then puts back Xlib's handler, which exits on an error).
  void settle() const;

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace eng::sdl
