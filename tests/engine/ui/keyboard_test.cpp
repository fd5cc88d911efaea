// Keyboard use of the interface: the focus order, activation, arrows in lists, groups and
// sliders, Escape's back action, and keys the focus leaves to the scene.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "support/fixture.h"

namespace {

using namespace eng;
using namespace eng::ui;

class UiKeyboard : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    canvas = &makeCanvas(scene(), "Canvas");
  }
  GameObject& root() { return canvas->gameObject(); }
  void press(Key k) {
    headless.key(k);
    step();
  }
  std::vector<std::string> orderNames() {
    std::vector<std::string> out;
    for (Selectable* s : KeyboardFocus::order()) out.push_back(s->gameObject().name());
    return out;
  }
  std::string currentName() {
    Selectable* s = KeyboardFocus::current();
    return s ? s->gameObject().name() : "";
  }
  Canvas* canvas = nullptr;
};

// Keys that reach the scene's components after the interface had its turn.
struct KeySpy : Component {
  std::vector<Key> seen;
  void update() override {
    for (Key k : eng::input().keysDown) seen.push_back(k);
  }
};

TEST_F(UiKeyboard, TabVisitsReachableElementsInReadingOrder) {
  // Two rows of two, the second row's right one a little higher than its neighbour, a hidden
  // button, one that is not interactable, and a wide one at the bottom.
  int clicks = 0;
  auto at = [](float x, float y) { return Place::at(anchor::TopLeft, {x, y}, {300, 100}); };
  makeButton(root(), "b", "b", at(500, -100), [&] { ++clicks; });
  makeButton(root(), "a", "a", at(100, -100));
  makeButton(root(), "d", "d", at(500, -290));
  makeButton(root(), "c", "c", at(100, -300));
  makeButton(root(), "hidden", "h", at(900, -100)).gameObject().setActive(false);
  makeButton(root(), "off", "o", at(900, -300)).interactable = false;
  // A tap zone nothing of which is drawn.
  Button& zone = makeButton(root(), "zone", "", at(1300, -100));
  zone.targetGraphic->color.a = 0;
  Toggle& t = makeToggle(root(), "toggle", "t", Place::bottom(100, 40));
  step();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"a", "b", "c", "d", "toggle"}));

  EXPECT_EQ(KeyboardFocus::current(), nullptr);  // no frame until a key asks for one
  press(Key::Tab);
  EXPECT_EQ(currentName(), "a");
  press(Key::Tab);
  press(Key::Enter);
  EXPECT_EQ(clicks, 1);
  press(Key::Space);
  EXPECT_EQ(clicks, 2);
  // Backwards from the first wraps to the last; Space flips the toggle.
  press(Key::BackTab);
  press(Key::BackTab);
  EXPECT_EQ(currentName(), "toggle");
  press(Key::Space);
  EXPECT_TRUE(t.isOn());
  press(Key::Tab);
  EXPECT_EQ(currentName(), "a");

  // A panel of a higher canvas covers everything but its own button: Tab stays on it.
  Canvas& top = makeCanvas(scene(), "Top", 5);
  makePanel(top.gameObject(), "veil", Place::fill(), {0, 0, 0, 100});
  makeButton(top.gameObject(), "close", "x", Place::center({200, 100}));
  step();
  EXPECT_EQ(KeyboardFocus::current(), nullptr);  // "a" is covered now
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"close"}));
  press(Key::Tab);
  press(Key::Tab);
  EXPECT_EQ(currentName(), "close");

  // A press of the pointer ends keyboard focus.
  headless.tap({5, 5});
  EXPECT_EQ(KeyboardFocus::current(), nullptr);
}

