// Rect layout: anchors, pivots, sizes and the window scale, and what canvases draw.
#include <gtest/gtest.h>

#include "engine/render/offscreen.h"
#include "engine/ui/demo.h"
#include "engine/ui/ui.h"
#include "support/fixture.h"

namespace {

using namespace eng;
using namespace eng::ui;

class UiLayout : public testing_support::HeadlessTest {
 protected:
  void setWindow(int w, int h) {
    engine().platform.screenWidth = w;
    engine().platform.screenHeight = h;
  }
};

void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.w, w, 0.01f) << what;
  EXPECT_NEAR(r.h, h, 0.01f) << what;
}

TEST_F(UiLayout, AnchorsAndPivotsPlaceRectsAtTwoWindowSizes) {
  Canvas& canvas = makeCanvas(scene(), "Canvas");
  GameObject& c = canvas.gameObject();
  struct Case {
    const char* name;
    Place place;
    // Expected rect as a function of the window (W, H) and the scale s.
    std::function<Rect(float W, float H, float s)> expect;
  };
  const std::vector<Case> cases = {
      {"fill inset", Place::fill(10),
       [](float W, float H, float s) {
         return Rect{10 * s, 10 * s, W - 20 * s, H - 20 * s};
       }},
      {"top-left corner", Place::at(anchor::TopLeft, {20, -20}, {200, 100}),
       [](float, float H, float s) {
         return Rect{20 * s, H - 120 * s, 200 * s, 100 * s};
       }},
      {"bottom-right corner", Place::at(anchor::BottomRight, {-10, 10}, {100, 50}),
       [](float W, float, float s) {
         return Rect{W - 110 * s, 10 * s, 100 * s, 50 * s};
       }},
      {"centre moved", Place::center({400, 200}, {50, -30}),
       [](float W, float H, float s) {
         return Rect{W / 2 + 50 * s - 200 * s, H / 2 - 30 * s - 100 * s, 400 * s, 200 * s};
       }},
      {"top band", Place::top(120, 5),
       [](float W, float H, float s) {
         return Rect{0, H - 125 * s, W, 120 * s};
       }},
      {"right band", Place::right(300),
       [](float W, float H, float s) {
         return Rect{W - 300 * s, 0, 300 * s, H};
       }},
      {"fractions", Place::fraction(0.25f, 0.5f, 0.75f, 1),
       [](float W, float H, float) {
         return Rect{W / 4, H / 2, W / 2, H / 2};
       }},
      {"custom pivot at the centre anchor", Place::center({200, 100}).withPivot({0, 0}),
       [](float W, float H, float s) {
         return Rect{W / 2, H / 2, 200 * s, 100 * s};
       }},
  };
  std::vector<RectTransform*> rects;
  for (const auto& k : cases) rects.push_back(&rectOf(makeRect(c, k.name, k.place)));

  for (auto [W, H] : {std::pair{1920, 1080}, std::pair{1280, 1024}, std::pair{800, 300}}) {
    setWindow(W, H);
    const float s = std::min(W / 1920.f, H / 1080.f);
    EXPECT_FLOAT_EQ(canvasScale(), s);
    expectRect(rectOf(canvas.gameObject()).screenRect(), 0, 0, float(W), float(H),
               "canvas covers the window");
    for (size_t i = 0; i < cases.size(); ++i) {
      Rect want = cases[i].expect(float(W), float(H), s);
      expectRect(rects[i]->screenRect(), want.x, want.y, want.w, want.h, cases[i].name);
    }
  }
}

