// Interactive elements: buttons, toggles and their groups, sliders. The event system gives
// them presses, drags and clicks (engine/ui/event_system.h).
#pragma once

#include <vector>

#include "engine/ui/event.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

// What the event system hands to an element.
struct PointerEvent {
  Vec2 position{};       // window pixels
  Vec2 pressPosition{};  // where the press began
  Vec2 delta{};          // movement since the last event
};

// Base of the elements that handle the pointer. The event system finds the handler of a
// press by walking up from the graphic under the pointer.
class Interactive : public Component {
 public:
  ~Interactive() override;
  // Takes presses now (interactable, enabled, object active).
  virtual bool acceptsPointer() const { return isActiveAndEnabled(); }
  // Drags that move the content (scroll areas) take over a press once the pointer has moved;
  // the element first pressed then gets no click.
  virtual bool takesDrag() const { return false; }
  // The element follows drags itself (a slider): no scroll area takes its press over.
  virtual bool usesDrag() const { return takesDrag(); }
  virtual void pointerDown(const PointerEvent&) {}
  virtual void drag(const PointerEvent&) {}
  virtual void pointerUp(const PointerEvent&) {}
  // Press and release over the same element, no drag taken over in between.
  virtual void click(const PointerEvent&) {}
  virtual void wheel(float) {}
  // Hover and press state, kept by the event system, which calls stateChanged() after it
  // changes them.
  bool hovered = false;
  bool pressed = false;
  virtual void stateChanged() {}
};

class Selectable;

// The interactable flag of a selectable: assigning it shows the new colour at once, so that
// no element needs to look at its state every frame.
class InteractableFlag {
 public:
  explicit InteractableFlag(Selectable& owner) : owner_(owner) {}
  // Another's state for `owner`, shown by nothing yet (a copy of a selectable).
  InteractableFlag(Selectable& owner, const InteractableFlag& from)
      : owner_(owner), on_(from.on_) {}
  InteractableFlag(const InteractableFlag&) = delete;
  InteractableFlag& operator=(const InteractableFlag& o) { return *this = bool(o); }
  InteractableFlag& operator=(bool on);
  operator bool() const { return on_; }

 private:
  Selectable& owner_;
  bool on_ = true;
};

struct ColorBlock {
  Color normal{255, 255, 255, 255};
  Color highlighted{235, 235, 235, 255};
  Color pressed{190, 190, 190, 255};
  Color disabled{160, 160, 160, 128};
};

// An element with an interactable state and a colour transition on its target graphic.
class Selectable : public Interactive {
 public:
  InteractableFlag interactable{*this};
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;

  Selectable() = default;
  // The copy's flag is the copy's own (every field of this class is copied here).
  Selectable(const Selectable& o)
      : Interactive(o),
        interactable(*this, o.interactable),
        targetGraphic(o.targetGraphic),
        colors(o.colors) {}
  Selectable& operator=(const Selectable&) = default;

  enum class State { Normal, Highlighted, Pressed, Disabled };
  State state() const;
  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  // Applies the transition colour to the target graphic.
  void applyTransition();
  void stateChanged() override { applyTransition(); }
  void start() override { applyTransition(); }
};

class Button : public Selectable {
 public:
  Event<> onClick;
  void click(const PointerEvent&) override;
  // Clicks from code (does nothing when not interactable).
  void press();
};

class ToggleGroup;

// A toggle: a click flips isOn (or, in a group that allows no switch-off, turns it on).
// `graphic` (the check mark) is shown while on.
class Toggle : public Selectable {
 public:
  Graphic* graphic = nullptr;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Changes the state and calls onValueChanged when it changed; in a group, turning a toggle on
  // turns the others off.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* group);

  void click(const PointerEvent&) override;
  void start() override;
  void onDestroy() override;
  ~Toggle() override;

 private:
  friend class ToggleGroup;
  void set(bool on, bool notify);
  void refreshGraphic();
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// Keeps exactly one of its toggles on (at most one when allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  Toggle* activeToggle() const;
  bool anyTogglesOn() const { return activeToggle() != nullptr; }
  void setAllTogglesOff();
  // Turns the first toggle on when none is and switch-off is not allowed.
  void ensureValidState();
  void start() override { ensureValidState(); }
  void onDestroy() override;
  ~ToggleGroup() override;

 private:
  friend class Toggle;
  void add(Toggle* t);
  void remove(Toggle* t);
  void turnedOn(Toggle* t);
  std::vector<Toggle*> toggles_;
};

// A horizontal (left to right) or vertical (bottom to top) slider. Pressing sets the value
// from the pointer, dragging follows it. `fillRect` spans from the start to the value,
// `handleRect` sits at the value; both are laid out by the slider.
class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to min..max and rounds when wholeNumbers; notifies when the value changed.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // Re-applies clamping after min, max or wholeNumbers were changed.
  void refresh() { set(value_, true); }

  bool usesDrag() const override { return true; }
  void pointerDown(const PointerEvent& e) override;
  void drag(const PointerEvent& e) override;
  void start() override;

 private:
  void set(float v, bool notify);
  void fromPointer(Vec2 p);
  void layoutParts();
  float value_ = 0;
};

}  // namespace eng::ui
