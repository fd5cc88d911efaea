/*
 * Turns pointer events and calls from code into state changes of buttons, toggles and sliders, and
 * keeps their look in step. Toggles and sliders send changes through a private set(), which checks
 * the request, stores it, updates the visuals and only then notifies, so listeners read the new
 * state. A toggle and its group point at each other, and either side unlinks itself when
 * destroyed. A group turns toggles off through their own setter, raising allowSwitchOff meanwhile
 * to pass the check that keeps one on.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/event_system.h"

namespace eng::ui {

// The derived parts are already destroyed here, so a virtual call made from forget() would reach
// only the versions of Interactive or its bases.
Interactive::~Interactive() {
  EventSystem::forget(this);
}

// ---------------------------------------------------------------- Selectable

InteractableFlag& InteractableFlag::operator=(bool on) {
  if (on_ == on) return *this;
  // Stored before the recolouring, because applyTransition() reads this flag through state().
  on_ = on;
  owner_.applyTransition();
  return *this;
}

// Disabled wins over the pointer flags. A press held while the pointer is elsewhere gives Normal,
// and Pressed returns when the pointer does.
Selectable::State Selectable::state() const {
  if (!interactable) return State::Disabled;
  if (pressed && hovered) return State::Pressed;
  if (hovered) return State::Highlighted;
  return State::Normal;
}

void Selectable::applyTransition() {
  if (!targetGraphic) return;
  switch (state()) {
    case State::Normal:
      targetGraphic->tint = colors.normal;
      break;
    case State::Highlighted:
      targetGraphic->tint = colors.highlighted;
      break;
    case State::Pressed:
      targetGraphic->tint = colors.pressed;
      break;
    case State::Disabled:
      targetGraphic->tint = colors.disabled;
      break;
  }
}

// ---------------------------------------------------------------- Button

void Button::click(const PointerEvent&) {
  press();
}

void Button::press() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::setIsOn(bool on) {
  set(on, true);
}

// Silences this toggle only: group members switched off as a result still call their own
// onValueChanged.
void Toggle::setIsOnWithoutNotify(bool on) {
  set(on, false);
}

void Toggle::set(bool on, bool notify) {
  if (group_ && !on && isOn_ && !group_->allowSwitchOff && group_->activeToggle() == this) {
    // The group needs one toggle on: this one stays on until another is turned on.
    bool another = false;
    for (Toggle* t : group_->toggles_)
      if (t != this && t->isOn_) another = true;
    if (!another) return;
  }
  // An unchanged value ends here, so neither the group nor the listeners hear of it.
  if (on == isOn_) return;
  isOn_ = on;
  refreshGraphic();
  if (on && group_) group_->turnedOn(this);
  if (notify) onValueChanged.invoke(on);
}

void Toggle::refreshGraphic() {
  if (graphic) graphic->setEnabled(isOn_);
}

// Leaves the old group before joining the new one. A toggle that arrives switched on wins: the new
// group's other toggles go off.
void Toggle::setGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) group_->remove(this);
  group_ = group;
  if (group_) {
    group_->add(this);
    if (isOn_) group_->turnedOn(this);
  }
}

void Toggle::click(const PointerEvent&) {
  if (!interactable || !isActiveAndEnabled()) return;
  setIsOn(!isOn_);
}

void Toggle::start() {
  Selectable::start();
  refreshGraphic();
}

// Clearing group_ makes a second run harmless, as the destructor calls this again.
void Toggle::onDestroy() {
  if (group_) group_->remove(this);
  group_ = nullptr;
  EventSystem::forget(this);
}

Toggle::~Toggle() {
  if (!isCopy()) onDestroy();
}

// ---------------------------------------------------------------- ToggleGroup

Toggle* ToggleGroup::activeToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::setAllTogglesOff() {
  const bool allow = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* t : toggles_) t->setIsOn(false);
  allowSwitchOff = allow;
}

void ToggleGroup::ensureValidState() {
  if (allowSwitchOff || toggles_.empty() || anyTogglesOn()) return;
  toggles_.front()->setIsOn(true);
}

void ToggleGroup::add(Toggle* t) {
  // A toggle is listed once; list order decides which one activeToggle() finds first and which one
  // ensureValidState() turns on.
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::remove(Toggle* t) {
  std::erase(toggles_, t);
}

void ToggleGroup::turnedOn(Toggle* on) {
  // Others go off (and report it) before the toggle that went on reports, so listeners that
  // act on every change end with the state of the toggle now on.
  const bool allow = allowSwitchOff;
  allowSwitchOff = true;
  // Loops over a copy, since a listener called by setIsOn(false) may add or remove toggles and
  // invalidate iterators of toggles_.
  for (Toggle* t : std::vector<Toggle*>(toggles_))
    if (t != on && t->isOn()) t->setIsOn(false);
  allowSwitchOff = allow;
}

void ToggleGroup::onDestroy() {
  // Clears the back pointers, so toggles that outlive the group don't call remove() on it.
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

ToggleGroup::~ToggleGroup() {
  if (!isCopy()) onDestroy();
}

// ---------------------------------------------------------------- Slider

namespace {
bool reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
bool verticalDir(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::setValue(float v) {
  set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
  set(v, false);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range with min above max works: 10 to 0 with value 2.5
  // gives 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) {
    const float wl = std::ceil(lo), wh = std::floor(hi);
    // For a range of 1.2 to 3.7 the limits are 2 and 3: 1.2 rounds to 1 and is raised to 2, 3.7
    // rounds to 4 and is lowered to 3.
    if (wl <= wh) v = std::clamp(std::round(v), wl, wh);  // else no whole number lies inside
  }
  const bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, because start() and refresh() rely on it to place the parts.
  layoutParts();
  if (changed && notify) onValueChanged.invoke(v);
}

void Slider::layoutParts() {
  float t = normalizedValue();
  // RightToLeft at 0.25 gives t = 0.75, so the fill spans 0.75 to 1 and the handle sits at 0.75.
  if (reversed(direction)) t = 1 - t;
  const bool vert = verticalDir(direction);
  if (fillRect) {
    Vec2 mn{0, 0}, mx{1, 1};
    if (reversed(direction)) {
      (vert ? mn.y : mn.x) = t;
    } else {
      (vert ? mx.y : mx.x) = t;
    }
    fillRect->anchorMin = mn;
    fillRect->anchorMax = mx;
  }
  if (handleRect) {
    Vec2 mn = handleRect->anchorMin, mx = handleRect->anchorMax;
    if (vert) {
      // Equal anchors along the axis leave the handle's length to its sizeDelta; across it the
      // anchors span the whole parent.
      mn = {0, t};
      mx = {1, t};
    } else {
      mn = {t, 0};
      mx = {t, 1};
    }
    handleRect->anchorMin = mn;
    handleRect->anchorMax = mx;
  }
}

void Slider::fromPointer(Vec2 p) {
  // The handle's parent area (the slide area) gives the track, else the slider itself.
  RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                        : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                               : &rectOf(gameObject());
  const Rect r = area->screenRect();
  float t = verticalDir(direction) ? (r.h > 0 ? (p.y - r.y) / r.h : 0)
                                   : (r.w > 0 ? (p.x - r.x) / r.w : 0);
  t = std::clamp(t, 0.f, 1.f);
  // Undoes the mirroring of layoutParts(): in RightToLeft, a pointer at 0.75 of the track means
  // 0.25.
  if (reversed(direction)) t = 1 - t;
  setNormalizedValue(t);
}

void Slider::pointerDown(const PointerEvent& e) {
  if (!interactable) return;
  fromPointer(e.position);
}

void Slider::drag(const PointerEvent& e) {
  if (!interactable) return;
  fromPointer(e.position);
}

void Slider::start() {
  Selectable::start();
  set(value_, false);
}

}  // namespace eng::ui
