// The SDL2 window backend: a resizable window, real-time frames paced to the target frame
// rate, mouse, touch and keyboard mapped to the input snapshot, drawing with SDL_Renderer.
#pragma once

#include <string>

namespace eng::sdl {

struct WindowOptions {
  int width = 1280, height = 720;
  std::string title = "Velmora";
  bool fullscreen = false;
  // Quits after this many seconds of real time (0 = run until closed); for trying things out.
  double quitAfterSeconds = 0;
  // Prefer SDL's software renderer even when a hardware one exists.
  bool softwareRenderer = false;
};

// True when SDL can open a real display (the default video driver initialises and is not
// "dummy" or "offscreen").
bool displayAvailable();

// Opens the window and runs frames until the window is closed or the platform asks to quit.
// Returns 0 on a clean end, 1 when the window could not be made (the reason is logged).
int runWindow(const WindowOptions& options);

}  // namespace eng::sdl
