/*
 * Tracks whether the X11 window behind an SDL window still exists. The constructor records the
 * display and window id and installs an error handler; that handler and DestroyNotify events both
 * set one flag, which windowGone() and realSize() read. The flag and watched id are file-wide, so
 * a later watch on X11 takes them over from an earlier one.
 */
#include "engine/sdl/x11_watch.h"

#include <SDL_syswm.h>

#include <atomic>
#include <string>

#include "engine/core/log.h"

namespace eng::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

std::atomic<unsigned long> watched{0};
std::atomic<bool> gone{false};
std::atomic<int> reported{0};

// Xlib's default handler prints the error and exits. An error about a window the display
// server took away is expected; any other is logged, and the game goes on.
int onXError(Display* display, XErrorEvent* e) {
  const unsigned long id = watched.load();
  if (id != 0 && e->resourceid == id &&
      (e->error_code == BadWindow || e->error_code == BadDrawable))
    gone.store(true);
  // Counts 0 to 4 are logged; a new watch does not reset the count.
  if (!gone.load() && reported.fetch_add(1) < 5) {
    char text[256] = {};
    XGetErrorText(display, e->error_code, text, sizeof text - 1);
    log(std::string("X error: ") + text + " (request " + std::to_string(e->request_code) + ")");
  }
  return 0;
}

}  // namespace
#endif

X11Watch::X11Watch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  // Returning here leaves display_ null, which makes the other methods do nothing.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  watched.store(window_);
  gone.store(false);
  XSetErrorHandler(onXError);
  // Raw X events carry the window's destruction.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
  (void)window;
#endif
}

bool X11Watch::windowGone(const SDL_Event& e) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_ && e.type == SDL_SYSWMEVENT && e.syswm.msg &&
      e.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == window_) gone.store(true);
  }
  return windowGone();
#else
  (void)e;
  return false;
#endif
}

bool X11Watch::windowGone() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  return display_ && gone.load();
#else
  return false;
#endif
}

std::optional<X11Watch::Size> X11Watch::realSize() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Querying a destroyed window would only raise another BadWindow error.
  if (!display_ || gone.load()) return std::nullopt;
  XWindowAttributes a;
  if (!XGetWindowAttributes(static_cast<Display*>(display_), window_, &a)) return std::nullopt;
  return Size{a.width, a.height};
#else
  return std::nullopt;
#endif
}

void X11Watch::settle() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  // False keeps queued events instead of discarding them.
  if (display_) XSync(static_cast<Display*>(display_), False);
#endif
}

}  // namespace eng::sdl
