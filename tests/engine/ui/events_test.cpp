// The event system: presses, clicks, toggles, sliders, text editing, scrolling, and presses that
// belong to the interface instead of the world behind it.
#include <gtest/gtest.h>

#include "engine/core/physics.h"
#include "engine/render/components.h"
#include "engine/ui/ui.h"
#include "support/fixture.h"

namespace {

using namespace eng;
using namespace eng::ui;

class UiEvents : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    canvas = &makeCanvas(scene(), "Canvas");
  }
  GameObject& root() { return canvas->gameObject(); }
  static Vec2 centre(Component& c) {
    const Rect r = rectOf(c.gameObject()).screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  Canvas* canvas = nullptr;
};

TEST_F(UiEvents, PressAndReleaseOnAButtonClicksIt) {
  int clicks = 0;
  Button& b = makeButton(root(), "ok", "OK", Place::center({300, 100}), [&] { ++clicks; });
  step();
  headless.tap(centre(b));
  EXPECT_EQ(clicks, 1);

  // Released somewhere else: no click.
  headless.press(centre(b));
  step();
  EXPECT_EQ(b.state(), Selectable::State::Pressed);
  headless.release({10, 10});
  step();
  EXPECT_EQ(clicks, 1);

  // Not interactable: no click, and the disabled colour shows.
  b.interactable = false;
  headless.tap(centre(b));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b.targetGraphic->tint, b.colors.disabled);

  // Hidden with its canvas: no click.
  b.interactable = true;
  canvas->setEnabled(false);
  headless.tap(centre(b));
  EXPECT_EQ(clicks, 1);
  canvas->setEnabled(true);
  headless.tap(centre(b));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, TheTopMostElementTakesThePress) {
  int under = 0, over = 0, panelTop = 0;
  Button& low = makeButton(root(), "low", "low", Place::center({300, 100}), [&] { ++under; });
  // A later sibling is drawn on top and takes the press.
  Button& high = makeButton(root(), "high", "high", Place::center({300, 100}), [&] { ++over; });
  step();
  headless.tap(centre(low));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  // A canvas of a higher order covers both; a plain panel blocks without clicking anything.
  Canvas& top = makeCanvas(scene(), "Top", 5);
  Image& veil = makePanel(top.gameObject(), "veil", Place::fill(), {0, 0, 0, 100});
  Button& onTop = makeButton(top.gameObject(), "x", "x",
                             Place::at(anchor::TopLeft, {0, 0}, {100, 100}), [&] { ++panelTop; });
  step();
  headless.tap(centre(high));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  headless.tap(centre(onTop));
  EXPECT_EQ(panelTop, 1);
  // A graphic that takes no presses lets them through.
  veil.raycastTarget = false;
  headless.tap(centre(high));
  EXPECT_EQ(over, 2);
}

TEST_F(UiEvents, APressOnTheInterfaceDoesNotReachTheWorldBehind) {
  // A world collider under the whole screen and a component that picks what a press hits,
  // the way board input does.
  GameObject& camObj = scene().create("Main Camera");
  camObj.transform().setLocalPosition({0, 0, -10});
  Camera& cam = camObj.addComponent<Camera>();
  GameObject& board = scene().create("board");
  BoxCollider& col = board.addComponent<BoxCollider>();
  col.size = {100, 100, 1};
  struct Picker : Component {
    Camera* cam = nullptr;
    int hits = 0;
    void update() override {
      if (!eng::input().getButtonDown() || pressTakenByUI()) return;
      Vec3 o, d;
      cam->screenPointToRay(eng::input().pointer, o, d);
      if (!eng::physics().raycastAll(o, d).empty()) ++hits;
    }
  };
  Picker& picker = board.addComponent<Picker>();
  picker.cam = &cam;
  int clicks = 0;
  Button& b = makeButton(root(), "b", "b", Place::center({300, 100}), [&] { ++clicks; });
  step();

  // The collider is there behind the button.
  Vec3 o, d;
  cam.screenPointToRay(centre(b), o, d);
  ASSERT_FALSE(physics().raycastAll(o, d).empty());

  headless.tap(centre(b));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(picker.hits, 0);
  headless.tap({100, 100});
  EXPECT_EQ(picker.hits, 1);
  EXPECT_FALSE(pressTakenByUI());

  // A press that began on the interface stays the interface's until it is released.
  headless.press(centre(b));
  step();
  EXPECT_TRUE(pointerOverUI());
  headless.moveTo({100, 100});
  step();
  EXPECT_TRUE(pressTakenByUI());
  EXPECT_FALSE(pointerOverUI());
  headless.release({100, 100});
  step();
  EXPECT_TRUE(pressTakenByUI());  // still, in the frame it is released
  step();
  EXPECT_FALSE(pressTakenByUI());
}

