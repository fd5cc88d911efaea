/*
 * Builds ready-made UI elements out of plain objects and components. Each builder creates a child
 * under the given parent, copies a Place into its RectTransform, adds the graphics and the
 * control, then links the parts through pointers such as targetGraphic, fillRect and content.
 * Colours and the default font size are read from the shared theme while building, so a later
 * theme change does not reach elements already made. Control values go in before the caller's
 * callback is attached, so building an element never calls it.
 */
#include "engine/ui/builders.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng::ui {

// ---------------------------------------------------------------- placements

Place Place::fill(float inset) {
  // The pivot stays at the centre, so the size delta is shared by both sides: fill(8) in a 400 x
  // 110 parent gives 384 x 94, 8 units in from each edge.
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 1};
  p.size = {-2 * inset, -2 * inset};
  return p;
}

Place Place::at(Vec2 anchor, Vec2 position, Vec2 size) {
  Place p;
  // With both anchors at one point nothing stretches, so size is the real size. Sharing that point
  // with the pivot lines the element's own corner or edge up with the parent's.
  p.anchorMin = p.anchorMax = p.pivot = anchor;
  p.position = position;
  p.size = size;
  return p;
}

Place Place::center(Vec2 size, Vec2 position) {
  return at(anchor::Center, position, size);
}

Place Place::top(float height, float offset) {
  Place p;
  p.anchorMin = {0, 1};
  p.anchorMax = {1, 1};
  p.pivot = {0.5f, 1};
  // The y axis points up, so moving in from the top is negative; right() negates its x for the
  // same reason, while bottom() and left() use the offset as it is.
  p.position = {0, -offset};
  p.size = {0, height};
  return p;
}

Place Place::bottom(float height, float offset) {
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {1, 0};
  p.pivot = {0.5f, 0};
  p.position = {0, offset};
  p.size = {0, height};
  return p;
}

Place Place::left(float width, float offset) {
  Place p;
  p.anchorMin = {0, 0};
  p.anchorMax = {0, 1};
  p.pivot = {0, 0.5f};
  p.position = {offset, 0};
  p.size = {width, 0};
  return p;
}

Place Place::right(float width, float offset) {
  Place p;
  p.anchorMin = {1, 0};
  p.anchorMax = {1, 1};
  p.pivot = {1, 0.5f};
  p.position = {-offset, 0};
  p.size = {width, 0};
  return p;
}

Place Place::fraction(float x0, float y0, float x1, float y1) {
  Place p;
  p.anchorMin = {x0, y0};
  p.anchorMax = {x1, y1};
  // A zero delta leaves the rect exactly on its anchors, so it follows the parent's size in both
  // directions.
  p.size = {0, 0};
  return p;
}

void Place::apply(RectTransform& r) const {
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = pivot;
  r.anchoredPosition = position;
  r.sizeDelta = size;
}

Theme& theme() {
  // Created on first use and shared by every scene; changes stay until something sets the fields
  // again.
  static Theme t;
  return t;
}

// ---------------------------------------------------------------- builders

namespace {

// Common start of the builders that take a parent: the new object joins the parent's scene, and
// its rect is placed before any graphic or control is added.
GameObject& child(GameObject& parent, std::string name, const Place& p) {
  GameObject& o = parent.scene().create(std::move(name), &parent);
  p.apply(o.addComponent<RectTransform>());
  return o;
}

Image& invisibleTarget(GameObject& o) {
  // Takes presses over the whole element without drawing anything.
  Image& img = o.addComponent<Image>();
  img.color = {255, 255, 255, 0};
  return img;
}

}  // namespace

Canvas& makeCanvas(Scene& scene, std::string name, int sortOrder) {
  GameObject& o = scene.create(std::move(name));
  o.addComponent<RectTransform>().stretch();
  Canvas& c = o.addComponent<Canvas>();
  c.setSortOrder(sortOrder);
  return c;
}

GameObject& makeRect(Parent parent, std::string name, const Place& p) {
  return child(parent.object, std::move(name), p);
}

Image& makePanel(Parent parent, std::string name, const Place& p, Color color, TexturePtr sprite) {
  GameObject& o = child(parent.object, std::move(name), p);
  Image& img = o.addComponent<Image>();
  img.color = color;
  img.sprite = std::move(sprite);
  return img;
}

Image& makeImage(Parent parent, std::string name, const Place& p, TexturePtr sprite, Color color,
                 bool preserveAspect) {
  Image& img = makePanel(parent, std::move(name), p, color, std::move(sprite));
  img.preserveAspect = preserveAspect;
  return img;
}

RawImage& makeRawImage(Parent parent, std::string name, const Place& p, TexturePtr texture) {
  GameObject& o = child(parent.object, std::move(name), p);
  RawImage& img = o.addComponent<RawImage>();
  img.texture = std::move(texture);
  return img;
}

