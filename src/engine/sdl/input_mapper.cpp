/*
 * Adds each SDL event to an input snapshot that the caller owns. Mouse and finger positions are
 * first converted to drawable pixels with the sizes last given to setSizes, so those must be
 * current before events are handled. The mapper remembers which buttons and fingers are down
 * between events, while the snapshot collects the results: flags are set, and deltas, wheel steps,
 * keys and text accumulate. Mouse and fingers share one primary pointer, and whichever takes it
 * first keeps it until released. Touches are marked as ended or cancelled here, not removed from
 * the list.
 */
#include "engine/sdl/input_mapper.h"

#include <algorithm>

namespace eng::sdl {

// Sizes below 1 become 1, so the divisions by the window size stay defined even for an empty
// window.
void InputMapper::setSizes(int ww, int wh, int dw, int dh) {
  windowW_ = float(std::max(1, ww));
  windowH_ = float(std::max(1, wh));
  drawW_ = float(std::max(1, dw));
  drawH_ = float(std::max(1, dh));
}

// Scales to pixels and flips y. With an 800 x 600 window and a 1600 x 1200 drawable, (100, 50)
// becomes (200, 1100).
Vec2 InputMapper::fromWindow(float x, float y) const {
  const float sx = drawW_ / windowW_, sy = drawH_ / windowH_;
  return {x * sx, drawH_ - y * sy};
}

Vec2 InputMapper::fromNormalized(float x, float y) const {
  return {x * drawW_, drawH_ - y * drawH_};
}

// Returns the lowest id not in use. Touches that have ended but are still in the snapshot count as
// used, so a quick second tap cannot share an id with the first.
int InputMapper::freeId(const Input& in) const {
  for (int id = 0;; ++id) {
    bool used = id == mouseTouch_;
    for (const Touch& t : in.touches) used = used || t.fingerId == id;
    for (const Finger& f : fingers_) used = used || f.id == id;
    if (!used) return id;
  }
}

// Finds only live touches. The pointer goes into in.touches, so it must not be kept across a
// push_back.
Touch* InputMapper::touchWithId(Input& in, int id) {
  for (Touch& t : in.touches)
    if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  return nullptr;
}

// Adds the last stretch of movement before ending the touch; does nothing if the touch is already
// over or absent.
void InputMapper::endTouch(Input& in, int id, Vec2 at) {
  if (Touch* t = touchWithId(in, id)) {
    t->deltaPosition = t->deltaPosition + (at - t->position);
    t->position = at;
    t->phase = TouchPhase::Ended;
  }
}

namespace {
void moved(Touch& t, Vec2 at) {
  // Deltas add up over several events: moves from x 10 to 14 to 19 add 4 and 5, giving 9.
  t.deltaPosition = t.deltaPosition + (at - t.position);
  t.position = at;
  // A touch that began this frame stays "began" until the game has seen it.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}
}  // namespace

void InputMapper::handle(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers are handled as fingers
      const Vec2 at = fromWindow(float(e.motion.x), float(e.motion.y));
      if (!hasPrimaryFinger_) in.pointer = at;
      if (mouseTouch_ >= 0)
        if (Touch* t = touchWithId(in, mouseTouch_)) moved(*t, at);
      // Relative motion is scaled like a position, but y is only negated, since a difference has
      // no origin to flip about.
      if (in.secondaryHeld)
        in.secondaryDelta = in.secondaryDelta + Vec2{float(e.motion.xrel) * drawW_ / windowW_,
                                                     -float(e.motion.yrel) * drawH_ / windowH_};
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 at = fromWindow(float(e.button.x), float(e.button.y));
      // A press refused because a finger is primary leaves mouseHeld_ false, so its release is
      // ignored too.
      if (e.button.button == SDL_BUTTON_LEFT && !mouseHeld_ && !hasPrimaryFinger_) {
        mouseHeld_ = true;
        // A click that starts and ends before the snapshot is read leaves both primaryDown and
        // primaryUp set, with primaryHeld false.
        in.primaryDown = in.primaryHeld = true;
        in.pointer = at;
        mouseTouch_ = freeId(in);
        in.touches.push_back({mouseTouch_, at, {}, TouchPhase::Began});
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        in.secondaryHeld = true;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 at = fromWindow(float(e.button.x), float(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
        mouseHeld_ = false;
        in.primaryUp = true;
        in.primaryHeld = false;
        in.pointer = at;
        endTouch(in, mouseTouch_, at);
        mouseTouch_ = -1;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        in.secondaryHeld = false;
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float steps = e.wheel.preciseY;
      // SDL negates the wheel values in flipped mode; this undoes it, so -1 flipped counts as +1.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      in.wheel += steps;
      break;
    }
    case SDL_FINGERDOWN: {
      const Vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
      const int id = freeId(in);
      fingers_.push_back({e.tfinger.fingerId, id});
      in.touches.push_back({id, at, {}, TouchPhase::Began});
      // When the primary finger lifts, fingers still down do not inherit the role; the next new
      // press can take it.
      if (!hasPrimaryFinger_ && !mouseHeld_) {
        hasPrimaryFinger_ = true;
        primary_ = e.tfinger.fingerId;
        in.primaryDown = in.primaryHeld = true;
        in.pointer = at;
      }
      break;
    }
    case SDL_FINGERMOTION: {
      auto f = std::find_if(fingers_.begin(), fingers_.end(),
                            [&](const Finger& x) { return x.sdl == e.tfinger.fingerId; });
      // Fingers forgotten by releaseAll are unknown here, so their later motion and release events
      // are dropped.
      if (f == fingers_.end()) break;
      const Vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
      if (Touch* t = touchWithId(in, f->id)) moved(*t, at);
      if (hasPrimaryFinger_ && primary_ == e.tfinger.fingerId) in.pointer = at;
      break;
    }
    case SDL_FINGERUP: {
      auto f = std::find_if(fingers_.begin(), fingers_.end(),
                            [&](const Finger& x) { return x.sdl == e.tfinger.fingerId; });
      if (f == fingers_.end()) break;
      const Vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
      endTouch(in, f->id, at);
      if (hasPrimaryFinger_ && primary_ == e.tfinger.fingerId) {
        hasPrimaryFinger_ = false;
        in.primaryUp = true;
        in.primaryHeld = false;
        in.pointer = at;
      }
      // Erasing invalidates f, so it comes after the last use of f->id.
      fingers_.erase(f);
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
      const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      if ((ctrl && k == SDLK_v) || (shift && k == SDLK_INSERT)) {
        if (SDL_HasClipboardText()) {
          char* clip = SDL_GetClipboardText();
          if (clip) in.pasted += clip;
          // SDL hands over ownership of the clipboard string, and SDL_free accepts null.
          SDL_free(clip);
        }
        break;
      }
      const bool repeat = e.key.repeat != 0;
      // Auto-repeated presses pass only for keys that allow it: holding Backspace keeps queuing
      // it, holding Escape queues it once.
      auto push = [&](Key key, bool repeats) {
        if (!repeat || repeats) in.keysDown.push_back(key);
      };
      switch (k) {
        case SDLK_ESCAPE:
          push(Key::Escape, false);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          push(Key::Enter, false);
          break;
        case SDLK_BACKSPACE:
          push(Key::Backspace, true);
          break;
        case SDLK_DELETE:
          push(Key::Delete, true);
          break;
        case SDLK_LEFT:
          push(Key::Left, true);
          break;
        case SDLK_RIGHT:
          push(Key::Right, true);
          break;
        case SDLK_UP:
          push(Key::Up, true);
          break;
        case SDLK_DOWN:
          push(Key::Down, true);
          break;
        case SDLK_HOME:
          push(Key::Home, false);
          break;
        case SDLK_END:
          push(Key::End, false);
          break;
        case SDLK_TAB:
          push(shift ? Key::BackTab : Key::Tab, true);
          break;
        case SDLK_SPACE:
          push(Key::Space, false);
          break;
        case SDLK_t:
          push(Key::T, false);
          break;
        case SDLK_p:
          push(Key::P, false);
          break;
        case SDLK_r:
          push(Key::R, false);
          break;
        case SDLK_s:
          push(Key::S, false);
          break;
        case SDLK_F11:
          push(Key::F11, false);
          break;
        default:
          // Relies on consecutive values in both enums: SDLK_4 is 3 past SDLK_1 and gives Digit1 +
          // 3. Zero is not mapped.
          if (k >= SDLK_1 && k <= SDLK_9)
            push(Key(int(Key::Digit1) + int(k - SDLK_1)), false);
          else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
            push(Key(int(Key::Digit1) + int(k - SDLK_KP_1)), false);
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      in.text += e.text.text;
      break;
    default:
      break;
  }
}

// Touches that already ended keep that phase, so a finished tap is not turned into a cancelled
// one. A held primary pointer still reports primaryUp, so a press does not stay open.
void InputMapper::releaseAll(Input& in) {
  for (Touch& t : in.touches)
    if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
  if (in.primaryHeld) {
    in.primaryHeld = false;
    in.primaryUp = true;
  }
  in.secondaryHeld = false;
  fingers_.clear();
  mouseHeld_ = false;
  mouseTouch_ = -1;
  hasPrimaryFinger_ = false;
}

}  // namespace eng::sdl