TEST_F(UiEvents, AToggleGroupKeepsExactlyOneOn) {
  ToggleGroup& group = makeToggleGroup(root());
  std::vector<std::string> events;
  auto make = [&](const char* name, float y, bool on) -> Toggle& {
    return makeToggle(
        root(), name, name, Place::center({400, 60}, {0, y}), on,
        [&events, name](bool v) { events.push_back(std::string(name) + (v ? "+" : "-")); }, &group);
  };
  Toggle& classic = make("classic", 100, true);
  Toggle& modern = make("modern", 0, false);
  Toggle& extra = make("extra", -100, false);
  step();
  EXPECT_TRUE(classic.isOn());
  EXPECT_TRUE(classic.graphic->enabled());
  EXPECT_FALSE(modern.graphic->enabled());

  headless.tap(centre(modern));
  EXPECT_TRUE(modern.isOn());
  EXPECT_FALSE(classic.isOn());
  EXPECT_FALSE(classic.graphic->enabled());
  // The one that goes off reports first, so the last report is always the one now on.
  EXPECT_EQ(events, (std::vector<std::string>{"classic-", "modern+"}));

  // Tapping the one that is on keeps it on.
  headless.tap(centre(modern));
  EXPECT_TRUE(modern.isOn());
  EXPECT_EQ(events.size(), 2u);

  // Turning one on from code turns the others off.
  extra.setIsOn(true);
  EXPECT_EQ(group.activeToggle(), &extra);
  EXPECT_FALSE(modern.isOn());
  int on = 0;
  for (Toggle* t : group.toggles()) on += t->isOn();
  EXPECT_EQ(on, 1);

  // A toggle outside a group flips both ways.
  Toggle& sound = makeToggle(root(), "sound", "Sound", Place::center({400, 60}, {0, -300}), true);
  step();
  headless.tap(centre(sound));
  EXPECT_FALSE(sound.isOn());
  headless.tap(centre(sound));
  EXPECT_TRUE(sound.isOn());
}

TEST_F(UiEvents, ASliderWithWholeNumbersSnaps) {
  std::vector<float> seen;
  Slider& s = makeSlider(root(), "pause", Place::center({1000, 60}), 0, 10, 2, true,
                         [&](float v) { seen.push_back(v); });
  step();
  EXPECT_EQ(s.value(), 2);
  const Rect track = s.handleRect->parentRect()->screenRect();
  auto at = [&](float t) { return Vec2{track.x + track.w * t, track.y + track.h / 2}; };

  headless.press(at(0.43f));
  step();
  EXPECT_EQ(s.value(), 4);
  headless.moveTo(at(0.77f));
  step();
  EXPECT_EQ(s.value(), 8);
  headless.moveTo(at(2.0f));  // past the end: clamped
  step();
  EXPECT_EQ(s.value(), 10);
  headless.release(at(2.0f));
  step();
  EXPECT_EQ(seen, (std::vector<float>{4, 8, 10}));

  s.setValue(3.6f);
  EXPECT_EQ(s.value(), 4);
  s.setValue(-5);
  EXPECT_EQ(s.value(), 0);
  // The fill and the handle follow the value.
  s.setValue(5);
  EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.5f);
  EXPECT_FLOAT_EQ(s.handleRect->anchorMin.x, 0.5f);

  // Fractions without whole numbers.
  Slider& speed = makeSlider(root(), "speed", Place::center({1000, 60}, {0, 200}), 1, 3, 1);
  speed.setValue(2.25f);
  EXPECT_FLOAT_EQ(speed.value(), 2.25f);
  // A range holding no whole number keeps values inside the range.
  speed.minValue = 0.5f;
  speed.maxValue = 0.7f;
  speed.wholeNumbers = true;
  speed.refresh();
  EXPECT_FLOAT_EQ(speed.value(), 0.7f);
}

