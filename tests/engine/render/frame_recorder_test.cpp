// A frame kept as a list of drawing: played back it draws what drawing it directly draws, and
// two lists compare equal only while nothing on the screen would change. The renderer says
// when a frame was drawn the cheap way while a better copy is still being made.
#include "engine/render/frame_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/render/components.h"
#include "engine/render/demo_scene.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/world.h"
#include "support/fixture.h"

namespace {

using FrameRecorderTest = testing_support::HeadlessTest;

int differentPixels(const eng::Texture& a, const eng::Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += std::memcmp(a.at(x, y), b.at(x, y), 4) != 0;
  return n;
}

// Records the current frame as the window does, at the size of `r`.
void record(eng::FrameRecorder& rec, eng::OffscreenRenderer& r) {
  eng::Platform& p = eng::platform();
  p.screenWidth = r.width();
  p.screenHeight = r.height();
  rec.restart();
  eng::renderFrame(rec);
}

TEST_F(FrameRecorderTest, PlayedBackFrameMatchesTheFrameDrawnDirectly) {
  eng::demo::registerRenderDemo();
  eng::loadScene("demo_render");
  step();
  // A camera drawing into a picture that an overlay shows turned, as the zoom window does.
  auto& o = scene().create("Target Camera");
  o.transform().setLocalPosition({0, 0, -10});
  auto& cam = o.addComponent<eng::Camera>();
  cam.orthographicSize = 2;
  cam.targetTexture = std::make_shared<eng::Texture>(64, 64);
  const int id = eng::addOverlay(0, [&](eng::Renderer& r) {
    const eng::Vec2 at[4] = {{10, 10}, {70, 20}, {60, 80}, {0, 70}};
    r.drawQuad(cam.targetTexture.get(), at, {255, 255, 255, 230});
  });
  eng::OffscreenRenderer direct(320, 180), played(320, 180);
  eng::FrameRecorder rec(played.renderer());
  for (int frame = 0; frame < 3; ++frame) {  // the first frames make pre-scaled copies
    direct.drawFrame();
    record(rec, played);
    rec.playBack();
    EXPECT_EQ(differentPixels(*direct.capture(), *played.capture()), 0) << "frame " << frame;
  }
  eng::removeOverlay(id);
}

TEST_F(FrameRecorderTest, SameOnlyWhileNothingOnTheScreenChanges) {
  auto& camObject = scene().create("Main Camera");
  camObject.transform().setLocalPosition({0, 0, -10});
  auto& cam = camObject.addComponent<eng::Camera>();
  cam.orthographicSize = 5;
  auto& o = scene().create("sq");
  auto& s = o.addComponent<eng::SpriteRenderer>();
  s.sprite = std::make_shared<eng::Texture>(8, 8);
  s.sprite->fill(255, 255, 255, 255);
  eng::OffscreenRenderer r(200, 100);
  eng::FrameRecorder before(r.renderer()), after(r.renderer());
  struct Case {
    const char* what;
    bool same;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"nothing", true, [] {}},
      {"a sprite moved by a thousandth of a unit", false,
       [&] {
         o.transform().setLocalPosition({0.001f, 0, 0});
       }},
      {"its tint", false,
       [&] {
         s.color = {255, 0, 0, 255};
       }},
      {"its picture's pixels", false,
       [&] {
         s.sprite->fill(0, 0, 255, 255);
         s.sprite->touch();
       }},
      {"another picture of the same pixels", false,
       [&] {
         auto copy = std::make_shared<eng::Texture>(*s.sprite);
         s.sprite = copy;
       }},
      {"the sprite hidden", false, [&] { o.setActive(false); }},
  };
  for (const Case& c : cases) {
    record(before, r);
    c.change();
    record(after, r);
    EXPECT_EQ(after.sameAs(before), c.same) << c.what;
    EXPECT_FALSE(after.readsBack()) << c.what;
  }
  // A camera whose picture is read back: someone looks at what was drawn.
  o.setActive(true);
  cam.targetTexture = std::make_shared<eng::Texture>(16, 16);
  cam.readBackPixels = true;
  record(after, r);
  EXPECT_TRUE(after.readsBack());
}

// While a picture's pre-scaled copy is still to be made, frames are provisional: drawing the
// same list again looks better, so a window must not stop drawing yet.
TEST_F(FrameRecorderTest, PrescaledCopyInTheMakingMakesFramesProvisional) {
  auto& camObject = scene().create("Main Camera");
  camObject.transform().setLocalPosition({0, 0, -10});
  camObject.addComponent<eng::Camera>().orthographicSize = 5;
  auto& s = scene().create("board").addComponent<eng::SpriteRenderer>();
  s.sprite = std::make_shared<eng::Texture>(300, 200);
  s.sprite->fill(10, 200, 30, 255);
  s.sprite->pixels()[0] = 11;  // not one colour, which would be drawn as a fill
  s.pixelsPerUnit = 37;        // drawn scaled
  eng::OffscreenRenderer r(200, 100);
  r.renderer().setPrescaleMinPixels(1);
  int provisional = 0;
  for (int frame = 0; frame < 20; ++frame) {
    r.drawFrame();
    if (!r.renderer().frameWork().provisional) break;
    ++provisional;
  }
  EXPECT_GE(provisional, 1);
  EXPECT_LT(provisional, 20) << "the copy is never finished";
  r.drawFrame();
  EXPECT_FALSE(r.renderer().frameWork().provisional);
  // Drawn 1:1 and untinted, nothing is pre-scaled: never provisional.
  s.pixelsPerUnit = 10;
  s.sprite = std::make_shared<eng::Texture>(100, 100);
  s.sprite->fill(1, 2, 3, 255);
  r.drawFrame();
  EXPECT_FALSE(r.renderer().frameWork().provisional);
}

}  // namespace