TEST_F(UiKeyboard, KeysTheFocusUsesDoNotReachTheScene) {
  KeySpy& spy = scene().create("spy").addComponent<KeySpy>();
  int clicks = 0;
  makeButton(root(), "b", "b", Place::center({300, 100}), [&] { ++clicks; });
  step();
  // Without a focus, Space and Enter belong to the scene.
  press(Key::Space);
  press(Key::Enter);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(spy.seen, (std::vector<Key>{Key::Space, Key::Enter}));
  spy.seen.clear();
  press(Key::Tab);
  press(Key::Space);
  press(Key::Digit3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(spy.seen, (std::vector<Key>{Key::Digit3}));
}

TEST_F(UiKeyboard, ArrowsMoveWithinListsGroupsAndSliders) {
  // A list taller than its area, with a button after it.
  ScrollRect& list =
      makeScroll(root(), "list", Place::at(anchor::TopLeft, {100, -100}, {400, 300}), true, 0);
  int clicked = -1;
  for (int i = 0; i < 8; ++i)
    makeButton(scrollContent(list), "item" + std::to_string(i), std::to_string(i),
               Place::center({0, 100}), [&clicked, i] { clicked = i; });
  makeButton(root(), "after", "after", Place::at(anchor::TopLeft, {100, -500}, {400, 100}));
  ToggleGroup& group = makeToggleGroup(root());
  Toggle& one = makeToggle(root(), "one", "1", Place::at(anchor::TopLeft, {700, -100}, {300, 80}),
                           true, {}, &group);
  Toggle& two = makeToggle(root(), "two", "2", Place::at(anchor::TopLeft, {1000, -100}, {300, 80}),
                           false, {}, &group);
  Slider& slider = makeSlider(root(), "slider", Place::at(anchor::TopLeft, {700, -300}, {500, 60}),
                              1, 5, 3, true);
  step();
  // Items scrolled out of the area are in the order too, as one block where the list is.
  EXPECT_EQ(orderNames(),
            (std::vector<std::string>{"item0", "item1", "item2", "item3", "item4", "item5", "item6",
                                      "item7", "one", "two", "slider", "after"}));

  press(Key::Down);  // no focus yet: the first element
  EXPECT_EQ(currentName(), "item0");
  for (int i = 0; i < 9; ++i) press(Key::Down);  // stops at the end of the list
  EXPECT_EQ(currentName(), "item7");
  EXPECT_LT(list.verticalNormalizedPosition(), 0.01f);  // scrolled to the item
  press(Key::Enter);
  EXPECT_EQ(clicked, 7);
  press(Key::Up);
  EXPECT_EQ(currentName(), "item6");
  press(Key::Tab);  // Tab goes on through the list
  EXPECT_EQ(currentName(), "item7");
  press(Key::Tab);
  EXPECT_EQ(currentName(), "one");

  // In a group the arrows go round its toggles and turn the one reached on.
  press(Key::Right);
  EXPECT_EQ(currentName(), "two");
  EXPECT_TRUE(two.isOn());
  EXPECT_FALSE(one.isOn());
  press(Key::Right);
  EXPECT_TRUE(one.isOn());

  // A horizontal slider: Left and Right change it within its range, Up and Down move on.
  KeyboardFocus::set(&slider);
  press(Key::Right);
  press(Key::Right);
  press(Key::Right);
  EXPECT_FLOAT_EQ(slider.value(), 5);
  press(Key::Left);
  EXPECT_FLOAT_EQ(slider.value(), 4);
  press(Key::Down);
  EXPECT_EQ(currentName(), "after");
}

TEST_F(UiKeyboard, EscapeRunsTheBackActionOfThePanelOnTop) {
  KeySpy& spy = scene().create("spy").addComponent<KeySpy>();
  std::vector<std::string> backs;
  Image& menu = makePanel(root(), "menu", Place::fill(), {0, 0, 0, 255});
  setBackAction(menu, [&] { backs.push_back("menu"); });
  Image& info = makePanel(root(), "info", Place::center({800, 600}), {40, 40, 40, 255});
  setBackAction(info, [&] {
    backs.push_back("info");
    info.gameObject().setActive(false);
  });
  Canvas& other = makeCanvas(scene(), "Other", 3);
  Image& dialog = makePanel(other, "dialog", Place::center({400, 300}), {80, 80, 80, 255});
  setBackAction(dialog, [&] {
    backs.push_back("dialog");
    other.setEnabled(false);
  });
  step();
  press(Key::Escape);
  press(Key::Escape);
  press(Key::Escape);
  EXPECT_EQ(backs, (std::vector<std::string>{"dialog", "info", "menu"}));
  EXPECT_TRUE(spy.seen.empty());

  // Nothing with a back action shown: Escape is left to the scene.
  canvas->setEnabled(false);
  press(Key::Escape);
  EXPECT_EQ(spy.seen, (std::vector<Key>{Key::Escape}));

  // While a text input is edited, Escape ends the edit and goes no further.
  canvas->setEnabled(true);
  InputField& field = makeInput(root(), "name", Place::center({400, 80}), "name");
  step();
  KeyboardFocus::set(&field);
  press(Key::Enter);
  EXPECT_TRUE(field.isFocused());
  headless.type(" 1");
  press(Key::Space);  // typed as text, not an activation
  EXPECT_EQ(field.text(), " 1");
  press(Key::Escape);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(backs.size(), 3u);
}

}  // namespace

namespace {

// A panel of two columns read by columns: its left column from the top, then its right one,
// placed among the other elements where the panel is; Enter with nothing focused presses the
// panel's initial element, and only while that panel is on top.
TEST_F(UiKeyboard, APanelReadByColumnsAndItsInitialElement) {
  auto at = [](float x, float y) { return Place::at(anchor::TopLeft, {x, y}, {300, 100}); };
  makeButton(root(), "above", "above", at(100, -20));
  GameObject& panel =
      makePanel(root(), "panel", Place::center({1400, 600}), {20, 20, 20, 255}).gameObject();
  auto in = [](float x, float y) { return Place::at(anchor::TopLeft, {x, y}, {300, 100}); };
  makeButton(panel, "l1", "l1", in(50, -50));
  makeButton(panel, "r1", "r1", in(900, -50));
  makeButton(panel, "l2", "l2", in(50, -250));
  int presses = 0;
  Button& r2 = makeButton(panel, "r2", "r2", in(900, -250), [&] { ++presses; });
  step();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"above", "l1", "r1", "l2", "r2"}));
  panel.addComponent<ReadByColumns>();
  EXPECT_EQ(orderNames(), (std::vector<std::string>{"above", "l1", "l2", "r1", "r2"}));

  // Without a back action the panel is not a panel on top: Enter presses nothing.
  setInitialFocus(panel, r2);
  press(Key::Enter);
  EXPECT_EQ(presses, 0);
  setBackAction(panel, [] {});
  press(Key::Enter);
  EXPECT_EQ(presses, 1);
  // With the focus on an element, Enter is that element's.
  press(Key::Tab);
  press(Key::Enter);
  EXPECT_EQ(presses, 1);
}

}  // namespace
