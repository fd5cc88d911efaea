// Small builders for scene code: each makes a named object (with its children) under a parent,
// places it, and returns its main component. All sizes are reference units (1920 x 1080).
//
//   auto& canvas = ui::makeCanvas(scene, "CanvasGame", 10);
//   auto& pause = ui::makePanel(canvas, "pause", ui::Place::fill(), {0, 0, 0, 160});
//   ui::makeLabel(pause, "057_setPause", "Pause", 60, ui::Place::top(120));
//   ui::makeButton(pause, "close", "Close",
//                  ui::Place::at(ui::anchor::Bottom, {0, 80}, {400, 110}), [&] { ... });
//
// A parent is an object or any component on it (a canvas, a panel's image, ...).
#pragma once

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

namespace anchor {
inline constexpr Vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace anchor

// Where a rect goes in its parent (see RectTransform).
struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};  // for stretched axes: the size delta (negative = inset)

  // Fills the parent, inset on every side.
  static Place fill(float inset = 0);
  // A fixed size at an anchor point of the parent; the pivot is the anchor point, so
  // at(anchor::TopLeft, {20, -20}, s) is 20 units in from the top-left corner.
  static Place at(Vec2 anchor, Vec2 position, Vec2 size);
  // A fixed size around the parent's centre, moved by `position`.
  static Place center(Vec2 size, Vec2 position = {});
  // A band across the whole width at the top or bottom, `height` tall, `offset` in from it.
  static Place top(float height, float offset = 0);
  static Place bottom(float height, float offset = 0);
  // A band across the whole height at the left or right.
  static Place left(float width, float offset = 0);
  static Place right(float width, float offset = 0);
  // Fractions of the parent (x0, y0)-(x1, y1), origin bottom-left.
  static Place fraction(float x0, float y0, float x1, float y1);
  Place& withPivot(Vec2 p) {
    pivot = p;
    return *this;
  }
  void apply(RectTransform& r) const;
};

// The object new elements go under: an object, or the object of a component.
struct Parent {
  GameObject& object;
  Parent(GameObject& o) : object(o) {}              // NOLINT: converts on purpose
  Parent(Component& c) : object(c.gameObject()) {}  // NOLINT
};

// Colours and sizes the builders use; scenes may change them before building.
struct Theme {
  Color text{255, 255, 255, 255};
  int fontSize = 36;
  Color panel{16, 22, 34, 230};
  Color button{236, 238, 242, 255};
  Color buttonText{24, 28, 38, 255};
  Color inputBackground{250, 250, 250, 255};
  Color inputText{20, 20, 20, 255};
  Color placeholderText{120, 120, 120, 255};
  Color toggleBox{250, 250, 250, 255};
  Color checkmark{40, 150, 70, 255};
  Color sliderBackground{90, 96, 110, 255};
  Color sliderFill{70, 150, 230, 255};
  Color handle{250, 250, 250, 255};
  Color scrollBackground{0, 0, 0, 0};
  TexturePtr buttonSprite;  // optional picture under buttons
};
Theme& theme();

// A root canvas covering the window, drawn above lower sort orders.
Canvas& makeCanvas(Scene& scene, std::string name, int sortOrder = 0);
// An empty rect (for grouping).
GameObject& makeRect(Parent parent, std::string name, const Place& p = Place::fill());
// A solid (or, with a sprite, picture) panel that blocks presses to what is behind it.
Image& makePanel(Parent parent, std::string name, const Place& p, Color color,
                 TexturePtr sprite = nullptr);
Image& makeImage(Parent parent, std::string name, const Place& p, TexturePtr sprite,
                 Color color = {255, 255, 255, 255}, bool preserveAspect = false);
RawImage& makeRawImage(Parent parent, std::string name, const Place& p,
                       TexturePtr texture = nullptr);
// A label; color {0,0,0,0} means the theme's text colour.
Text& makeLabel(Parent parent, std::string name, std::string text, int size,
                const Place& p = Place::fill(), Color color = {0, 0, 0, 0},
                TextAnchor alignment = TextAnchor::MiddleCenter);
// A button with a background image and a child label named "Text".
Button& makeButton(Parent parent, std::string name, std::string label, const Place& p,
                   std::function<void()> onClick = {});
// A toggle: a box ("Background" with "Checkmark") at the left and a label ("Label").
Toggle& makeToggle(Parent parent, std::string name, std::string label, const Place& p,
                   bool isOn = false, std::function<void(bool)> onChange = {},
                   ToggleGroup* group = nullptr);
// A toggle group on an object (usually the parent of its toggles).
ToggleGroup& makeToggleGroup(GameObject& on, bool allowSwitchOff = false);
// A horizontal slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider& makeSlider(Parent parent, std::string name, const Place& p, float minValue, float maxValue,
                   float value, bool wholeNumbers = false,
                   std::function<void(float)> onChange = {});
// A text input: background, "Placeholder" and "Text" labels.
InputField& makeInput(Parent parent, std::string name, const Place& p, std::string placeholder,
                      std::function<void(const std::string&)> onChange = {}, bool password = false);
// A scroll area: "Viewport" (clipping) holding "Content" (a LayoutGroup along the scroll axis
// that fits its children). Add items under scrollContent(scroll).
ScrollRect& makeScroll(Parent parent, std::string name, const Place& p, bool vertical = true,
                       float spacing = 10);
GameObject& scrollContent(ScrollRect& scroll);

// The first label at or under an object (a button's or toggle's label), nullptr when none.
Text* labelOf(GameObject& object);

}  // namespace eng::ui
