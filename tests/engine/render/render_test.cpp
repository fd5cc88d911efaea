// Off-screen pictures of small scenes, checked at known pixels; camera maths; the die's faces;
// overlays; texture caching and pre-scaling of large pictures.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/render/components.h"
#include "engine/render/demo_scene.h"
#include "engine/render/offscreen.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/world.h"
#include "support/fixture.h"

namespace {

using eng::Color;
using eng::TexturePtr;
using eng::Vec3;

TexturePtr solid(int w, int h, Color c) {
  auto t = std::make_shared<eng::Texture>(w, h);
  t->fill(c.r, c.g, c.b, c.a);
  return t;
}

Color pixel(const eng::Texture& t, int x, int yFromBottom) {
  const auto* p = t.at(x, t.height() - 1 - yFromBottom);
  return {p[0], p[1], p[2], p[3]};
}

bool near(Color a, Color b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

constexpr Color kBackground{10, 20, 30, 255};
constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A 200 x 100 picture under a camera of orthographic size 5: 10 pixels per world unit, the
// world origin at pixel (100, 50).
class RenderTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& o = scene().create("Main Camera");
    o.transform().setLocalPosition({0, 0, -10});
    cam = &o.addComponent<eng::Camera>();
    cam->orthographicSize = 5;
    cam->background = kBackground;
  }
  // A sprite of 1 x 1 world unit (100 pixels at 100 per unit).
  eng::SpriteRenderer& square(Vec3 at, Color c, int order = 0) {
    auto& o = scene().create("sq");
    o.transform().setLocalPosition(at);
    auto& s = o.addComponent<eng::SpriteRenderer>();
    s.sprite = solid(100, 100, {255, 255, 255, 255});
    s.color = c;
    s.sortingOrder = order;
    return s;
  }
  std::shared_ptr<eng::Texture> shot() {
    auto t = eng::renderToTexture(200, 100);
    EXPECT_TRUE(t);
    return t;
  }
  eng::Camera* cam = nullptr;
};

TEST_F(RenderTest, SpritesLandAtTheirPlaceWithTheirColour) {
  square({2, 1, 0}, kRed);  // pixels 115..125 x 55..65
  auto& tall = square({-3, -2, 0}, kGreen);
  tall.transform().setLocalScale({1, 2, 1});  // pixels 65..75 x 20..40
  auto t = shot();
  ASSERT_TRUE(t);
  struct Case {
    int x, y;
    Color want;
  } cases[] = {{120, 60, kRed},        {116, 56, kRed},        {124, 64, kRed},
               {113, 60, kBackground}, {120, 67, kBackground}, {70, 22, kGreen},
               {70, 38, kGreen},       {70, 42, kBackground},  {5, 5, kBackground}};
  for (const Case& c : cases) EXPECT_EQ(pixel(*t, c.x, c.y), c.want) << "at " << c.x << "," << c.y;
}

TEST_F(RenderTest, HalfTransparentSpriteBlendsOverTheOneBelow) {
  square({0, 0, 0}, kRed, 0);
  square({0.5f, 0, 0}, {0, 0, 255, 128}, 1);
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_TRUE(near(pixel(*t, 102, 50), {127, 0, 128, 255})) << str(pixel(*t, 102, 50));
  EXPECT_EQ(pixel(*t, 97, 50), kRed);
  // Over the background only.
  EXPECT_TRUE(near(pixel(*t, 108, 50), {5, 10, 143, 255})) << str(pixel(*t, 108, 50));
}

TEST_F(RenderTest, SortingOrderThenFartherFirst) {
  // Higher sorting order draws on top even when farther away.
  square({-5, 0, 5}, kBlue, 2);
  square({-5, 0, 0}, kRed, 1);
  // Same order: the nearer one (smaller z) draws on top, whatever the creation order.
  square({5, 0, 0}, kGreen, 0);
  square({5, 0, 3}, kRed, 0);
  // Behind the camera: not drawn.
  square({0, 0, -20}, kRed, 5);
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_EQ(pixel(*t, 50, 50), kBlue);
  EXPECT_EQ(pixel(*t, 150, 50), kGreen);
  EXPECT_EQ(pixel(*t, 100, 50), kBackground);

  // A second screen camera of higher depth draws after the first; without clearing it keeps
  // the first one's picture under its own.
  auto& o = scene().create("Second Camera");
  o.transform().setLocalPosition({100, 0, -10});
  auto& second = o.addComponent<eng::Camera>();
  second.depth = 1;
  second.orthographicSize = 5;
  second.clearBackground = false;
  square({100, 0, 0}, kRed);
  t = shot();
  EXPECT_EQ(pixel(*t, 100, 50), kRed);
  EXPECT_EQ(pixel(*t, 50, 50), kBlue);
  second.clearBackground = true;
  t = shot();
  EXPECT_EQ(pixel(*t, 50, 50), (Color{30, 30, 30, 255}));
}

TEST_F(RenderTest, HiddenSpritesAreNotDrawn) {
  square({0, 0, 0}, kRed).gameObject().setActive(false);
  square({0, 0, 0}, kGreen).setEnabled(false);
  square({0, 0, 0}, {0, 0, 255, 0});
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_EQ(pixel(*t, 100, 50), kBackground);
}