Text& makeLabel(Parent parent, std::string name, std::string text, int size, const Place& p,
                Color color, TextAnchor alignment) {
  GameObject& o = child(parent.object, std::move(name), p);
  Text& t = o.addComponent<Text>();
  t.text = std::move(text);
  // Zero or a negative size asks for the theme's font size.
  t.fontSize = size > 0 ? size : theme().fontSize;
  // Only all four channels at zero select the theme colour; a transparent white such as {255, 255,
  // 255, 0} is kept as given.
  t.color = color.a == 0 && color.r == 0 && color.g == 0 && color.b == 0 ? theme().text : color;
  t.alignment = alignment;
  return t;
}

Button& makeButton(Parent parent, std::string name, std::string label, const Place& p,
                   std::function<void()> onClick) {
  GameObject& o = child(parent.object, std::move(name), p);
  Image& bg = o.addComponent<Image>();
  bg.color = theme().button;
  bg.sprite = theme().buttonSprite;
  Button& b = o.addComponent<Button>();
  // The control works on its background picture, while the label is a child and so draws over it.
  b.targetGraphic = &bg;
  makeLabel(o, "Text", std::move(label), theme().fontSize, Place::fill(8), theme().buttonText);
  // An empty function is not added as a listener, so the callback can be left out.
  if (onClick) b.onClick.addListener(std::move(onClick));
  return b;
}

Toggle& makeToggle(Parent parent, std::string name, std::string label, const Place& p, bool isOn,
                   std::function<void(bool)> onChange, ToggleGroup* group) {
  GameObject& o = child(parent.object, std::move(name), p);
  // Makes the whole row a press target, label and gaps included, not just the small box.
  invisibleTarget(o);
  Toggle& t = o.addComponent<Toggle>();
  // The box is as tall as the row (at most 64 units), at its left.
  const float rowHeight = p.anchorMin.y == p.anchorMax.y ? p.size.y : 60.f;
  // The height is known only when the vertical anchors coincide; a stretched row counts as 60. The
  // box takes 80% of it, kept within 20 to 64: a row of 60 gives 48, and one of 100 gives 64
  // rather than 80.
  const float box = std::clamp(rowHeight * 0.8f, 20.f, 64.f);
  Image& bg =
      makePanel(o, "Background", Place::at(anchor::Left, {0, 0}, {box, box}), theme().toggleBox);
  // The mark is inset by 18% of the box on each side: a box of 48 leaves about 8.6 units around
  // it.
  Image& check =
      makePanel(bg.gameObject(), "Checkmark", Place::fill(box * 0.18f), theme().checkmark);
  check.raycastTarget = false;
  Place lp = Place::fill();
  // Keeps the label's right edge on the row's and moves only its left edge past the box and a gap
  // of 16. With a box of 48 the label is 64 narrower and its centre moves 32 to the right, so it
  // starts at 64.
  lp.position = {(box + 16) / 2, 0};
  lp.size = {-(box + 16), 0};
  makeLabel(o, "Label", std::move(label), theme().fontSize, lp, {0, 0, 0, 0},
            TextAnchor::MiddleLeft);
  t.targetGraphic = &bg;
  t.graphic = &check;
  t.setIsOnWithoutNotify(isOn);
  // Sets the mark's first visibility directly, to match the state just set without a notification.
  check.setEnabled(isOn);
  if (group) t.setGroup(group);
  // Added last, so the callback hears only changes made after the toggle is complete.
  if (onChange) t.onValueChanged.addListener(std::move(onChange));
  return t;
}

ToggleGroup& makeToggleGroup(GameObject& on, bool allowSwitchOff) {
  ToggleGroup& g = on.addComponent<ToggleGroup>();
  g.allowSwitchOff = allowSwitchOff;
  return g;
}

Slider& makeSlider(Parent parent, std::string name, const Place& p, float minValue, float maxValue,
                   float value, bool wholeNumbers, std::function<void(float)> onChange) {
  GameObject& o = child(parent.object, std::move(name), p);
  invisibleTarget(o);
  Slider& s = o.addComponent<Slider>();
  const float rowHeight = p.anchorMin.y == p.anchorMax.y ? p.size.y : 50.f;
  // The handle unit follows the row height within 24 to 80, with 50 assumed for a vertically
  // stretched row. The insets and the handle's width below derive from it.
  const float handle = std::clamp(rowHeight, 24.f, 80.f);
  // Track, fill and handle travel share one inset, so the handle's centre marks the value.
  Place band = Place::fraction(0, 0.35f, 1, 0.65f);
  // Leaves half a handle unit free at each end: a 400 x 50 row gives a track from 25 to 375, and
  // the 0.35 to 0.65 anchors make it 15 tall.
  band.size = {-handle, 0};
  Image& back = makePanel(o, "Background", band, theme().sliderBackground);
  back.raycastTarget = false;
  Place areaPlace = band;
  areaPlace.size = {-handle, 0};
  GameObject& fillArea = makeRect(o, "Fill Area", areaPlace);
  Image& fill = makePanel(fillArea, "Fill", Place::fill(), theme().sliderFill);
  fill.raycastTarget = false;
  Place slide = Place::fill();
  // The same horizontal inset as the track but the full row height, so the handle stands taller
  // than the track.
  slide.size = {-handle, 0};
  GameObject& slideArea = makeRect(o, "Handle Slide Area", slide);
  Place hp = Place::fill();
  // Adds 0.6 of the handle unit to the width between the handle's anchors: 30 units for a row of
  // 50 when the anchors meet at one point.
  hp.size = {handle * 0.6f, 0};
  Image& h = makePanel(slideArea, "Handle", hp, theme().handle);
  s.fillRect = &fill.rect();
  s.handleRect = &h.rect();
  s.targetGraphic = &h;
  s.minValue = minValue;
  s.maxValue = maxValue;
  s.wholeNumbers = wholeNumbers;
  // The rects, limits and rounding are set first, so the starting value is applied against this
  // slider's range and not the defaults.
  s.setValueWithoutNotify(value);
  if (onChange) s.onValueChanged.addListener(std::move(onChange));
  return s;
}

