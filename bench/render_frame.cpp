// One frame of the game's board on the software renderer at 1920 x 1080: a 2048 x 1536 board
// picture, 100 hidden touch zones, 8 tokens, 40 trail marks, the die and 20 labels.
// Variants: scaling filter (linear, nearest, pre-scaled), board at the fit scale or zoomed in,
// and a zoom animation (the board's scale changes every frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/components.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/world.h"

namespace {

using eng::Color;
using eng::TexturePtr;

TexturePtr noise(int w, int h, bool alphaDisc) {
  auto t = std::make_shared<eng::Texture>(w, h);
  auto& px = t->pixels();
  std::uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      auto* p = &px[(size_t(y) * w + x) * 4];
      p[0] = std::uint8_t(x * 255 / w);
      p[1] = std::uint8_t(y * 255 / h);
      p[2] = std::uint8_t(s >> 24);
      p[3] = 255;
      if (alphaDisc) {
        const float d = std::hypot(x - w / 2.f, y - h / 2.f) / (w / 2.f);
        p[3] = d >= 1 ? 0 : std::uint8_t(255 * (1 - d * d));
      }
    }
  t->touch();
  return t;
}

eng::SpriteRenderer& sprite(eng::GameObject* parent, const char* name, eng::Vec3 at, TexturePtr tex,
                            int order) {
  auto& o = eng::createObject(name, parent);
  o.transform().setLocalPosition(at);
  auto& s = o.addComponent<eng::SpriteRenderer>();
  s.sprite = std::move(tex);
  s.sortingOrder = order;
  return s;
}

constexpr float kFit = 0.625f;  // 0.96 x the scale that fits the board to the screen

eng::GameObject* buildBoard(float scale) {
  eng::Engine::reset();
  eng::Log::toStderr(false);
  auto& camObj = eng::createObject("Main Camera");
  camObj.transform().setLocalPosition({0, 0, -10});
  camObj.addComponent<eng::Camera>().orthographicSize = 5;

  auto& root = eng::createObject("GameGeneral");
  root.transform().setLocalScale({scale, scale, 1});
  sprite(&root, "Map", {0, 0, 1}, noise(2048, 1536, false), 0);
  auto zone = noise(64, 64, true);
  for (int i = 0; i < 100; ++i) {
    auto& z = sprite(&root, "points_", {-9.f + (i % 10) * 2, -6.f + (i / 10) * 1.3f, 0}, zone, 1);
    if (i % 2)
      z.gameObject().setActive(false);
    else
      z.color.a = 0;
  }
  auto mark = noise(32, 32, true);
  for (int i = 0; i < 40; ++i) {
    auto& m = sprite(&root, "trail", {-8.f + i * 0.4f, std::sin(i * 0.5f) * 3, 0}, mark, 2);
    m.color = {255, 255, 255, 200};
  }
  auto token = noise(96, 96, true);
  for (int i = 0; i < 8; ++i) {
    auto& t = sprite(&root, "fishka", {-6.f + i * 1.5f, -2, 0}, token, 3);
    t.color = {Color{200, 60, 60, 255}};
  }
  for (int i = 0; i < 20; ++i) {
    auto& o = eng::createObject("label", &root);
    o.transform().setLocalPosition({-9.f + (i % 10) * 2, i < 10 ? 4.f : -4.f, 0});
    auto& t = o.addComponent<eng::TextMesh>();
    t.text = "<color=#FFD24A>" + std::to_string(i + 1) + "</color> Ход";
    t.fontSize = 40;
  }
  auto& dieObj = eng::createObject("kubic");
  dieObj.transform().setLocalPosition({6, -3, 0});
  dieObj.transform().setLocalEulerAngles({-20, 160, 10});
  auto& die = dieObj.addComponent<eng::DieMesh>();
  auto face = noise(128, 128, false);
  for (auto& f : die.faces) f = face;
  die.size = 1.5f;
  eng::Engine::get().frame(1.f / 60);
  return &root;
}

enum Mode { Linear, Nearest, Prescaled };