TEST_F(RenderTest, FlipPivotAndRotation) {
  // Left half red, right half green.
  auto pic = std::make_shared<eng::Texture>(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      auto* p = &pic->pixels()[(size_t(y) * 100 + x) * 4];
      p[0] = x < 50 ? 255 : 0;
      p[1] = x < 50 ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  pic->touch();
  auto add = [&](Vec3 at, bool flipX, Vec3 euler, eng::Vec2 pivot) {
    auto& s = square(at, {255, 255, 255, 255});
    s.sprite = pic;
    s.flipX = flipX;
    s.pivot = pivot;
    s.transform().setLocalEulerAngles(euler);
  };
  add({-6, 0, 0}, false, {}, {0.5f, 0.5f});                // plain: 35..45, red left
  add({-3, 0, 0}, true, {}, {0.5f, 0.5f});                 // mirrored: 65..75, green left
  add({0, 0, 0}, false, {0, 0, 180}, {0.5f, 0.5f});        // half turn: 95..105, green left
  add({6, 0, 0}, false, {0, 0, 90}, {0.5f, 0.5f});         // quarter turn: red at the bottom
  add({-8.5f, 3.5f, 0}, false, {0, 0, 45}, {0.5f, 0.5f});  // a diamond around (15, 85)
  add({3, 0, 0}, false, {}, {0, 0});                       // pivot at the corner: 130..140 x 50..60
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_EQ(pixel(*t, 37, 50), kRed);
  EXPECT_EQ(pixel(*t, 43, 50), kGreen);
  EXPECT_EQ(pixel(*t, 67, 50), kGreen);
  EXPECT_EQ(pixel(*t, 73, 50), kRed);
  EXPECT_EQ(pixel(*t, 97, 50), kGreen);
  EXPECT_EQ(pixel(*t, 103, 50), kRed);
  EXPECT_EQ(pixel(*t, 160, 46), kRed);
  EXPECT_EQ(pixel(*t, 160, 54), kGreen);
  EXPECT_EQ(pixel(*t, 156, 58), kBackground);
  EXPECT_EQ(pixel(*t, 13, 83), kRed);
  EXPECT_EQ(pixel(*t, 9, 85), kRed);
  EXPECT_EQ(pixel(*t, 17, 87), kGreen);
  EXPECT_EQ(pixel(*t, 9, 79), kBackground);
  EXPECT_EQ(pixel(*t, 21, 91), kBackground);
  EXPECT_EQ(pixel(*t, 132, 55), kRed);
  EXPECT_EQ(pixel(*t, 128, 55), kBackground);
  EXPECT_EQ(pixel(*t, 132, 48), kBackground);
}

TEST_F(RenderTest, ChangedPicturesAreUploadedAgain) {
  auto& s = square({0, 0, 0}, {255, 255, 255, 255});
  eng::OffscreenRenderer r(200, 100);
  ASSERT_TRUE(r.ok());
  r.drawFrame();
  EXPECT_EQ(pixel(*r.capture(), 100, 50), (Color{255, 255, 255, 255}));
  s.sprite->fill(0, 0, 255, 255);  // fill() marks the picture changed
  r.drawFrame();
  EXPECT_EQ(pixel(*r.capture(), 100, 50), kBlue);
  // After the device lost its textures every picture uploads again.
  r.renderer().forgetUploads();
  r.drawFrame();
  EXPECT_EQ(pixel(*r.capture(), 100, 50), kBlue);
}

// Face colours by number; face 1 faces the camera after a half turn about y.
constexpr Color kFaceColours[6] = {{200, 40, 40, 255},  {40, 200, 40, 255},  {40, 40, 200, 255},
                                   {200, 200, 40, 255}, {200, 40, 200, 255}, {40, 200, 200, 255}};

eng::DieMesh& addDie(eng::Scene& scene, Vec3 euler) {
  auto& o = scene.create("Die");
  o.transform().setLocalEulerAngles(euler);
  auto& d = o.addComponent<eng::DieMesh>();
  for (int i = 0; i < 6; ++i) d.faces[size_t(i)] = solid(8, 8, kFaceColours[i]);
  d.size = 2;
  return d;
}

TEST_F(RenderTest, DieShowsTheFaceTurnedToTheCamera) {
  auto& die = addDie(scene(), {0, 180, 0});
  auto t = shot();
  ASSERT_TRUE(t);
  // Face on: full colour, the whole 20 x 20 pixel square.
  EXPECT_TRUE(near(pixel(*t, 100, 50), kFaceColours[0])) << str(pixel(*t, 100, 50));
  EXPECT_TRUE(near(pixel(*t, 92, 42), kFaceColours[0]));
  EXPECT_EQ(pixel(*t, 100, 62), kBackground);
  // The tint multiplies the face.
  die.tint = {255, 128, 255, 255};
  t = shot();
  EXPECT_TRUE(near(pixel(*t, 100, 50), {200, 20, 40, 255})) << str(pixel(*t, 100, 50));
}

TEST_F(RenderTest, DieDropsBackFacesAndShadesSideFaces) {
  const eng::Rect vp{0, 0, 200, 100};
  struct Case {
    Vec3 euler;
    std::vector<int> visible;
  } cases[] = {
      {{0, 0, 0}, {6}},         {{0, 180, 0}, {1}},
      {{0, 90, 0}, {2}},   // +x turned towards the camera
      {{90, 0, 0}, {3}},   // -y turned towards the camera
      {{-90, 0, 0}, {4}},  // +y turned towards the camera
      {{30, 30, 0}, {2, 3, 6}},
  };
  for (const Case& c : cases) {
    eng::Engine::reset();
    scene().create("cam").addComponent<eng::Camera>().orthographicSize = 5;
    auto& die = addDie(scene(), c.euler);
    auto faces = eng::visibleDieFaces(die, *eng::Camera::main(), vp);
    std::vector<int> got;
    for (const auto& f : faces) got.push_back(f.number);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.visible) << "angles " << c.euler.x << "," << c.euler.y;
    // A face seen at an angle is darker than one seen face on, never black.
    for (const auto& f : faces) {
      EXPECT_LE(f.color.r, 255);
      EXPECT_GE(f.color.r, 80);
    }
  }
  // Tilted by 30 degrees about x only: face 6 brighter than face 3.
  eng::Engine::reset();
  scene().create("cam").addComponent<eng::Camera>().orthographicSize = 5;
  auto& die = addDie(scene(), {30, 0, 0});
  auto faces = eng::visibleDieFaces(die, *eng::Camera::main(), vp);
  ASSERT_EQ(faces.size(), 2u);
  const auto& front = faces[0].number == 6 ? faces[0] : faces[1];
  const auto& side = faces[0].number == 6 ? faces[1] : faces[0];
  EXPECT_EQ(side.number, 3);
  EXPECT_GT(front.color.r, side.color.r);
}