TEST_F(UiLayout, ChildrenFollowTheirParentAndItsScale) {
  Canvas& canvas = makeCanvas(scene(), "Canvas");
  GameObject& panel = makeRect(canvas, "panel", Place::center({800, 400}));
  GameObject& corner =
      makeRect(panel, "corner", Place::at(anchor::TopRight, {-10, -10}, {100, 50}));
  GameObject& inner = makeRect(panel, "inner", Place::fill(20));
  const Rect p = rectOf(panel).screenRect();
  expectRect(p, 560, 340, 800, 400, "panel");
  expectRect(rectOf(corner).screenRect(), 560 + 800 - 110, 340 + 400 - 60, 100, 50, "corner");
  EXPECT_NEAR(rectOf(inner).size().x, 760, 0.01f);
  // Scaling the panel (as a pop-up tween does) scales its children around its pivot.
  panel.transform().setLocalScale({0.5f, 0.5f, 1});
  expectRect(rectOf(panel).screenRect(), 760, 440, 400, 200, "half panel");
  expectRect(rectOf(corner).screenRect(), 760 + 400 - 55, 440 + 200 - 30, 50, 25, "half corner");
  EXPECT_FLOAT_EQ(rectOf(corner).pixelScale(), 0.5f);
  // The transform's local position moves a rect (position tweens work on panels).
  panel.transform().setLocalScale({1, 1, 1});
  panel.transform().setLocalPosition({100, 0, 0});
  EXPECT_NEAR(rectOf(corner).screenRect().x, 560 + 800 - 110 + 100, 0.01f);
  // setSize on stretched axes adjusts the size delta.
  rectOf(inner).setSize({300, 100});
  EXPECT_NEAR(rectOf(inner).screenRect().w, 300, 0.01f);
}

TEST_F(UiLayout, ListsStackTheirItemsAndFitTheirContent) {
  Canvas& canvas = makeCanvas(scene(), "Canvas");
  ScrollRect& scroll = makeScroll(canvas.gameObject(), "list", Place::center({400, 300}), true, 10);
  GameObject& content = scrollContent(scroll);
  scrollContent(scroll).getComponent<LayoutGroup>()->paddingTop = 5;
  for (int i = 0; i < 3; ++i) makeRect(content, "item" + std::to_string(i), Place::center({0, 50}));
  content.transform().child(1)->gameObject().setActive(false);
  layoutTree(canvas.gameObject());
  EXPECT_NEAR(rectOf(content).size().y, 5 + 50 + 10 + 50, 0.01f);
  const Rect top = rectOf(*content.child("item0")).screenRect();
  const Rect next = rectOf(*content.child("item2")).screenRect();
  EXPECT_NEAR(top.y + top.h, 540 + 150 - 5, 0.01f);
  EXPECT_NEAR(top.y - (next.y + next.h), 10, 0.01f);  // the hidden item takes no room
  EXPECT_NEAR(top.w, 400, 0.01f);

  // A long label in a list is as tall as its wrapped text, so it scrolls whole.
  std::string help;
  for (int i = 0; i < 40; ++i) help += "Строгое окончание игры. ";
  Text& label = makeLabel(content, "help", help, 30, Place::center({0, 10}));
  layoutTree(canvas.gameObject());
  const float h = label.rect().size().y;
  EXPECT_NEAR(h, label.preferredSize(400).y, 1);
  EXPECT_GT(h, 300);
  EXPECT_NEAR(rectOf(content).size().y, 5 + 50 + 10 + 50 + 10 + std::ceil(h), 1);
}

// A label kept to one line takes the largest size at which its text fits the rect's width,
// its designed size when that already fits, and the smallest allowed when nothing does.
TEST_F(UiLayout, ALabelKeptToOneLineIsMadeSmallerOnlyAsFarAsItNeeds) {
  Canvas& canvas = makeCanvas(scene(), "Canvas");
  Text& label = makeLabel(canvas.gameObject(), "line", "", 40, Place::center({630, 90}));
  layoutTree(canvas.gameObject());
  struct Case {
    const char* text;
    bool designed, smallest;
  } cases[] = {{"Ваш ход", true, false},
               {"Ход синих (компьютер): ещё бросок", false, false},
               {"Ход синих (компьютер): ещё бросок, и ещё, и ещё, и ещё один", false, true}};
  for (const Case& c : cases) {
    label.setText(c.text);
    label.fitOneLine(40, 26);
    EXPECT_EQ(label.fontSize == 40, c.designed) << c.text;
    EXPECT_EQ(label.fontSize == 26, c.smallest) << c.text;
    if (c.smallest) continue;
    EXPECT_LE(label.preferredSize().x, 630) << c.text;
    if (c.designed) continue;
    label.fontSize += 2;  // one step larger no longer fits: the largest that does was taken
    EXPECT_GT(label.preferredSize().x, 630) << c.text;
  }
}

// Colour of the pixel at (x, y) with y counted from the bottom, as the UI counts.
const std::uint8_t* pixel(const Texture& t, int x, int y) {
  return t.at(x, t.height() - 1 - y);
}