TEST_F(UiEvents, AnInputFieldEditsUtf8AndMasksPasswords) {
  std::vector<std::string> changes, ends;
  InputField& f = makeInput(root(), "name", Place::center({600, 80}), "Enter ID",
                            [&](const std::string& t) { changes.push_back(t); });
  f.onEndEdit.addListener([&](const std::string& t) { ends.push_back(t); });
  step();
  EXPECT_TRUE(f.placeholder->enabled());
  headless.type("ignored");  // not focused yet
  step();
  EXPECT_EQ(f.text(), "");

  headless.tap(centre(f));
  ASSERT_TRUE(f.isFocused());
  headless.type("Привет");
  step();
  EXPECT_EQ(f.text(), "Привет");
  EXPECT_FALSE(f.placeholder->enabled());
  EXPECT_EQ(f.textComponent->text, "Привет");

  struct Edit {
    std::vector<Key> keys;
    std::string typed;
    std::string expect;
    size_t caret;
  };
  const std::vector<Edit> edits = {
      {{Key::Backspace}, "", "Приве", 5},  // one whole letter
      {{Key::Left, Key::Left, Key::Delete}, "", "Прие", 3},
      {{Key::Home}, "«", "«Прие", 1},
      {{Key::End, Key::Backspace, Key::Backspace}, "", "«Пр", 3},
      {{Key::Home, Key::Backspace}, "", "«Пр", 0},  // nothing before the caret
      {{Key::End, Key::Delete}, "", "«Пр", 3},      // nothing after it
  };
  for (const Edit& e : edits) {
    for (Key k : e.keys) headless.key(k);
    step();
    if (!e.typed.empty()) headless.type(e.typed);
    step();
    EXPECT_EQ(f.text(), e.expect);
    EXPECT_EQ(f.caretPosition(), e.caret) << e.expect;
  }
  // Pasted lines join in a one-line field; markup is shown as typed.
  engine().input.pasted = "a\nb<b>";
  step();
  EXPECT_EQ(f.text(), "«Прa b<b>");
  EXPECT_FALSE(f.textComponent->richText);
  EXPECT_EQ(changes.back(), "«Прa b<b>");

  headless.key(Key::Enter);
  step();
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"«Прa b<b>"}));

  // Password: the text is kept, only the mask is shown; the limit counts letters.
  InputField& pw =
      makeInput(root(), "pw", Place::center({600, 80}, {0, -200}), "Password", {}, true);
  pw.characterLimit = 4;
  step();
  headless.tap(centre(pw));
  headless.type("пароль");
  step();
  EXPECT_EQ(pw.text(), "паро");
  EXPECT_EQ(pw.textComponent->text, "****");
  // Pressing elsewhere ends the edit.
  headless.tap({5, 5});
  EXPECT_FALSE(pw.isFocused());

  // A long line slides so the caret stays in sight; the caret blinks only while focused.
  headless.tap(centre(f));
  headless.key(Key::End);
  headless.type(std::string(80, 'w'));
  step();
  const Rect area = f.textComponent->rect().parentRect()->screenRect();
  ASSERT_NE(f.caretImage(), nullptr);
  const Rect caret = f.caretImage()->rect().screenRect();
  EXPECT_LT(f.textComponent->rect().anchoredPosition.x, 0);
  EXPECT_GE(caret.x, area.x);
  EXPECT_LE(caret.x + caret.w, area.x + area.w + 1);
  bool blinkedOn = false, blinkedOff = false;
  for (int i = 0; i < 90; ++i) {
    step();
    (f.caretImage()->enabled() ? blinkedOn : blinkedOff) = true;
  }
  EXPECT_TRUE(blinkedOn && blinkedOff);
  headless.key(Key::Escape);
  step();
  step();
  EXPECT_FALSE(f.caretImage()->enabled());
  EXPECT_EQ(f.textComponent->rect().anchoredPosition.x, 0);

  // A multi-line field takes Enter as a line break and puts the caret on the new line.
  InputField& report = makeInput(root(), "report", Place::center({600, 300}, {0, 300}), "");
  report.multiLine = true;
  step();
  headless.tap(centre(report));
  headless.type("first");
  step();
  const float firstLine = report.caretImage()->rect().screenRect().y;
  headless.key(Key::Enter);
  step();
  headless.type("второй");
  step();
  EXPECT_EQ(report.text(), "first\nвторой");
  EXPECT_TRUE(report.isFocused());
  EXPECT_LT(report.caretImage()->rect().screenRect().y, firstLine - 20);

  // Content types filter typed text.
  InputField& num = makeInput(root(), "num", Place::center({600, 80}, {0, 200}), "");
  num.contentType = InputField::ContentType::IntegerNumber;
  num.setText("-12a3-");
  EXPECT_EQ(num.text(), "-123");
}