TEST_F(RenderTest, CameraScreenWorldRoundTrip) {
  engine().platform.screenWidth = 1920;
  engine().platform.screenHeight = 1080;
  cam->transform().setLocalPosition({3, -2, -10});
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{3, -2, 1}, Vec3{-7.5f, 4.25f, 2}}) {
    Vec3 s = cam->worldToScreenPoint(w);
    Vec3 back = cam->screenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
  }
  // The camera's position is the middle of the screen; the top edge is orthographicSize up.
  Vec3 top = cam->screenToWorldPoint({960, 1080, 0});
  EXPECT_NEAR(top.x, 3, 1e-4);
  EXPECT_NEAR(top.y, 3, 1e-4);
}

TEST_F(RenderTest, ViewportCameraPicksWhereItDraws) {
  // The right half of the picture: the camera's position appears at x = 150.
  cam->viewport = {0.5f, 0, 0.5f, 1};
  engine().platform.screenWidth = 200;
  engine().platform.screenHeight = 100;
  square({1, 1, 0}, kRed);
  const Vec3 s = cam->worldToScreenPoint({1, 1, 0});
  EXPECT_NEAR(s.x, 160, 1e-3);
  EXPECT_NEAR(s.y, 60, 1e-3);
  const Vec3 w = cam->screenToWorldPoint({160, 60, 0});
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 1, 1e-4);
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_EQ(pixel(*t, 160, 60), kRed);
  EXPECT_EQ(pixel(*t, 50, 50), (Color{0, 0, 0, 255}));  // outside every viewport
}