TEST_F(UiLayout, CanvasesDrawInOrderAndHiddenOnesDoNot) {
  Canvas& low = makeCanvas(scene(), "low", 0);
  Canvas& high = makeCanvas(scene(), "high", 5);
  makePanel(high.gameObject(), "blue", Place::center({400, 400}), {0, 0, 255, 255});
  makePanel(low.gameObject(), "red", Place::fill(), {255, 0, 0, 255});
  Canvas& hidden = makeCanvas(scene(), "hidden", 10);
  makePanel(hidden.gameObject(), "green", Place::fill(), {0, 255, 0, 255});
  hidden.setEnabled(false);
  // A clipped child draws only inside its mask.
  GameObject& mask =
      makeRect(low.gameObject(), "mask", Place::at(anchor::BottomLeft, {0, 0}, {100, 100}));
  mask.addComponent<RectMask>();
  makePanel(mask, "white", Place::at(anchor::BottomLeft, {0, 0}, {300, 300}), {255, 255, 255, 255});
  Text& label = makeLabel(low.gameObject(), "label", "<color=#FFFF00>ЖЖЖЖ</color>", 80,
                          Place::at(anchor::TopLeft, {0, 0}, {600, 200}));
  (void)label;

  // A raw image showing part of a picture: the bottom half (rows counted from the bottom) of a
  // picture whose top row is green and bottom row blue shows blue only.
  auto two = std::make_shared<Texture>(1, 2);
  two->pixels() = {0, 255, 0, 255, 0, 0, 255, 255};
  two->touch();
  RawImage& part = makeRawImage(low.gameObject(), "part",
                                Place::at(anchor::BottomRight, {0, 0}, {200, 200}), two);
  part.uvRect = {0, 0, 1, 0.5f};

  auto frame = renderToTexture(1920, 1080);
  ASSERT_TRUE(frame);
  auto is = [&](int x, int y, int r, int g, int b) {
    const auto* p = pixel(*frame, x, y);
    return p[0] == r && p[1] == g && p[2] == b;
  };
  EXPECT_TRUE(is(960, 540, 0, 0, 255)) << "higher order on top";
  EXPECT_TRUE(is(1500, 300, 255, 0, 0)) << "lower order below";
  EXPECT_TRUE(is(50, 50, 255, 255, 255)) << "inside the mask";
  EXPECT_TRUE(is(200, 200, 255, 0, 0)) << "outside the mask";
  int yellow = 0;
  for (int y = 880; y < 1080; ++y)
    for (int x = 0; x < 600; ++x)
      if (is(x, y, 255, 255, 0)) ++yellow;
  EXPECT_GT(yellow, 500) << "label ink";
  EXPECT_TRUE(is(1820, 20, 0, 0, 255)) << "part of a raw image";
  EXPECT_TRUE(is(1820, 180, 0, 0, 255)) << "part of a raw image";
  // Hiding a canvas's object hides it too; showing the hidden one covers everything.
  hidden.setEnabled(true);
  frame = renderToTexture(1920, 1080);
  EXPECT_TRUE(is(960, 540, 0, 255, 0));
  hidden.gameObject().setActive(false);
  frame = renderToTexture(1920, 1080);
  EXPECT_TRUE(is(960, 540, 0, 0, 255));
}

}  // namespace

namespace {

TEST_F(UiLayout, DemoSceneShowsEveryWidget) {
  eng::ui::registerUiDemo();
  eng::loadScene("demo_ui");
  step(3);
  ASSERT_EQ(engine().scenes.activeName(), "demo_ui");
  for (const char* name : {"title", "play", "classic", "modern", "pauseHelp", "inputID", "pswId",
                           "games", "mediaraw", "shadowed"})
    EXPECT_NE(eng::find(name), nullptr) << name;
  auto frame = eng::renderToTexture(1280, 720);
  ASSERT_TRUE(frame);
  if (const char* out = std::getenv("VELMORA_UI_DEMO_PNG")) eng::savePng(*frame, out);
  // The password is masked, the slider's label follows the slider.
  auto* pw = eng::find("pswId")->getComponent<eng::ui::InputField>();
  EXPECT_EQ(pw->textComponent->text, "******");
}

}  // namespace
