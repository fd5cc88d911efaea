// The SDL2 window backend: a resizable window, real-time frames paced to the target frame
// rate, mouse, touch and keyboard mapped to the input snapshot, drawing with SDL_Renderer.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng::sdl {

// Where the window is: its size and position while not full screen, and whether it is.
struct WindowGeometry {
  int width = 1280, height = 720;
  int x = 0, y = 0;
  bool fullscreen = false;
};

// The window size asked for, cut to the largest display's size (each of `displays` is a width
// and height); as asked when no display is known.
std::pair<int, int> fitToDisplays(int width, int height,
                                  const std::vector<std::pair<int, int>>& displays);

// What a window did, for benchmarks: frames the engine ran, frames drawn and presented, and
// frames stepped over while the window slept.
struct WindowStats {
  std::uint64_t ran = 0, presented = 0, steppedOver = 0;
  double firstPresent = 0;  // seconds from the start of runWindow to the first frame shown
};

struct WindowOptions {
  int width = 1280, height = 720;
  // Top-left corner on the desktop; centred when not given or when it would lie off every
  // display.
  bool havePosition = false;
  int x = 0, y = 0;
  std::string title = "Velmora";
  // A PNG the window shows as its icon (title bar, task switcher); empty: the shipped one,
  // icons/128x128/velmora.png of the assets.
  std::filesystem::path icon;
  bool fullscreen = false;
  // Quits after this many seconds of real time (0 = run until closed); for trying things out.
  double quitAfterSeconds = 0;
  // Prefer SDL's software renderer even when a hardware one exists.
  bool softwareRenderer = false;
  // Told where the window was when it closes (the windowed size and position, kept while it
  // was full screen).
  std::function<void(const WindowGeometry&)> onClose;
  // Kept up to date while the window runs, when given.
  WindowStats* stats = nullptr;
};

// True when SDL can open a real display (the default video driver initialises and is not
// "dummy" or "offscreen").
bool displayAvailable();

// Opens the window and runs frames until the window is closed or the platform asks to quit.
// Returns 0 on a clean end, 1 when the window could not be made (the reason is logged).
int runWindow(const WindowOptions& options);
// True while runWindow runs: what is only for a person at a window (spoken lines, banners) asks
// it, so that headless runs stay as they are.
bool windowRunning();

}  // namespace eng::sdl