TEST_F(RenderTest, TargetCameraDrawsIntoItsPictureAndOverlaysShowIt) {
  square({50, 0, 0}, kGreen);  // far from the main camera
  auto& o = scene().create("Zoom Camera");
  o.transform().setLocalPosition({50, 0, -10});
  auto& zoom = o.addComponent<eng::Camera>();
  zoom.orthographicSize = 1;  // the 1-unit square fills half of a 40 x 40 target
  zoom.background = {0, 0, 0, 255};
  zoom.targetTexture = std::make_shared<eng::Texture>(40, 40);
  EXPECT_EQ(eng::Camera::main(), cam);

  // Shows the target at the left of the screen, as an image widget would; then its right half
  // stretched over 40 x 40 pixels; then the whole of it turned a little.
  const int id = eng::addOverlay(0, [&](eng::Renderer& r) {
    r.drawTexture(*zoom.targetTexture, {0, 0, 40, 40}, {255, 255, 255, 255});
    const eng::Vec2 crop[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const eng::Vec2 part[4] = {{0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}};
    eng::Vec2 at[4];
    for (int i = 0; i < 4; ++i) at[i] = crop[i] + eng::Vec2{0, 50};
    r.drawQuad(zoom.targetTexture.get(), at, {255, 255, 255, 255}, part);
    const eng::Vec2 turned[4] = {{150, 25}, {175, 30}, {170, 55}, {145, 50}};
    r.drawQuad(zoom.targetTexture.get(), turned, {255, 255, 255, 255});
  });
  auto t = shot();
  eng::removeOverlay(id);
  ASSERT_TRUE(t);
  const eng::Texture& target = *zoom.targetTexture;
  EXPECT_EQ(pixel(target, 20, 20), kGreen);
  EXPECT_EQ(pixel(target, 2, 2), (Color{0, 0, 0, 255}));
  EXPECT_EQ(pixel(*t, 20, 20), kGreen);
  EXPECT_EQ(pixel(*t, 2, 2), (Color{0, 0, 0, 255}));
  EXPECT_EQ(pixel(*t, 100, 50), kBackground);
  EXPECT_EQ(pixel(*t, 10, 70), kGreen);
  EXPECT_EQ(pixel(*t, 30, 70), (Color{0, 0, 0, 255}));
  EXPECT_EQ(pixel(*t, 160, 40), kGreen);
  EXPECT_EQ(pixel(*t, 146, 27), kBackground);

  // Drawn again by a renderer kept across frames: the pixels follow only when asked for.
  eng::OffscreenRenderer r(200, 100);
  zoom.targetTexture->fill(1, 2, 3, 255);
  r.drawFrame();
  EXPECT_EQ(pixel(target, 20, 20), (Color{1, 2, 3, 255}));
  zoom.readBackPixels = true;
  r.drawFrame();
  EXPECT_EQ(pixel(target, 20, 20), kGreen);
}

TEST_F(RenderTest, OverlaysDrawLowestOrderFirstAndCanBeRemoved) {
  std::vector<int> calls;
  const int top = eng::addOverlay(10, [&](eng::Renderer& r) {
    calls.push_back(10);
    r.fillRect({0, 0, 50, 50}, kBlue);
  });
  const int bottom = eng::addOverlay(-5, [&](eng::Renderer& r) {
    calls.push_back(-5);
    r.fillRect({0, 0, 100, 100}, kRed);
  });
  auto t = shot();
  ASSERT_TRUE(t);
  EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
  EXPECT_EQ(pixel(*t, 10, 10), kBlue);
  EXPECT_EQ(pixel(*t, 70, 70), kRed);
  eng::removeOverlay(top);
  calls.clear();
  t = shot();
  EXPECT_EQ(calls, (std::vector<int>{-5}));
  EXPECT_EQ(pixel(*t, 10, 10), kRed);
  eng::removeOverlay(bottom);
}

TEST_F(RenderTest, ClipLimitsDrawing) {
  const int id = eng::addOverlay(0, [](eng::Renderer& r) {
    const eng::Rect clip{20, 10, 30, 30};
    r.setClip(&clip);
    r.fillRect({0, 0, 200, 100}, kRed);
    r.setClip(nullptr);
  });
  auto t = shot();
  eng::removeOverlay(id);
  ASSERT_TRUE(t);
  EXPECT_EQ(pixel(*t, 25, 15), kRed);
  EXPECT_EQ(pixel(*t, 48, 38), kRed);
  EXPECT_EQ(pixel(*t, 15, 15), kBackground);
  EXPECT_EQ(pixel(*t, 25, 45), kBackground);
}

TEST_F(RenderTest, PngIsWrittenAndReadsBack) {
  square({0, 0, 0}, kRed);
  const auto file = (dataDir / "shot.png").string();
  ASSERT_TRUE(eng::renderToPng(file, 200, 100));
  auto back = eng::Texture::load(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 200);
  EXPECT_EQ(back->height(), 100);
  EXPECT_EQ(pixel(*back, 100, 50), kRed);
  EXPECT_FALSE(eng::renderToPng((dataDir / "missing" / "x.png").string(), 200, 100));
  EXPECT_FALSE(eng::renderToPng(file, 0, 100));
}

// A large picture drawn smaller: while its size changes it is drawn with the nearest filter,
// once still it is pre-scaled; either way it matches a plain linear drawing closely.
TEST_F(RenderTest, PrescaledLargePictureMatchesLinearDrawing) {
  auto pic = std::make_shared<eng::Texture>(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      auto* p = &pic->pixels()[(size_t(y) * 400 + x) * 4];
      p[0] = std::uint8_t(x * 255 / 399);
      p[1] = std::uint8_t(y * 255 / 299);
      p[2] = 100;
      p[3] = 255;
    }
  pic->touch();
  auto& s = square({0, 0, 0}, {255, 255, 255, 255});
  s.sprite = pic;
  s.pixelsPerUnit = 26.f;  // about 154 x 115 pixels on screen, partly outside
  s.flipY = true;
  // Two tinted, half-transparent tokens sharing one picture, drawn smaller than it.
  for (float x : {-3.f, 3.f}) {
    auto& token = square({x, 1, -1}, {255, 128, 0, 200}, 1);
    token.sprite = solid(64, 64, {200, 220, 255, 255});
    token.pixelsPerUnit = 40;
  }

  eng::OffscreenRenderer plain(200, 100), fast(200, 100);
  fast.renderer().setPrescaleMinPixels(1);
  plain.drawFrame();
  auto want = plain.capture();
  for (int frame = 0; frame < 4; ++frame) {
    fast.drawFrame();
    auto got = fast.capture();
    int worst = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        Color a = pixel(*want, x, y), b = pixel(*got, x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      }
    EXPECT_LE(worst, 6) << "frame " << frame;
  }
}

// A picture scaled up and reaching past every edge of the target is drawn in pieces; the
// result must match the same drawing made on a larger target where it fits.
TEST_F(RenderTest, PictureReachingPastTheEdgesMatchesOneThatFits) {
  auto pic = std::make_shared<eng::Texture>(64, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const int block = (y / 8) * 8 + x / 8;  // 8 x 8 texel blocks of distinct colours
      auto* p = &pic->pixels()[(size_t(y) * 64 + x) * 4];
      p[0] = std::uint8_t(block * 37);
      p[1] = std::uint8_t(block * 91);
      p[2] = std::uint8_t(x * 4);
      p[3] = 255;
    }
  pic->touch();
  for (bool mirrored : {false, true}) {
    const eng::Vec2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    auto drawAt = [&](float ox, float oy) {
      return eng::addOverlay(0, [=](eng::Renderer& r) {
        const float x = -37.3f + ox, y = -21.7f + oy, w = 300.6f, h = 180.2f;
        const eng::Vec2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        r.drawQuad(pic.get(), c, {255, 255, 255, 255}, mirrored ? uv : nullptr);
      });
    };
    eng::OffscreenRenderer small(200, 100), large(600, 400);
    small.renderer().setFilter(eng::SdlRenderer::Filter::Nearest);
    large.renderer().setFilter(eng::SdlRenderer::Filter::Nearest);
    int id = drawAt(0, 0);
    small.drawFrame();
    eng::removeOverlay(id);
    id = drawAt(200, 150);
    large.drawFrame();
    eng::removeOverlay(id);
    auto a = small.capture(), b = large.capture();
    // Rounding may place a texel border one pixel apart, never more.
    int off = 0;
    for (int y = 1; y < 99; ++y)
      for (int x = 1; x < 199; ++x) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx)
            found = pixel(*a, x, y) == pixel(*b, x + 200 + dx, y + 150 + dy);
        off += !found;
      }
    EXPECT_EQ(off, 0) << (mirrored ? "mirrored" : "upright");
    // Both edges of the small picture are covered, nothing of the background shows.
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}})
      EXPECT_NE(pixel(*a, x, y), (Color{0, 0, 0, 255})) << x << "," << y;
  }
}

