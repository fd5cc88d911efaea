/*
 * Builds a fixed scene whose pictures are painted in code, so it loads no image files. solid() and
 * dieFace() make the textures, sprite() puts one on a new scene object, and buildRenderDemo()
 * places the camera, sprites, label and die. registerRenderDemo() hands that builder to the scene
 * registry under a name.
 */
#include "engine/render/demo_scene.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/components.h"

namespace eng::demo {

namespace {

TexturePtr solid(int w, int h, Color c) {
  auto t = std::make_shared<Texture>(w, h);
  t->fill(c.r, c.g, c.b, c.a);
  return t;
}

// A die face: a light square with rounded-looking dark pips in the usual layout.
TexturePtr dieFace(int number) {
  constexpr int n = 64;
  auto t = std::make_shared<Texture>(n, n);
  t->fill(245, 240, 230, 255);
  static const float kPips[7][2] = {{0.5f, 0.5f},   {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f},
                                    {0.75f, 0.25f}, {0.25f, 0.5f},  {0.75f, 0.5f}};
  // Each row lists indices into kPips and ends with -1; the row for 6 needs all seven columns.
  // Number 3 gives 0, 1, 2, which puts pips at (32, 32), (16, 16) and (48, 48).
  static const int kLayout[6][7] = {{0, -1},          {1, 2, -1},          {0, 1, 2, -1},
                                    {1, 2, 3, 4, -1}, {0, 1, 2, 3, 4, -1}, {1, 2, 3, 4, 5, 6, -1}};
  auto& px = t->pixels();
  // `number` must be 1 to 6, as it picks the row without a check.
  for (int k = 0; kLayout[number - 1][k] >= 0; ++k) {
    const float cx = kPips[kLayout[number - 1][k]][0] * n;
    const float cy = kPips[kLayout[number - 1][k]][1] * n;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Distance from the middle of the pixel, hence the 0.5, to the middle of the pip, whose
        // radius is 6.5 pixels.
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d > 6.5f) continue;
        std::uint8_t* p = &px[(size_t(y) * n + x) * 4];
        p[0] = 30;
        p[1] = 30;
        p[2] = 40;
      }
  }
  t->touch();
  return t;
}

// Returns the component so that the caller can set what the parameters leave out, such as flipX.
SpriteRenderer& sprite(Scene& scene, const char* name, Vec3 at, Vec3 euler, TexturePtr tex,
                       Color tint, int order) {
  GameObject& o = scene.create(name);
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles(euler);
  auto& s = o.addComponent<SpriteRenderer>();
  s.sprite = std::move(tex);
  s.color = tint;
  s.sortingOrder = order;
  return s;
}

}  // namespace

void buildRenderDemo(Scene& scene) {
  GameObject& camObj = scene.create("Main Camera");
  camObj.transform().setLocalPosition({0, 0, -10});
  auto& cam = camObj.addComponent<Camera>();
  cam.orthographicSize = 5;
  cam.background = {40, 46, 60, 255};

  // A board-like backdrop, three coloured squares (one turned, one half-transparent over the
  // others), and a mirrored tall sprite.
  sprite(scene, "Backdrop", {0, 0, 5}, {}, solid(1400, 800, {70, 110, 80, 255}),
         {255, 255, 255, 255}, -10);
  sprite(scene, "Red", {-4.5f, 1.5f, 0}, {}, solid(200, 200, {255, 255, 255, 255}),
         {220, 50, 50, 255}, 0);
  sprite(scene, "Blue", {-2.5f, 1.5f, 0}, {0, 0, 30}, solid(200, 200, {255, 255, 255, 255}),
         {50, 90, 220, 255}, 0);
  // Sorting order 1 puts it over both squares, which have 0. At 100 pixels per unit it spans x -5
  // to -2 and y 0.2 to 1.4, so it overlaps each of them.
  sprite(scene, "Glass", {-3.5f, 0.8f, 0}, {}, solid(300, 120, {255, 255, 255, 255}),
         {255, 230, 80, 128}, 1);
  auto& tall = sprite(scene, "Tall", {-5.5f, -2.5f, 0}, {}, solid(60, 180, {200, 120, 255, 255}),
                      {255, 255, 255, 255}, 0);
  tall.flipX = true;

  GameObject& label = scene.create("Label");
  label.transform().setLocalPosition({1.5f, 3.2f, 0});
  auto& text = label.addComponent<TextMesh>();
  text.text = "Привет, <color=#FFD24AFF>Velmora</color>! Ход 1";
  text.fontSize = 56;
  // The two sizes multiply: 56 text pixels of 0.012 units are about 0.67 world units.
  text.characterSize = 0.012f;

  // The die, turned so that face 1 looks at the camera, tilted a little to show two sides.
  GameObject& die = scene.create("Die");
  die.transform().setLocalPosition({2.5f, -0.5f, 0});
  // Face 1 points to +z in the model, away from the camera at z -10. A turn of 180 about y would
  // bring it round squarely; 160 stops 20 degrees short, and the -20 about x adds the tilt.
  die.transform().setLocalEulerAngles({-20, 160, 0});
  auto& mesh = die.addComponent<DieMesh>();
  for (int i = 0; i < 6; ++i) mesh.faces[size_t(i)] = dieFace(i + 1);
  mesh.size = 2.2f;
  mesh.tint = {255, 255, 255, 255};
}

void registerRenderDemo() {
  scenes().registerScene("demo_render", buildRenderDemo);
}

}  // namespace eng::demo
