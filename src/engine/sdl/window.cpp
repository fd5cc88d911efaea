#include "engine/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/frame_recorder.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/world.h"
#include "engine/sdl/frame_clock.h"
#include "engine/sdl/input_mapper.h"
#include "engine/sdl/x11_watch.h"

namespace eng::sdl {

namespace {
// Longest frame the game is told about: after a stall (a dragged window, a breakpoint) the game
// continues instead of jumping ahead. Frame steps are whole periods (frame_clock.h).
constexpr double kMaxDelta = 0.1;
// One frame of real time `dt`: at the engine's playback speed, or, while it catches up, as many
// frames of 1/60 s as fit into a frame's time.
template <class Clock>
void runFrames(Engine& engine, double dt, Clock seconds) {
  if (engine.catchingUp && engine.catchingUp()) {
    const double until = seconds() + 1.0 / 30;
    do engine.frame(1.0f / 60);
    while (engine.catchingUp && engine.catchingUp() && !engine.platform.quitRequested &&
           seconds() < until);
    return;
  }
  const double speed = std::clamp(double(engine.playbackSpeed), 0.0, 16.0);
  const int frames = speed > 1 ? int(std::ceil(speed)) : 1;
  for (int i = 0; i < frames && !engine.platform.quitRequested; ++i)
    engine.frame(float(dt * speed / frames));
}

// Pacing used when the game sets no frame rate.
constexpr int kDefaultRate = 60;

bool realDriver(const char* name) {
  return name && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "offscreen") != 0;
}

void updateScreen(SDL_Window* window, SDL_Renderer* renderer, InputMapper& mapper) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) {
    dw = ww;
    dh = wh;
  }
  Platform& p = platform();
  p.screenWidth = dw;
  p.screenHeight = dh;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  p.refreshRate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0
                      ? std::max(0, mode.refresh_rate)
                      : 0;
  mapper.setSizes(ww, wh, dw, dh);
}

}  // namespace

std::pair<int, int> fitToDisplays(int width, int height,
                                  const std::vector<std::pair<int, int>>& displays) {
  int w = 0, h = 0;
  for (const auto& [dw, dh] : displays) w = std::max(w, dw), h = std::max(h, dh);
  if (w <= 0 || h <= 0) return {std::max(1, width), std::max(1, height)};
  return {std::clamp(width, 1, w), std::clamp(height, 1, h)};
}

namespace {

// The sizes of this machine's displays.
std::vector<std::pair<int, int>> displaySizes() {
  std::vector<std::pair<int, int>> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) == 0) out.emplace_back(b.w, b.h);
  }
  return out;
}

// A window at (x, y) of size w x h shows at least a corner on some display.
bool onSomeDisplay(int x, int y, int w, int h) {
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    const SDL_Rect win{x, y, std::max(1, w), std::max(1, h)};
    SDL_Rect both;
    if (SDL_IntersectRect(&b, &win, &both) && both.w >= 64 && both.h >= 64) return true;
  }
  return false;
}
// True when the renderer draws with OpenGL on a rasteriser that runs on the CPU (Mesa's
// llvmpipe or softpipe, as on a machine or display server without a GPU).
bool glOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString || !SDL_GL_GetCurrentContext()) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, cpu)) return true;
  return false;
}

// False when the machine surely has no GPU: on Linux, no render node under /dev/dri. Asking
// OpenGL which rasteriser it has costs some 40 ms of start-up (a context on llvmpipe).
bool gpuMayExist() {
#if defined(__linux__)
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// The renderer of the window. SDL_RENDER_DRIVER, when set, names SDL's renderer and is taken
// as it is. Otherwise an accelerated renderer, unless it is OpenGL rasterised on the CPU: there
// SDL's software renderer into the window's own framebuffer costs far less (the game scene at
// 1280 x 720 redrawn every frame under Xvfb: 3.8 % of a core, against 45 % with OpenGL on
// llvmpipe and 51 % with OpenGL ES); the software renderer last of all.
SDL_Renderer* makeRenderer(SDL_Window* window, bool software) {
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (named && SDL_strcasecmp(named, "software") == 0) software = true;
  if (!software && named && *named) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0)) return r;
    log(std::string("SDL_RENDER_DRIVER=") + named + ": " + SDL_GetError() +
            "; another renderer is used",
        LogLevel::error);
  }
  if (!software && gpuMayExist()) {
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (r && !glOnCpu(r)) return r;
    if (r) SDL_DestroyRenderer(r);
  }
  // The window's own framebuffer (shared memory on X11), not an OpenGL texture standing in
  // for it, unless the user asked otherwise.
  if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// Longest a still window sleeps without looking at its scene: what reaches the game without