// A scaled picture reaching past the target's edges, drawn in clipped pieces that cut through
// texels, lands every texel exactly where the picture drawn whole puts it: with the nearest
// filter each pixel shows the texel under its centre (edge columns and rows included), and the
// linear filter gives the pieces the very pixels of the whole, each the bilinear blend of the
// four texels around its centre in whole numbers (across, then down, rounded once).
TEST_F(RenderTest, ScaledPictureDrawnInClippedPiecesMatchesItDrawnWhole) {
  auto texels = [](int w, int h) {
    auto pic = std::make_shared<eng::Texture>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto* p = &pic->pixels()[(size_t(y) * w + x) * 4];
        p[0] = std::uint8_t(x * 7 + y * 3);
        p[1] = std::uint8_t(y * 11 + x);
        p[2] = std::uint8_t((x ^ y) * 5);
        p[3] = 255;
      }
    pic->touch();
    return pic;
  };
  struct Case {
    const char* what;
    int w, h;            // picture
    float x, y, dw, dh;  // where it is drawn, y up
    bool mirrored;
  };
  const Case cases[] = {
      {"magnified", 64, 48, -37.3f, -21.7f, 300.6f, 180.2f, false},
      {"magnified, mirrored", 64, 48, -37.3f, -21.7f, 300.6f, 180.2f, true},
      {"minified", 512, 384, -41.6f, -33.2f, 301.f, 177.4f, false},
      {"past one edge only", 40, 30, 120.4f, 20.2f, 133.f, 61.f, false},
      {"odd visible width, mirrored", 37, 23, 131.4f, -5.2f, 90.f, 60.f, true},
  };
  // Pieces of the 200 x 100 target, cut at pixels that are no texel border.
  const float xs[] = {0, 61, 137, 200}, ys[] = {0, 43, 100};
  for (const Case& c : cases) {
    auto pic = texels(c.w, c.h);
    const eng::Vec2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    const eng::Vec2 corners[4] = {
        {c.x, c.y}, {c.x + c.dw, c.y}, {c.x + c.dw, c.y + c.dh}, {c.x, c.y + c.dh}};
    for (auto filter : {eng::SdlRenderer::Filter::Nearest, eng::SdlRenderer::Filter::Linear}) {
      auto draw = [&](bool pieces) {
        eng::OffscreenRenderer r(200, 100);
        r.renderer().setFilter(filter);
        const int id = eng::addOverlay(0, [&](eng::Renderer& rr) {
          for (int j = 0; j < (pieces ? 2 : 1); ++j)
            for (int i = 0; i < (pieces ? 3 : 1); ++i) {
              const eng::Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
              if (pieces) rr.setClip(&piece);
              rr.drawQuad(pic.get(), corners, {255, 255, 255, 255}, c.mirrored ? uv : nullptr);
            }
          rr.setClip(nullptr);
        });
        r.drawFrame();
        eng::removeOverlay(id);
        return r.capture();
      };
      auto whole = draw(false), cut = draw(true);
      // The drawn rect on whole pixels, rows counted from the top.
      const int left = int(std::lround(c.x)), right = int(std::lround(c.x + c.dw));
      const int top = int(std::lround(100 - c.y - c.dh)), bottom = int(std::lround(100 - c.y));
      // The texel coordinate under a pixel's centre for the linear filter, in the renderer's
      // own float steps.
      auto texel = [](int k, int size, int n, bool mirror) {
        float d = float(k) + 0.5f;
        if (mirror) d = float(size) - d;
        return std::clamp(d * (float(n) / float(size)) - 0.5f, 0.f, float(n - 1));
      };
      int wrong = 0, differ = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
          differ += std::memcmp(whole->at(x, y), cut->at(x, y), 4) != 0;
          if (filter == eng::SdlRenderer::Filter::Linear) {
            if (x < left || x >= right || y < top || y >= bottom) continue;
            const float u = texel(x - left, right - left, c.w, c.mirrored);
            const float v = texel(y - top, bottom - top, c.h, false);
            const int x0 = int(u), x1 = std::min(c.w - 1, x0 + 1);
            const int y0 = int(v), y1 = std::min(c.h - 1, y0 + 1);
            const unsigned fx = unsigned((u - float(x0)) * 256),
                           fy = unsigned((v - float(y0)) * 256);
            for (int k = 0; k < 4; ++k) {
              auto across = [&](int row) {
                return pic->at(x0, row)[k] * (256 - fx) + pic->at(x1, row)[k] * fx;
              };
              const unsigned want = (across(y0) * (256 - fy) + across(y1) * fy + 32768) >> 16;
              wrong += cut->at(x, y)[k] != want;
            }
            continue;
          }
          const std::uint8_t* want = nullptr;
          if (x >= left && x < right && y >= top && y < bottom) {
            int k = x - left;
            if (c.mirrored) k = right - left - 1 - k;
            const int tx = int((2LL * k + 1) * c.w / (2LL * (right - left)));
            const int ty = int((2LL * (y - top) + 1) * c.h / (2LL * (bottom - top)));
            want = pic->at(tx, ty);
          }
          if (want && std::memcmp(cut->at(x, y), want, 4) != 0) ++wrong;
        }
      const char* f = filter == eng::SdlRenderer::Filter::Nearest ? "nearest" : "linear";
      EXPECT_EQ(differ, 0) << c.what << ", " << f << ": pixels where the pieces differ";
      EXPECT_EQ(wrong, 0) << c.what << ", " << f << ": pixels not showing the texels under them";
    }
  }
}

// Large translucent fills on the software renderer give the very pixels SDL's own blended fill
// gives (fractional rects, rects past the edges, under a clip, alphas from 1 to 254) over a
// background of varied colours.
TEST_F(RenderTest, TranslucentFillsMatchSdlsOwnBlendedFill) {
  auto backdrop = std::make_shared<eng::Texture>(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      auto* p = &backdrop->pixels()[(size_t(y) * 400 + x) * 4];
      p[0] = std::uint8_t(x), p[1] = std::uint8_t(y * 2), p[2] = std::uint8_t(x + y);
      p[3] = std::uint8_t(255 - (x & 7));
    }
  backdrop->touch();
  struct Case {
    eng::Rect rect;  // y up
    Color c;
    bool clipped;
  };
  const Case cases[] = {
      {{10.4f, 20.7f, 350.3f, 230.6f}, {200, 30, 90, 110}, false},
      {{-15.2f, -7.9f, 380.5f, 260.2f}, {0, 0, 0, 150}, false},
      {{50.5f, 60.5f, 400.f, 300.f}, {255, 255, 255, 1}, false},
      {{0, 0, 400, 300}, {20, 200, 60, 254}, false},
      {{30, 10, 340, 280}, {90, 90, 250, 128}, true},
  };
  const eng::Rect clip{47.f, 23.f, 301.f, 241.f};
  for (const Case& c : cases) {
    eng::OffscreenRenderer ours(400, 300), sdls(400, 300);
    for (auto* r : {&ours, &sdls}) {
      r->renderer().drawTexture(*backdrop, {0, 0, 400, 300}, {255, 255, 255, 255});
      if (c.clipped) r->renderer().setClip(&clip);
    }
    ours.renderer().fillRect(c.rect, c.c);
    SDL_Renderer* s = sdls.renderer().sdl();
    const SDL_FRect f{c.rect.x, 300 - c.rect.y - c.rect.h, c.rect.w, c.rect.h};
    SDL_SetRenderDrawBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(s, c.c.r, c.c.g, c.c.b, c.c.a);
    SDL_RenderFillRectF(s, &f);
    SDL_RenderFlush(s);
    auto a = ours.capture(), b = sdls.capture();
    int off = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) off += std::memcmp(a->at(x, y), b->at(x, y), 4) != 0;
    EXPECT_EQ(off, 0) << "fill of alpha " << int(c.c.a) << (c.clipped ? " under a clip" : "");
  }
}