TEST_F(UiEvents, ScrollAreasScrollByWheelAndDragAndKeepItemsClickable) {
  ScrollRect& scroll = makeScroll(root(), "list", Place::center({400, 400}), true, 0);
  int clicked = -1;
  for (int i = 0; i < 10; ++i)
    makeButton(scrollContent(scroll), "item" + std::to_string(i), std::to_string(i),
               Place::center({0, 100}), [&clicked, i] { clicked = i; });
  step();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);  // top shown first

  // The wheel towards the user moves down the list under the pointer.
  headless.moveTo(centre(scroll));
  headless.wheel(-1);
  step();
  const float afterWheel = scroll.verticalNormalizedPosition();
  EXPECT_LT(afterWheel, 1);
  EXPECT_GT(afterWheel, 0);

  scroll.setVerticalNormalizedPosition(0);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);
  // The last item now sits at the bottom of the viewport and takes taps.
  const Rect view = rectOf(scroll.gameObject()).screenRect();
  headless.tap({view.x + 200, view.y + 50});
  EXPECT_EQ(clicked, 9);

  // Dragging an item scrolls the list and does not click it.
  scroll.setVerticalNormalizedPosition(1);
  scroll.inertia = false;
  clicked = -1;
  headless.swipe({view.x + 200, view.y + 350}, {view.x + 200, view.y + 350 + 300}, 0.2f);
  EXPECT_EQ(clicked, -1);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 0.02f);  // 300 of 600 hidden units

  // Never past the ends.
  headless.moveTo(centre(scroll));
  headless.wheel(50);
  step();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
  scroll.setVerticalNormalizedPosition(-3);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0, 1e-4);
  // Items outside the viewport are clipped away: a tap above it reaches none of them.
  clicked = -1;
  headless.tap({view.x + 200, view.y + view.h + 50});
  EXPECT_EQ(clicked, -1);
}

TEST_F(UiEvents, AHorizontalRowScrollsSidewaysAndGlidesAfterADrag) {
  ScrollRect& row = makeScroll(root(), "tiles", Place::center({600, 200}), false, 0);
  for (int i = 0; i < 6; ++i)
    makePanel(scrollContent(row), "tile" + std::to_string(i), Place::center({200, 200}),
              {200, 200, 200, 255});
  step();
  EXPECT_FLOAT_EQ(row.horizontalNormalizedPosition(), 0);  // the left end first
  const Rect view = rectOf(row.gameObject()).screenRect();
  const Vec2 mid{view.x + view.w / 2, view.y + view.h / 2};
  // Dragging to the left reveals what is on the right; the drag ends moving fast, so the row
  // glides on after the release and then stops.
  headless.swipe(mid, mid - Vec2{150, 0}, 0.1f);
  const float released = row.horizontalNormalizedPosition();
  EXPECT_GT(released, 0.2f);
  runFor(1.0f);
  const float glided = row.horizontalNormalizedPosition();
  EXPECT_GT(glided, released);
  runFor(2.0f);
  EXPECT_NEAR(row.horizontalNormalizedPosition(), glided, 0.02f);
  EXPECT_LE(row.horizontalNormalizedPosition(), 1);
  // The wheel moves a row that only scrolls sideways.
  row.setHorizontalNormalizedPosition(1);
  headless.moveTo(mid);
  headless.wheel(1);
  step();
  EXPECT_LT(row.horizontalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(row.verticalNormalizedPosition(), 1);
}

TEST_F(UiEvents, StateSurvivesAnEngineReset) {
  int clicks = 0;
  Button& b = makeButton(root(), "b", "b", Place::center({300, 100}), [&] { ++clicks; });
  step();
  headless.press(centre(b));
  step();
  ASSERT_TRUE(pressTakenByUI());
  Engine::reset();  // the event system must not keep the old button or its press
  EXPECT_FALSE(pressTakenByUI());
  EXPECT_FALSE(pointerOverUI());
  Canvas& again = makeCanvas(scene(), "Canvas");
  Button& b2 =
      makeButton(again.gameObject(), "b", "b", Place::center({300, 100}), [&] { ++clicks; });
  step();
  headless.tap(centre(b2));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