void setup(eng::OffscreenRenderer& r, Mode mode) {
  r.renderer().setFilter(mode == Nearest ? eng::SdlRenderer::Filter::Nearest
                                         : eng::SdlRenderer::Filter::Linear);
  r.renderer().setPrescaleMinPixels(mode == Prescaled ? 1 : 0);
}

// args: mode, zoom (percent of the fit scale)
void BM_RenderFrame(benchmark::State& state) {
  buildBoard(kFit * float(state.range(1)) / 100.f);
  eng::OffscreenRenderer r(1920, 1080);
  setup(r, Mode(state.range(0)));
  r.drawFrame();  // uploads
  for (auto _ : state) r.drawFrame();
  state.SetLabel(state.range(0) == Linear    ? "linear"
                 : state.range(0) == Nearest ? "nearest"
                                             : "prescaled");
  eng::Engine::reset();
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{Linear, Nearest, Prescaled}, {100, 200}})
    ->Unit(benchmark::kMillisecond);

// The board's scale changes every frame, as during an automatic zoom.
void BM_RenderZoomAnimation(benchmark::State& state) {
  auto* root = buildBoard(kFit);
  eng::OffscreenRenderer r(1920, 1080);
  setup(r, Mode(state.range(0)));
  r.drawFrame();
  int frame = 0;
  for (auto _ : state) {
    const float s = kFit * (1.f + 0.5f * float(frame++ % 48) / 48.f);
    root->transform().setLocalScale({s, s, 1});
    r.drawFrame();
  }
  state.SetLabel(state.range(0) == Linear    ? "linear"
                 : state.range(0) == Nearest ? "nearest"
                                             : "prescaled");
  eng::Engine::reset();
}
BENCHMARK(BM_RenderZoomAnimation)
    ->Arg(Linear)
    ->Arg(Nearest)
    ->Arg(Prescaled)
    ->Unit(benchmark::kMillisecond);

// A turned picture with transparent corners (a face of the thrown die: 256 x 256 texels drawn
// about 160 pixels wide), filled by hand; the time of one draw, apart from the frame's clear.
// args: whether 16 MB pass through the caches before it, as a frame's full-screen copies make
// them do; whether it turns a little every frame (a thrown die) or stays (a token on the
// board).
void BM_TurnedPicture(benchmark::State& state) {
  eng::Engine::reset();
  eng::OffscreenRenderer r(1920, 1080);
  auto face = noise(256, 256, false);
  for (int y = 0; y < 256; ++y)  // rounded corners
    for (int x = 0; x < 256; ++x) {
      const float dx = std::max(0.f, std::fabs(x - 127.5f) - 88),
                  dy = std::max(0.f, std::fabs(y - 127.5f) - 88);
      const float d = std::hypot(dx, dy) - 40;
      face->pixels()[(size_t(y) * 256 + x) * 4 + 3] =
          std::uint8_t(std::clamp(0.5f - d, 0.f, 1.f) * 255);
    }
  face->touch();
  const bool turning = state.range(1) != 0;
  float a = 0.5f;
  eng::Vec2 corners[4];
  bool draw = false;
  const int id = eng::addOverlay(0, [&](eng::Renderer& rr) {
    if (draw) rr.drawQuad(face.get(), corners, {230, 230, 230, 255});
  });
  std::vector<std::uint8_t> other(state.range(0) ? 16 << 20 : 0);
  r.drawFrame();
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < other.size(); i += 64) other[i] = std::uint8_t(other[i] + 1);
    draw = false;
    r.drawFrame();  // the clear
    draw = true;
    if (turning || a == 0.5f) {
      a += 0.01f;
      const float c = std::cos(a) * 80, s = std::sin(a) * 80;
      corners[0] = {900 - c + s, 500 - s - c};
      corners[1] = {900 + c + s, 500 + s - c};
      corners[2] = {900 + c - s, 500 + s + c};
      corners[3] = {900 - c - s, 500 - s + c};
    }
    state.ResumeTiming();
    eng::renderOverlays(r.renderer());
  }
  eng::removeOverlay(id);
  state.SetLabel(std::string(state.range(0) ? "cold caches" : "warm caches") +
                 (turning ? ", turning" : ", still"));
}
BENCHMARK(BM_TurnedPicture)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