TEST_F(RenderTest, DemoSceneShowsItsSpritesTextAndDie) {
  eng::demo::registerRenderDemo();
  eng::loadScene("demo_render");
  step();
  ASSERT_EQ(eng::scenes().activeName(), "demo_render");
  auto t = eng::renderToTexture(320, 180);
  ASSERT_TRUE(t);
  // 18 pixels per unit, origin at (160, 90): the red square at (-4.5, 1.5).
  EXPECT_EQ(pixel(*t, 79, 117), (Color{220, 50, 50, 255}));
  // Around the die at (2.5, -0.5): a light face with dark pips.
  int light = 0, dark = 0, bright = 0;
  for (int y = 65; y < 97; ++y)
    for (int x = 189; x < 221; ++x) {
      const Color c = pixel(*t, x, y);
      light += c.r > 200 && c.g > 200;
      dark += c.r < 60 && c.g < 60;
    }
  // Text above: white and yellow letters over the green backdrop.
  for (int y = 140; y < 156; ++y)
    for (int x = 110; x < 260; ++x) bright += pixel(*t, x, y).r > 200;
  EXPECT_GT(light, 300);
  EXPECT_GT(dark, 5);
  EXPECT_GT(bright, 40);
}

}  // namespace

// A soft shadow stretched under a board: with the board named as its cover only the strips
// around the board are drawn, also while the board reaches past the view's edges, and the
// picture matches drawing the whole shadow, still, zoomed past the edges and while the scale
// changes; a board with a transparent hole hides
// nothing, so the shadow shows through it as before.
TEST_F(RenderTest, ShadowUnderAnOpaqueBoardDrawsTheSameAsTheWholeShadow) {
  auto shadowPic = std::make_shared<eng::Texture>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      auto* p = &shadowPic->pixels()[(size_t(y) * 32 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = std::uint8_t(std::min({x, y, 31 - x, 31 - y}) * 16 + 15);
    }
  shadowPic->touch();
  auto boardPic = std::make_shared<eng::Texture>(120, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      auto* p = &boardPic->pixels()[(size_t(y) * 120 + x) * 4];
      p[0] = std::uint8_t(x * 2), p[1] = std::uint8_t(y * 3), p[2] = 90, p[3] = 255;
    }
  cam->background = {230, 230, 230, 255};  // light, so that the shadow's faint edge shows
  for (bool holed : {false, true}) {
    if (holed)
      for (int y = 30; y < 50; ++y)
        for (int x = 50; x < 70; ++x) boardPic->pixels()[(size_t(y) * 120 + x) * 4 + 3] = 0;
    for (bool prescaled : {false, true}) {
      // The same board twice, each with pictures of its own and drawn by its own renderer, so
      // that both renderers see the same placements: one with the cover, one without.
      struct Board {
        eng::GameObject* root;
        eng::SpriteRenderer* shadow;
      };
      auto makeBoard = [&](bool covered) {
        auto& root = scene().create("GameGeneral");
        auto& board = square({0.13f, -0.07f, 0}, {255, 255, 255, 255}, 1);
        board.sprite = std::make_shared<eng::Texture>(*boardPic);
        board.sprite->touch();
        board.pixelsPerUnit = 11.3f;
        board.gameObject().setParent(&root);
        auto& shadow = square({0.25f, -0.25f, 0.2f}, {0, 0, 0, 170}, 0);
        shadow.sprite = std::make_shared<eng::Texture>(*shadowPic);
        shadow.sprite->touch();
        shadow.gameObject().setParent(&root);
        shadow.gameObject().transform().setLocalScale({38.f, 26.f, 1});
        if (covered) shadow.coveredBy = &board;
        return Board{&root, &shadow};
      };
      Board whole = makeBoard(false), strips = makeBoard(true);
      eng::OffscreenRenderer wholeR(200, 100), stripsR(200, 100);
      for (auto* r : {&wholeR, &stripsR}) r->renderer().setPrescaleMinPixels(prescaled ? 1 : 0);
      for (float scale : {1.f, 1.f, 1.f, 1.37f, 1.52f, 1.52f, 1.52f, 2.6f, 2.6f}) {
        for (Board* b : {&whole, &strips}) b->root->transform().setLocalScale({scale, scale, 1});
        strips.root->setActive(false);
        wholeR.drawFrame();
        whole.root->setActive(false);
        strips.root->setActive(true);
        stripsR.drawFrame();
        whole.root->setActive(true);
        auto want = wholeR.capture(), got = stripsR.capture();
        // Pre-scaled, every piece is resampled by the renderer itself: the very same pixels.
        // Otherwise SDL scales the whole shadow lying in view, which may sample a fraction of a
        // texel apart from the pieces: every pixel must be near a pixel of the whole drawing
        // at most one pixel away.
        auto close = [](Color a, Color b) { return near(a, b, 8); };
        int off = 0;
        for (int y = prescaled ? 0 : 1; y < (prescaled ? 100 : 99); ++y)
          for (int x = prescaled ? 0 : 1; x < (prescaled ? 200 : 199); ++x) {
            if (prescaled) {
              off += pixel(*got, x, y) != pixel(*want, x, y);
              continue;
            }
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
              for (int dx = -1; dx <= 1 && !found; ++dx)
                found = close(pixel(*got, x, y), pixel(*want, x + dx, y + dy));
            off += !found;
          }
        EXPECT_EQ(off, 0) << (holed ? "holed" : "opaque") << (prescaled ? " prescaled" : "")
                          << " at scale " << scale;
      }
      eng::destroy(*whole.root);
      eng::destroy(*strips.root);
      step();
    }
  }
}

// Pictures drawn by hand are written straight into the screen's surface when the renderer
// knows it: the result must be the very pixels SDL's own copies give through a scratch
// picture, for the off-screen surface's channel order and for the window's.
// A turned picture that stays is blended in from the pixels filled the frames before; moved
// (even within the same whole pixels), tinted otherwise or clipped otherwise it is filled again:
// each frame matches a renderer that draws that frame alone.
TEST_F(RenderTest, TurnedPictureKeptWhileItStaysIsFilledAgainWhenItChanges) {
  auto pic = std::make_shared<eng::Texture>(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      auto* p = &pic->pixels()[(size_t(y) * 40 + x) * 4];
      p[0] = std::uint8_t(x * 6), p[1] = std::uint8_t(y * 8), p[2] = std::uint8_t(x ^ y);
      p[3] = std::uint8_t(x < 4 ? 0 : 128 + y);
    }
  pic->touch();
  // The picture for the renderer that draws each frame alone (an upload by one renderer drops
  // another's).
  auto alone = std::make_shared<eng::Texture>(*pic);
  alone->touch();
  bool drawAlone = false;
  struct Frame {
    float dx;
    Color tint;
    bool clipped;
  };
  const Frame frames[] = {{0, {255, 255, 255, 255}, false},    {0, {255, 255, 255, 255}, false},
                          {0, {255, 255, 255, 255}, false},    {0.3f, {255, 255, 255, 255}, false},
                          {0.3f, {255, 255, 255, 255}, false}, {0.3f, {90, 255, 200, 255}, false},
                          {0.3f, {90, 255, 200, 255}, false},  {0.3f, {90, 255, 200, 255}, true},
                          {0.3f, {90, 255, 200, 255}, true}};
  const Frame* now = &frames[0];
  const int id = eng::addOverlay(0, [&](eng::Renderer& r) {
    r.fillRect({0, 0, 200, 100}, {30, 60, 90, 255});
    const eng::Rect clip{0, 0, 120, 100};
    if (now->clipped) r.setClip(&clip);
    const float x = 60.1f + now->dx;  // a move of 0.3 keeps the same bounds
    const eng::Vec2 c[4] = {{x, 10}, {x + 70, 30}, {x + 55, 90}, {x - 15, 70}};
    r.drawQuad((drawAlone ? alone : pic).get(), c, now->tint);
    r.setClip(nullptr);
  });
  eng::OffscreenRenderer kept(200, 100);
  for (const Frame& f : frames) {
    now = &f;
    drawAlone = false;
    kept.drawFrame();
    eng::OffscreenRenderer fresh(200, 100);
    drawAlone = true;
    fresh.drawFrame();
    auto a = kept.capture(), b = fresh.capture();
    EXPECT_EQ(a->pixels(), b->pixels()) << "frame " << (&f - frames);
  }
  eng::removeOverlay(id);
}

// A large opaque picture drawn moving, the cheap way, at most 0.7 of its size (here 716 of 1024
// texels) is picked from its even texels: each pixel shows the texel SDL's nearest scaling
// picks, or the one before it, along each axis. A texel more (717) and it is SDL's very texel.
TEST_F(RenderTest, LargePictureDrawnSmallWhileMovingShowsEvenTexels) {
  constexpr int kN = 1024;
  auto pic = std::make_shared<eng::Texture>(kN, kN);  // each texel tells where it is
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      auto* p = &pic->pixels()[(size_t(y) * kN + x) * 4];
      p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = std::uint8_t((x >> 8) | (y >> 8) << 4);
      p[3] = 255;
    }
  pic->touch();
  auto texelAt = [](const eng::Texture& shot, int x, int y) {
    const auto* p = shot.at(x, y);
    return std::pair{p[0] | (p[2] & 15) << 8, p[1] | (p[2] >> 4) << 8};
  };
  for (int size : {716, 717}) {
    std::shared_ptr<eng::Texture> shots[2];
    for (int i = 0; i < 2; ++i) {
      SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_RGBA32);
      SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
      {
        eng::SdlRenderer r(sdl);
        if (i == 1) r.setScreenSurface(surface);  // picked by hand; else SDL's pieces
        r.setPrescaleMinPixels(1);
        r.beginFrame();  // the placement's first frame: drawn the cheap way
        r.drawTexture(*pic, {-200.3f, -300.6f, float(size), float(size)}, {255, 255, 255, 255});
        SDL_RenderFlush(sdl);
      }
      auto shot = std::make_shared<eng::Texture>(300, 200);
      SDL_ConvertPixels(300, 200, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGBA32, shot->pixels().data(), 300 * 4);
      shots[i] = shot;
      SDL_DestroyRenderer(sdl);
      SDL_FreeSurface(surface);
    }
    int off = 0, odd = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const auto [sx, sy] = texelAt(*shots[0], x, y);
        const auto [hx, hy] = texelAt(*shots[1], x, y);
        if (size == 716) {
          off += hx != (sx & ~1) || hy != (sy & ~1);
          odd += sx % 2;  // some pixels of SDL's show odd texels, which are not kept
        } else {
          off += hx != sx || hy != sy;
        }
      }
    EXPECT_EQ(off, 0) << size;
    if (size == 716) {
      EXPECT_GT(odd, 1000);
    }
  }
}