InputField& makeInput(Parent parent, std::string name, const Place& p, std::string placeholder,
                      std::function<void(const std::string&)> onChange, bool password) {
  GameObject& o = child(parent.object, std::move(name), p);
  Image& bg = o.addComponent<Image>();
  bg.color = theme().inputBackground;
  InputField& f = o.addComponent<InputField>();
  f.targetGraphic = &bg;
  const float rowHeight = p.anchorMin.y == p.anchorMax.y ? p.size.y : 80.f;
  // Text is half the row height, at least 16 and at most the theme's size: a row of 40 gives 20,
  // while one of 80 would give 40 and is held to the default 36.
  const int size = std::clamp(static_cast<int>(rowHeight * 0.5f), 16, theme().fontSize);
  Place areaPlace = Place::fill();
  // Leaves 16 units at the left and right and 6 at the top and bottom.
  areaPlace.size = {-32, -12};
  GameObject& area = makeRect(o, "Text Area", areaPlace);
  // Neither label wraps, so long text runs past the area; the mask cuts it off at the edges.
  area.addComponent<RectMask>();
  Text& ph = makeLabel(area, "Placeholder", std::move(placeholder), size, Place::fill(),
                       theme().placeholderText, TextAnchor::MiddleLeft);
  ph.wrap = false;
  Text& tx =
      makeLabel(area, "Text", "", size, Place::fill(), theme().inputText, TextAnchor::MiddleLeft);
  tx.wrap = false;
  // Typed text is shown literally, so a typed tag appears as characters instead of changing the
  // style.
  tx.richText = false;
  f.textComponent = &tx;
  f.placeholder = &ph;
  f.caretColor = theme().inputText;
  if (password) f.contentType = InputField::ContentType::Password;
  if (onChange) f.onValueChanged.addListener(std::move(onChange));
  return f;
}

ScrollRect& makeScroll(Parent parent, std::string name, const Place& p, bool vertical,
                       float spacing) {
  GameObject& o = child(parent.object, std::move(name), p);
  Image& bg = o.addComponent<Image>();
  bg.color = theme().scrollBackground;
  ScrollRect& s = o.addComponent<ScrollRect>();
  s.vertical = vertical;
  s.horizontal = !vertical;
  GameObject& viewport = makeRect(o, "Viewport", Place::fill());
  viewport.addComponent<RectMask>();
  Place cp;
  // The content is pinned to the edge where the list starts and spans the other axis. Its pivot
  // lies on that edge, so as the layout group makes it longer it grows down or to the right and
  // the first item stays put.
  if (vertical) {
    cp.anchorMin = {0, 1};
    cp.anchorMax = {1, 1};
    cp.pivot = {0.5f, 1};
    cp.size = {0, 0};
  } else {
    cp.anchorMin = {0, 0};
    cp.anchorMax = {0, 1};
    cp.pivot = {0, 0.5f};
    cp.size = {0, 0};
  }
  GameObject& content = makeRect(viewport, "Content", cp);
  LayoutGroup& g = content.addComponent<LayoutGroup>();
  g.axis = vertical ? LayoutGroup::Axis::Vertical : LayoutGroup::Axis::Horizontal;
  g.spacing = spacing;
  // Only a vertical list stretches its items across; items in a horizontal list keep their own
  // height.
  g.stretchChildren = vertical;
  s.viewport = &rectOf(viewport);
  s.content = &rectOf(content);
  return s;
}

GameObject& scrollContent(ScrollRect& scroll) {
  // Needs a scroll area whose content is set, as makeScroll leaves it; the pointer is not checked.
  return scroll.content->gameObject();
}

Text* labelOf(GameObject& object) {
  return object.getComponentInChildren<Text>(true);
}

}  // namespace eng::ui
