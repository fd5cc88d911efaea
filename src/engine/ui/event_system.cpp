#include "engine/ui/event_system.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/walk.h"

namespace eng::ui {

namespace {

struct State {
  Interactive* hovered = nullptr;
  Interactive* pressed = nullptr;     // element the press went to
  Interactive* dragTarget = nullptr;  // element following the drag
  InputField* focused = nullptr;
  Vec2 pressPos{}, lastPos{};
  bool pressActive = false;
  bool clickCancelled = false;
  bool pressTaken = false;
  bool releasedLastFrame = false;
  bool overUI = false;
  // Pointer of the last frame that looked for the element under it.
  Vec2 lookedAt{};
  bool looked = false;
  GameObject* hit = nullptr;
  Interactive* handler = nullptr;
};

State& state() {
  static State s;
  return s;
}

// Alive while the engine holds the hook; an engine reset drops the hook and with it the token.
std::weak_ptr<int>& hookToken() {
  static std::weak_ptr<int> token;
  return token;
}

bool takesPresses(const RectTransform::Parts* parts) {
  if (!parts) return false;
  for (const Graphic* g : parts->graphics)
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

Interactive* handlerOf(GameObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<Interactive*>(c.get()); h && h->acceptsPointer()) return h;
  return nullptr;
}

ScrollRect* scrollAbove(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* s = o->getComponent<ScrollRect>(); s && s->acceptsPointer()) return s;
  return nullptr;
}

}  // namespace

GameObject* raycastUI(Vec2 p, Interactive** handler) {
  if (handler) *handler = nullptr;
  auto roots = Canvas::shownRoots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    GameObject* hit = nullptr;
    detail::walk((*it)->gameObject(), [&](const detail::Visit& v) {
      if (!v.rect.contains(p)) return;
      if (v.clip && !v.clip->contains(p)) return;
      if (takesPresses(v.parts)) hit = v.object;  // later in draw order is on top
    });
    if (hit) {
      if (handler) *handler = handlerOf(hit);
      return hit;
    }
  }
  return nullptr;
}

// Without a live hook (no canvas since the engine was reset) nothing is the interface's.
bool pointerOverUI() {
  return !hookToken().expired() && state().overUI;
}

bool pressTakenByUI() {
  return !hookToken().expired() && state().pressTaken;
}

void EventSystem::ensure() {
  if (!hookToken().expired()) return;
  auto token = std::make_shared<int>(0);
  hookToken() = token;
  state() = State{};
  KeyboardFocus::reset();
  Engine::get().addPreUpdateHook([token] { EventSystem::process(); }, [] { return idle(); });
}

bool EventSystem::idle() {
  // With no input, process() would only look again for the element under the pointer, end a
  // press, check the keyboard focus or feed the field being edited: none of them pending.
  const State& s = state();
  return s.looked && s.lookedAt == Engine::get().input.pointer && !s.releasedLastFrame &&
         !s.pressActive && s.hovered == s.handler && !s.focused && !KeyboardFocus::current();
}

Interactive* EventSystem::hovered() {
  return state().hovered;
}
Interactive* EventSystem::pressedElement() {
  return state().pressed;
}
InputField* EventSystem::focused() {
  return state().focused;
}

void EventSystem::setFocus(InputField* field) {
  State& s = state();
  if (s.focused == field) return;
  InputField* old = s.focused;
  s.focused = field;
  if (old) old->onEndEdit.invoke(old->text());
}

void EventSystem::forget(const Component* c) {
  State& s = state();
  if (s.hovered == c) s.hovered = nullptr;
  if (s.pressed == c) s.pressed = nullptr;
  if (s.dragTarget == c) s.dragTarget = nullptr;
  if (s.focused == c) s.focused = nullptr;
  KeyboardFocus::forget(c);
  // An element went away: look again next frame instead of trusting the last look.
  if (s.handler == c) s.handler = nullptr;
  s.hit = nullptr;
  s.looked = false;
}

void EventSystem::process() {
  State& s = state();
  const Input& in = Engine::get().input;
  const Vec2 p = in.pointer;
  if (s.releasedLastFrame) {
    s.pressTaken = false;
    s.releasedLastFrame = false;
  }

  // Looking for the element under the pointer walks every shown canvas, so it happens only
  // when the pointer does something; a frame without input costs next to nothing.
  const bool active = in.primaryDown || in.primaryUp || in.primaryHeld || in.wheel != 0 ||
                      !in.touches.empty() || !s.looked || p != s.lookedAt;
  if (active) {
    s.handler = nullptr;
    s.hit = raycastUI(p, &s.handler);
    s.lookedAt = p;
    s.looked = true;
  }
  GameObject* hit = s.hit;
  Interactive* handler = s.handler;
  s.overUI = hit != nullptr;

  if (s.hovered != handler) {
    if (s.hovered) {
      s.hovered->hovered = false;
      s.hovered->stateChanged();
    }
    s.hovered = handler;
    if (handler) {
      handler->hovered = true;
      handler->stateChanged();
    }
  }

  if (in.primaryDown) {
    s.pressActive = true;
    s.pressTaken = hit != nullptr;
    s.pressPos = s.lastPos = p;
    s.clickCancelled = false;
    // A press anywhere but on the field being edited ends its edit.
    if (s.focused && handler != s.focused) setFocus(nullptr);
    s.pressed = handler;
    s.dragTarget = nullptr;
    if (s.pressed) {
      s.pressed->pressed = true;
      s.pressed->stateChanged();
      s.pressed->pointerDown({p, p, {}});
      if (s.pressed && s.pressed->usesDrag()) s.dragTarget = s.pressed;
    }
  } else if (s.pressActive && (in.primaryHeld || in.primaryUp)) {
    const Vec2 d = p - s.lastPos;
    if (d.x != 0 || d.y != 0) {
      // A scroll area takes over a press that starts moving on one of its items.
      if (s.pressed && !s.dragTarget && (p - s.pressPos).length() > dragThreshold) {
        GameObject* from = &s.pressed->gameObject();
        if (ScrollRect* scroll = scrollAbove(from)) {
          s.pressed->pressed = false;
          s.pressed->stateChanged();
          s.clickCancelled = true;
          s.pressed = scroll;
          s.dragTarget = scroll;
          scroll->pressed = true;
          scroll->stateChanged();
          scroll->pointerDown({s.pressPos, s.pressPos, {}});
          scroll->drag({p, s.pressPos, p - s.pressPos});
        }
      } else if (s.dragTarget) {
        s.dragTarget->drag({p, s.pressPos, d});
      }
      s.lastPos = p;
    }
  }

  if (in.primaryUp && s.pressActive) {
    if (Interactive* el = s.pressed) {
      el->pressed = false;
      el->stateChanged();
      el->pointerUp({p, s.pressPos, {}});
      if (!s.clickCancelled && s.pressed == el && handler == el && el->acceptsPointer())
        el->click({p, s.pressPos, {}});
    }
    s.pressed = nullptr;
    s.dragTarget = nullptr;
    s.pressActive = false;
    s.releasedLastFrame = true;
  }

  if (in.wheel != 0 && hit)
    if (ScrollRect* scroll = scrollAbove(hit)) scroll->wheel(in.wheel);

  // Tab, arrows, Enter, Space and Escape first go to the keyboard focus, which takes out the
  // ones it uses; the field being edited gets the rest.
  KeyboardFocus::process(Engine::get().input);

  if (s.focused) {
    if (!s.focused->isActiveAndEnabled() || !s.focused->interactable)
      setFocus(nullptr);
    else
      s.focused->processInput(in);
  }
}

}  // namespace eng::ui