// A picture of one opaque colour is drawn as a fill: the pixels are those of the picture drawn
// by every other way, here one whose only other texel lands outside the target; scaled up with
// its right and bottom edges in view, once through a clip, with either filter, pre-scaled or
// not, in either pixel format.
TEST_F(RenderTest, PictureOfOneColourDrawsAsThePictureWould) {
  auto plain = solid(40, 30, {52, 60, 74, 255}), marked = solid(40, 30, {52, 60, 74, 255});
  marked->pixels()[0] = 255;  // the top left texel, left of and above the target
  marked->touch();
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB888)})
    for (bool linear : {false, true})
      for (bool prescaled : {false, true}) {
        std::shared_ptr<eng::Texture> shots[2];
        for (int i = 0; i < 2; ++i) {
          const eng::Texture& pic = i == 0 ? *plain : *marked;
          const int id = eng::addOverlay(0, [&pic](eng::Renderer& r) {
            r.drawTexture(pic, {-100.4f, 20.6f, 250.6f, 179.4f}, {255, 255, 255, 255});
            const eng::Rect strip{20.5f, 30.f, 120.f, 20.3f};
            r.setClip(&strip);
            r.drawTexture(pic, {-120.f, 35.2f, 290.7f, 150.f}, {255, 255, 255, 255});
            r.setClip(nullptr);
          });
          eng::OffscreenRenderer out(200, 100, format);
          out.renderer().setFilter(linear ? eng::SdlRenderer::Filter::Linear
                                          : eng::SdlRenderer::Filter::Nearest);
          out.renderer().setPrescaleMinPixels(prescaled ? 1 : 0);
          for (int frame = 0; frame < 6; ++frame) out.drawFrame();  // copies made, if any
          eng::removeOverlay(id);
          shots[i] = out.capture();
        }
        EXPECT_EQ(shots[0]->pixels(), shots[1]->pixels())
            << SDL_GetPixelFormatName(format) << (linear ? " linear" : " nearest")
            << (prescaled ? " pre-scaled" : "");
        EXPECT_EQ(pixel(*shots[0], 0, 99), (Color{52, 60, 74, 255}));
        EXPECT_EQ(pixel(*shots[0], 199, 0), kBackground);
      }
}