// an SDL event (a network message) is seen within this time.
constexpr double kLongestStillSleep = 0.1;
// Frames slept through that are caught up by running them, at most, when something fell due
// in them; the rest is forgotten, as after a stall.
constexpr int kMostCaughtUpFrames = 6;
}  // namespace

bool displayAvailable() {
#if defined(__linux__)
  // Without an X or Wayland display there is nothing to probe (and probing prints noise).
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if ((!driver || !*driver) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    return false;
#endif
  const bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool ok = realDriver(SDL_GetCurrentVideoDriver()) && SDL_GetNumVideoDisplays() > 0;
  if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

namespace {
bool windowRuns = false;
}  // namespace

bool windowRunning() {
  return windowRuns;
}

int runWindow(const WindowOptions& o) {
  const Uint64 opened = SDL_GetPerformanceCounter();
  auto since = [](Uint64 from) {
    return double(SDL_GetPerformanceCounter() - from) / double(SDL_GetPerformanceFrequency());
  };
  // Fingers arrive as finger events; the mouse copies SDL makes of them are ignored below.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log(std::string("Cannot start the video system: ") + SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A size kept from another machine (or written by hand) never exceeds the displays here.
  const auto [width, height] = fitToDisplays(o.width, o.height, displaySizes());
  const bool place = o.havePosition && onSomeDisplay(o.x, o.y, width, height);
  SDL_Window* window =
      SDL_CreateWindow(o.title.c_str(), place ? o.x : int(SDL_WINDOWPOS_CENTERED),
                       place ? o.y : int(SDL_WINDOWPOS_CENTERED), width, height, flags);
  if (!window) {
    log(std::string("Cannot open the window: ") + SDL_GetError(), LogLevel::error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  const std::filesystem::path iconFile =
      o.icon.empty() ? defaultAssetsDir() / "icons" / "128x128" / "velmora.png" : o.icon;
  if (SDL_Surface* icon = IMG_Load(iconFile.c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  } else {
    log("window icon not read: " + iconFile.string() + ": " + IMG_GetError(), LogLevel::error);
  }
  SDL_Renderer* sdlRenderer = makeRenderer(window, o.softwareRenderer);
  if (!sdlRenderer) {
    log(std::string("Cannot draw in the window: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_StartTextInput();
  int code = 0;
  windowRuns = true;
  const X11Watch x11(window);
  {
    SdlRenderer renderer(sdlRenderer);
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(sdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software) renderer.setPrescaleMinPixels(1);
    InputMapper mapper;
    Engine& engine = Engine::get();

    bool fullscreen = o.fullscreen;
    // Without a window manager a full-screen request leaves the window as it was: it is then
    // made a borderless window over the whole display, which the display server does itself.
    bool byHand = false;
    int checkFrames = fullscreen ? 60 : 0;
    auto fullScreenByHand = [&] {
      SDL_Rect b{0, 0, 0, 0};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &b) != 0) return;
      log("full screen: no window manager answered; the window covers the display instead");
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, b.x, b.y);
      SDL_SetWindowSize(window, b.w, b.h);
      byHand = true;
    };
    int windowedW = width, windowedH = height;
    int windowedX = 0, windowedY = 0;
    SDL_GetWindowPosition(window, &windowedX, &windowedY);
    if (fullscreen && place) windowedX = o.x, windowedY = o.y;
    // The windowed size and position, kept up to date while not full screen.
    auto noteWindowed = [&] {
      if (fullscreen) return;
      SDL_GetWindowSize(window, &windowedW, &windowedH);
      SDL_GetWindowPosition(window, &windowedX, &windowedY);
    };
    bool screenSaverOff = false;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 begin = SDL_GetPerformanceCounter();
    auto seconds = [&] { return double(SDL_GetPerformanceCounter() - begin) / double(freq); };
    FrameClock clock(0, kMaxDelta);
    auto period = [&] {
      return 1.0 / (engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : kDefaultRate);
    };
    updateScreen(window, sdlRenderer, mapper);
    // Each frame is drawn into a list first; it reaches the screen only when it differs from
    // the one shown last (or the screen lost its picture).
    FrameRecorder frameA(renderer), frameB(renderer);
    FrameRecorder* shown = &frameA;
    FrameRecorder* drawn = &frameB;
    bool haveShown = false, redraw = true;
    // The last frame changed nothing on the screen and the scene is quiet (Engine::quiet): the
    // window sleeps until an event or the frame in which something falls due.
    bool still = false;
    WindowStats unused;
    WindowStats& stats = o.stats ? *o.stats : unused;
    for (bool running = true; running;) {
      if (still) {
        // The frames slept through, stepped over as the headless clock steps over them.
        const double p = period();
        std::uint64_t owed = clock.periodsOwed(seconds(), p);
        for (int ran = 0; owed > 1 && ran < kMostCaughtUpFrames;) {
          std::uint64_t n = engine.skipQuietFrames(float(p), owed - 1, 1e300);
          if (n == 0) {  // something fell due in it
            engine.frame(float(p));
            n = 1;
            ++ran;
            ++stats.ran;
          } else {
            stats.steppedOver += n;
          }
          clock.skipped(n, p);
          owed -= n;
        }
      }
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        // Shown, exposed, resized, restored: the screen's picture may be gone.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET)
          redraw = true;
        if (running && x11.windowGone(e)) {
          log("the window was closed by the display server");
          running = false;
        }
        if (e.type == SDL_WINDOWEVENT) {
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            updateScreen(window, sdlRenderer, mapper);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mapper.releaseAll(engine.input);
          if (e.window.event == SDL_WINDOWEVENT_MOVED ||
              e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            noteWindowed();
        }
        if (e.type == SDL_RENDER_DEVICE_RESET) renderer.forgetUploads();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
          noteWindowed();
          fullscreen = !fullscreen;
          checkFrames = fullscreen ? 60 : 0;
          if (byHand) {
            SDL_SetWindowBordered(window, SDL_TRUE);
            byHand = false;
          } else {
            SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          }
          // Without a window manager the old size is not given back by itself.
          if (!fullscreen) {
            SDL_SetWindowSize(window, windowedW, windowedH);
            SDL_SetWindowPosition(window, windowedX, windowedY);
          }
          updateScreen(window, sdlRenderer, mapper);
        }
        mapper.handle(e, engine.input);
      }
      if (!running || x11.windowGone()) break;
      // For a second after going full screen, the window's real size must follow SDL's.
      if (checkFrames > 0 && --checkFrames < 30) {
        int sw = 0, sh = 0;
        SDL_GetWindowSize(window, &sw, &sh);
        const auto real = x11.realSize();
        if (!real || (real->w == sw && real->h == sh))
          checkFrames = 0;
        else if (checkFrames == 0)
          fullScreenByHand();
      }
      // Sizes can change without an event reaching us (leaving fullscreen without a window
      // manager): read them every frame, it costs nothing.
      updateScreen(window, sdlRenderer, mapper);
      if (engine.platform.keepScreenOn != screenSaverOff) {
        screenSaverOff = engine.platform.keepScreenOn;
        if (screenSaverOff)
          SDL_DisableScreenSaver();
        else
          SDL_EnableScreenSaver();
      }
      const double p = period();
      runFrames(engine, clock.step(seconds(), p), seconds);
      ++stats.ran;
      if (engine.platform.quitRequested) break;
      // A scene built in this frame is drawn once its components have set it up.
      bool changed = false;
      if (!engine.sceneUnstarted()) {
        drawn->restart();
        renderFrame(*drawn);
        changed = redraw || !haveShown || drawn->readsBack() || !drawn->sameAs(*shown) ||
                  renderer.frameWork().provisional;
        if (changed) {
          // The software renderer draws into the window's surface, made again after a resize.
          if (software) renderer.setScreenSurface(SDL_GetWindowSurface(window));
          drawn->playBack();
          SDL_RenderPresent(sdlRenderer);
          if (stats.presented++ == 0) stats.firstPresent = since(opened);
          std::swap(drawn, shown);
          haveShown = true;
          redraw = false;
        }
      }
      still = haveShown && !changed && engine.quiet();
      double now = seconds();
      if (o.quitAfterSeconds > 0 && now >= o.quitAfterSeconds) break;
      double due = clock.nextStart(now, p);
      if (still) {
        // Asleep until an event, or until the frame in which something falls due.
        due += double(engine.quietFramesAhead(float(p), std::uint64_t(kLongestStillSleep / p),
                                              1e300)) *
               p;
        if (o.quitAfterSeconds > 0) due = std::min(due, o.quitAfterSeconds);
        for (double ms = (due - now) * 1000; ms >= 1; ms = (due - seconds()) * 1000)
          if (SDL_WaitEventTimeout(nullptr, int(ms)) == 1) break;
        continue;
      }
      // Sleep until the next frame is due instead of spinning a core.
      while (due - now > 0.0005) {
        SDL_Delay(Uint32(std::max(1.0, (due - now) * 1000 - 0.5)));
        now = seconds();
      }
    }
    if (screenSaverOff) SDL_EnableScreenSaver();
    SDL_StopTextInput();
    noteWindowed();
    if (o.onClose)
      o.onClose(WindowGeometry{windowedW, windowedH, windowedX, windowedY, fullscreen});
  }
  windowRuns = false;
  SDL_DestroyRenderer(sdlRenderer);
  SDL_DestroyWindow(window);
  x11.settle();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return code;
}

}  // namespace eng::sdl
