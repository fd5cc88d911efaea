#include "engine/ui/keyboard_focus.h"

#include <algorithm>
#include <optional>

#include "engine/ui/back_action.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/walk.h"

namespace eng::ui {

namespace {

// Not owned, and dereferenced every frame while set.
Selectable* focused = nullptr;

// An element a press could reach, with where it is.
struct Found {
  Selectable* element;
  Rect rect;
  std::optional<Rect> clip;
  ScrollRect* scroll;             // the scroll area it is an item of, nullptr when none
  GameObject* columns = nullptr;  // the panel read by columns it is in, nullptr when none
};

GameObject* columnsAbove(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (auto* c = p->getComponent<ReadByColumns>(); c && c->enabled()) return p;
  return nullptr;
}

// Starts at the parent, so a scroll area is not an item of itself; with nested areas the innermost
// enabled one wins.
ScrollRect* scrollAbove(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (auto* s = p->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// True for root itself too, so a press that lands on the bare scroll area counts as under it.
bool under(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

Rect viewOf(const ScrollRect& s) {
  return s.viewport ? s.viewport->screenRect() : rectOf(s.gameObject()).screenRect();
}

// The point a press would use: the centre, moved into the clip for items scrolled away.
Vec2 pointOf(const Found& f) {
  Vec2 p{f.rect.x + f.rect.w / 2, f.rect.y + f.rect.h / 2};
  if (f.clip) {
    // One pixel inside the edge, so the point does not fall on the border. An item 30 high at y =
    // -40 has its centre at -25; with a clip starting at y = 0 the point moves to 1.
    p.x = std::clamp(p.x, f.clip->x + 1, f.clip->x + f.clip->w - 1);
    p.y = std::clamp(p.y, f.clip->y + 1, f.clip->y + f.clip->h - 1);
  }
  return p;
}

// Not covered by anything above it. An item of a scroll area counts as reachable when the
// press lands on its area: arrows scroll it into view.
bool reachable(const Found& f) {
  Interactive* handler = nullptr;
  raycastUI(pointOf(f), &handler);
  if (handler == f.element) return true;
  // For an item scrolled away, the moved point usually meets a neighbouring item or the area
  // itself, both under the area's object. A panel lying over the list answers with a handler from
  // outside it, and the item is left out.
  return f.scroll && handler && under(&handler->gameObject(), &f.scroll->gameObject());
}

Found describe(Selectable& s) {
  Found f{&s, rectOf(s.gameObject()).screenRect(), std::nullopt, scrollAbove(s.gameObject()),
          columnsAbove(s.gameObject())};
  if (f.scroll) f.clip = viewOf(*f.scroll);
  return f;
}

// Something of the element shows: a picture that is not fully transparent, or a label with
// text. A press target nothing of which is drawn (a hidden tap zone) gets no frame.
bool drawsSomething(const GameObject& o) {
  // Children count as well: a button with a fully transparent image still qualifies through its
  // label "OK".
  for (auto& c : o.components()) {
    const auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->enabled() || g->color.a == 0) continue;
    if (const auto* t = dynamic_cast<const Text*>(g)) {
      if (!t->text.empty()) return true;
    } else {
      return true;
    }
  }
  for (const Transform* ch : o.transform().children())
    if (ch->gameObject().activeSelf() && drawsSomething(ch->gameObject())) return true;
  return false;
}

bool stillFocusable(Selectable& s) {
  if (!s.acceptsPointer()) return false;
  Canvas* c = canvasOf(s.gameObject());
  return c && c->shown();
}

std::vector<Found> collect() {
  std::vector<Found> out;
  for (Canvas* root : Canvas::shownRoots())
    detail::walk(root->gameObject(), [&](const detail::Visit& v) {
      if (v.rect.w <= 0 || v.rect.h <= 0) return;
      for (auto& c : v.object->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get());
            s && s->acceptsPointer() && drawsSomething(*v.object)) {
          out.push_back({s, v.rect, v.clip ? std::optional<Rect>(*v.clip) : std::nullopt,
                         scrollAbove(*v.object), columnsAbove(*v.object)});
          break;
        }
    });
  std::erase_if(out, [](const Found& f) { return !reachable(f); });
  return out;
}

// Rows from the top, left to right within a row. An element joins the row of the element
// above it when its top edge is above that one's middle.
std::vector<size_t> readingOrder(const std::vector<Rect>& rects) {
  std::vector<size_t> idx(rects.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Screen y grows upwards, so the top edge is y + h and larger values come first.
  auto top = [&](size_t i) { return rects[i].y + rects[i].h; };
  std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
    if (top(a) != top(b)) return top(a) > top(b);
    return rects[a].x < rects[b].x;
  });
  auto rowStart = idx.begin();
  for (auto it = idx.begin(); it != idx.end(); ++it) {
    // The highest element of the row, as a row is sorted by x only once it is complete. With a
    // lead from y = 100 to 140 the middle is 120: an element with its top at 130 joins the row,
    // one with its top at 120 starts the next.
    const Rect& lead = rects[*rowStart];
    if (top(*it) <= lead.y + lead.h / 2) {
      std::stable_sort(rowStart, it, [&](size_t a, size_t b) { return rects[a].x < rects[b].x; });
      rowStart = it;
    }
  }
  // The last row has no successor to close it in the loop.
  std::stable_sort(rowStart, idx.end(),
                   [&](size_t a, size_t b) { return rects[a].x < rects[b].x; });
  return idx;
}

// The left half of `area` from the top, then the right half; rows within each half as in
// reading order.
std::vector<size_t> columnOrder(const std::vector<Rect>& rects, const Rect& area) {
  const float middle = area.x + area.w / 2;
  std::vector<Rect> halves[2];
  std::vector<size_t> of[2];
  for (size_t i = 0; i < rects.size(); ++i) {
    const int half = rects[i].x + rects[i].w / 2 < middle ? 0 : 1;
    halves[half].push_back(rects[i]);
    of[half].push_back(i);
  }
  std::vector<size_t> idx;
  for (int h = 0; h < 2; ++h)
    for (size_t k : readingOrder(halves[h])) idx.push_back(of[h][k]);
  return idx;
}

std::vector<Found> ordered() {
  std::vector<Found> found = collect();
  // Units: a single element, all items of one scroll area placed where the area is, or all
  // elements of one panel read by columns placed where the panel is.
  struct Unit {
    Rect rect;
    std::vector<size_t> items;
    const void* group;  // the scroll area or the panel; nullptr for a single element
    bool byColumns;
  };
  std::vector<Unit> units;
  for (size_t i = 0; i < found.size(); ++i) {
    const Found& f = found[i];
    const void* group = f.scroll ? static_cast<const void*>(f.scroll) : f.columns;
    auto at = std::find_if(units.begin(), units.end(),
                           [&](const Unit& u) { return group && u.group == group; });
    if (at != units.end()) {
      at->items.push_back(i);
      continue;
    }
    const Rect rect = f.scroll    ? viewOf(*f.scroll)
                      : f.columns ? rectOf(*f.columns).screenRect()
                                  : f.rect;
    units.push_back({rect, {i}, group, !f.scroll && f.columns});
  }
  std::vector<Rect> unitRects;
  for (const Unit& u : units) unitRects.push_back(u.rect);
  std::vector<Found> out;
  for (size_t u : readingOrder(unitRects)) {
    std::vector<Rect> rects;
    for (size_t i : units[u].items) rects.push_back(found[i].rect);
    const std::vector<size_t> order =
        units[u].byColumns ? columnOrder(rects, units[u].rect) : readingOrder(rects);
    for (size_t k : order) out.push_back(found[units[u].items[k]]);
  }
  return out;
}

void focusOn(const Found& f) {
  focused = f.element;
  // Tab can reach items outside the view, so the area is scrolled until the frame has something to
  // surround.
  if (f.scroll) f.scroll->scrollIntoView(rectOf(f.element->gameObject()).screenRect());
}

// Tab order: the next (dir 1) or previous (dir -1) element, wrapping round.
bool moveInOrder(int dir, bool withinList) {
  std::vector<Found> all = ordered();
  if (!focused) {
    if (all.empty()) return false;
    // With no focus yet, Tab starts at the first element and Shift+Tab at the last.
    focusOn(dir > 0 ? all.front() : all.back());
    return true;
  }
  auto at =
      std::find_if(all.begin(), all.end(), [](const Found& f) { return f.element == focused; });
  if (at == all.end()) {
    focused = nullptr;
    // The focused element is not among the candidates, so the move starts afresh. This recurses
    // once at most, since focused is now null.
    return moveInOrder(dir, false);
  }
  if (withinList && at->scroll) {
    ScrollRect* list = at->scroll;
    std::erase_if(all, [list](const Found& f) { return f.scroll != list; });
    // Erasing invalidated the iterator, so the element is looked up again in the shortened list.
    at = std::find_if(all.begin(), all.end(), [](const Found& f) { return f.element == focused; });
    const long i = (at - all.begin()) + dir;
    if (i >= 0 && i < long(all.size()))
      focusOn(all[size_t(i)]);
    else
      focusOn(*at);  // the ends of a list stop the arrows
    return true;
  }
  const long n = long(all.size());
  // In C++ the remainder of a negative number is negative, hence the added n: from index 0 of 5
  // with dir -1, (-1 + 5) % 5 gives 4, the last element.
  const long i = (((at - all.begin()) + dir) % n + n) % n;
  focusOn(all[size_t(i)]);
  return true;
}

bool slide(Slider& s, Key k) {
  const bool horizontal = s.direction == Slider::Direction::LeftToRight ||
                          s.direction == Slider::Direction::RightToLeft;
  const bool alongLeftRight = k == Key::Left || k == Key::Right;
  // Arrows across the slider's axis are left to arrow(), which moves the focus with them.
  if (horizontal != alongLeftRight) return false;
  bool up = k == Key::Right || k == Key::Up;
  if (s.direction == Slider::Direction::RightToLeft ||
      s.direction == Slider::Direction::TopToBottom)
    up = !up;
  // A tenth of the range, or 1 for whole numbers: a slider from 0 to 50 moves by 5.
  const float stepSize = s.wholeNumbers ? 1.f : (s.maxValue - s.minValue) / 10.f;
  s.setValue(s.value() + (up ? stepSize : -stepSize));
  return true;
}

// Arrows in a toggle group go round its toggles and turn the one reached on.
bool moveInGroup(Toggle& t, int dir) {
  std::vector<Toggle*> members;
  for (Toggle* m : t.group()->toggles())
    if (m->acceptsPointer()) members.push_back(m);
  auto at = std::find(members.begin(), members.end(), &t);
  // With no other toggle to go to, false lets the arrow move on through the interface instead.
  if (at == members.end() || members.size() < 2) return false;
  const long n = long(members.size());
  Toggle* next = members[size_t((((at - members.begin()) + dir) % n + n) % n)];
  // Set before setIsOn(), so that if turning the toggle on leads to code that moves the focus,
  // that later choice stands.
  focused = next;
  next->setIsOn(true);
  return true;
}

bool arrow(Key k) {
  const int dir = (k == Key::Right || k == Key::Down) ? 1 : -1;
  if (focused) {
    // The most specific use of the key comes first: slider value, then toggle group, then a move
    // within the list or in Tab order.
    if (auto* s = dynamic_cast<Slider*>(focused); s && slide(*s, k)) return true;
    if (auto* t = dynamic_cast<Toggle*>(focused); t && t->group() && moveInGroup(*t, dir))
      return true;
  }
  return moveInOrder(dir, true);
}

void activate(Selectable& s) {
  if (auto* field = dynamic_cast<InputField*>(&s)) {
    // click() would place the caret from the element's centre; activate() takes no point.
    field->activate();
    return;
  }
  const Rect r = rectOf(s.gameObject()).screenRect();
  const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  s.click({c, c, {}});
}

void ring(Renderer& r, const Rect& e, float off, float t, Color c) {
  const Rect o{e.x - off - t, e.y - off - t, e.w + 2 * (off + t), e.h + 2 * (off + t)};
  r.fillRect({o.x, o.y, o.w, t}, c);
  r.fillRect({o.x, o.y + o.h - t, o.w, t}, c);
  // The side strips leave out the corners, which the top and bottom strips already cover; a
  // translucent colour would look darker where they overlapped. For a 100 by 50 element with t = 4
  // the outer rect is 108 by 58 and the sides are 50 high.
  r.fillRect({o.x, o.y + t, t, o.h - 2 * t}, c);
  r.fillRect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
}

}  // namespace

Selectable* KeyboardFocus::current() {
  return focused;
}

// Does not test whether the element can be reached; process() clears the focus on its next run if
// it cannot.
void KeyboardFocus::set(Selectable* element) {
  focused = nullptr;
  if (element) focusOn(describe(*element));
}

std::vector<Selectable*> KeyboardFocus::order() {
  std::vector<Selectable*> out;
  for (const Found& f : ordered()) out.push_back(f.element);
  return out;
}

namespace {
// The back action of the panel on top: the last shown one in drawing order.
BackAction* topPanel() {
  BackAction* top = nullptr;
  for (Canvas* root : Canvas::shownRoots())
    detail::walk(root->gameObject(), [&](const detail::Visit& v) {
      if (auto* b = v.object->getComponent<BackAction>(); b && b->enabled() && b->action) top = b;
    });
  return top;
}

// The element the panel on top presses for Enter while nothing has the focus, when a press
// could reach it now.
Selectable* initialElement() {
  BackAction* top = topPanel();
  Selectable* s = top ? top->initial : nullptr;
  if (!s || !stillFocusable(*s) || !reachable(describe(*s))) return nullptr;
  return s;
}
}  // namespace

bool KeyboardFocus::back() {
  BackAction* top = topPanel();
  if (!top) return false;
  auto action = top->action;  // the action may replace or destroy its panel
  action();
  return true;
}

void KeyboardFocus::process(Input& in) {
  if (in.primaryDown) focused = nullptr;
  if (focused && !(stillFocusable(*focused) && reachable(describe(*focused)))) focused = nullptr;
  if (in.keysDown.empty()) return;
  const std::vector<Key> keys = in.keysDown;
  for (Key k : keys) {
    const bool editing = EventSystem::focused() != nullptr;
    switch (k) {
      case Key::Tab:
      case Key::BackTab:
        if (editing) EventSystem::setFocus(nullptr);
        moveInOrder(k == Key::Tab ? 1 : -1, false);
        in.consumeKey(k);
        break;
      case Key::Left:
      case Key::Right:
      case Key::Up:
      case Key::Down:
        if (!editing && arrow(k)) in.consumeKey(k);
        break;
      case Key::Enter:
      case Key::Space:
        if (!editing && focused) {
          activate(*focused);
          in.consumeKey(k);
        } else if (!editing) {
          if (Selectable* s = initialElement()) {
            activate(*s);
            in.consumeKey(k);
          }
        }
        break;
      case Key::Escape:
        if (!editing && back()) in.consumeKey(k);
        break;
      default:
        break;
    }
  }
}

void KeyboardFocus::draw(Renderer& r) {
  if (!focused || !stillFocusable(*focused)) return;
  const Found f = describe(*focused);
  Rect e = f.rect;
  if (f.clip)
    if (auto in = detail::intersect(e, *f.clip)) e = *in;
  // Never thinner than 2 pixels: at a canvas scale of 0.25 the 4 units would come to 1.
  const float t = std::max(2.f, frameWidth * canvasScale());
  ring(r, e, 0, t, frameColor);
  // The shade starts where the coloured ring ends and is half as thick, which sets the frame off
  // from bright backgrounds.
  ring(r, e, t, t / 2, frameShade);
}

void KeyboardFocus::forget(const Component* c) {
  // Only compares the pointers, so the component may already be in the middle of its destruction.
  if (focused == c) focused = nullptr;
}

void KeyboardFocus::reset() {
  focused = nullptr;
  // A static local is initialised once, so the first reset() registers the overlay and later ones
  // do not add a second frame.
  static const int overlay = addOverlay(1 << 30, [](Renderer& r) { KeyboardFocus::draw(r); });
  (void)overlay;
}

}  // namespace eng::ui