// Drawn straight into the screen's surface or through SDL's own copies, the pixels are the same
// in each pixel format: in the first frame, where pictures scaled past the edges are drawn the
// cheap way (an opaque one picked texel for texel as SDL's nearest scaling in pieces picks them,
// made larger and smaller), and once pre-scaled copies are made and drawn 1:1.
TEST_F(RenderTest, PixelsWrittenStraightIntoTheScreenMatchSdlsOwnCopies) {
  constexpr int kW = 400, kH = 300;
  auto pattern = [](int w, int h, bool translucent) {
    auto t = std::make_shared<eng::Texture>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto* p = &t->pixels()[(size_t(y) * w + x) * 4];
        p[0] = std::uint8_t(x * 3), p[1] = std::uint8_t(y * 5), p[2] = std::uint8_t(x ^ y);
        // Every alpha, including the fully transparent and opaque ends.
        p[3] = translucent ? std::uint8_t((x + y * 7) & 255) : 255;
      }
    t->touch();
    return t;
  };
  auto backdrop = pattern(kW, kH, false), glass = pattern(64, 48, true),
       photo = pattern(90, 70, false), map = pattern(333, 250, false);
  auto draw = [&](eng::SdlRenderer& r) {
    r.drawTexture(*backdrop, {0, 0, kW, kH}, {255, 255, 255, 255});
    r.drawTexture(*map, {-61.6f, 140.3f, 203.f, 179.f}, {255, 255, 255, 255});  // smaller
    r.fillRect({-20.5f, 10.2f, 350.f, 250.f}, {200, 40, 90, 120});  // large translucent fill
    // Turned: drawn by the scanline filler, tinted, translucent and opaque.
    const eng::Vec2 turned[4] = {{60, 40}, {230, 80}, {190, 250}, {20, 210}};
    r.drawQuad(glass.get(), turned, {255, 200, 180, 230});
    const eng::Vec2 turned2[4] = {{250, 20}, {390, 60}, {350, 200}, {210, 160}};
    r.drawQuad(photo.get(), turned2, {180, 255, 255, 255});
    // Scaled past the edges: resampled for the visible part only, blended and not.
    r.drawTexture(*glass, {-40.3f, 150.6f, 300.f, 220.f}, {255, 255, 255, 255});
    r.drawTexture(*photo, {280.2f, -60.f, 190.f, 150.f}, {255, 255, 255, 255});
    r.drawTexture(*photo, {150.f, 200.f, 300.f, 200.f}, {255, 255, 255, 160});
  };
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888),
                        Uint32(SDL_PIXELFORMAT_RGB888)})
    for (bool prescaled : {false, true}) {
      // The screen after the first frame and after the last, through SDL and straight.
      std::vector<Uint32> first[2], last[2];
      for (int i = 0; i < 2; ++i) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        ASSERT_TRUE(surface);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl);
        auto keep = [&](std::vector<Uint32>& into) {
          SDL_RenderFlush(sdl);
          into.resize(size_t(kW) * kH);
          for (int y = 0; y < kH; ++y)
            std::memcpy(&into[size_t(y) * kW],
                        static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, kW * 4);
        };
        {
          eng::SdlRenderer r(sdl);
          if (i == 1) r.setScreenSurface(surface);
          // Pre-scaled copies are made over a few frames, then drawn 1:1.
          r.setPrescaleMinPixels(prescaled ? 1 : 0);
          for (int frame = 0; frame < (prescaled ? 12 : 1); ++frame) {
            r.beginFrame();
            draw(r);
            if (frame == 0) keep(first[i]);
          }
          keep(last[i]);
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
      }
      const Uint32 mask = format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
      for (auto* frames : {first, last}) {
        int off = 0;
        for (size_t k = 0; k < frames[0].size(); ++k)
          off += (frames[0][k] & mask) != (frames[1][k] & mask);
        EXPECT_EQ(off, 0) << SDL_GetPixelFormatName(format) << (prescaled ? " pre-scaled" : "")
                          << (frames == first ? ", first frame" : ", last frame");
      }
    }
}
