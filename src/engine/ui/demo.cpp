/*
 * Builds one scene that shows the interface widgets beside a small filmed world, and registers its
 * builder under a scene name. The world comes first: a main camera, then a spinning sprite with a
 * backdrop at x 100 and a second camera that films them into a texture. The interface follows,
 * because the raw image in the right panel points at that camera. Some listeners keep plain
 * references to labels, and the raw image a plain pointer to the camera, so those targets must
 * live as long as their users.
 */
#include "engine/ui/demo.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/ui/ui.h"

namespace eng::ui {

namespace {

// A soft diagonal gradient, for the world the second camera films.
TexturePtr gradient(int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  auto& px = t->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(size_t(y) * w + x) * 4];
      // Red rises and blue falls from left to right, while green rises with the row. At 64 by 64
      // the last pixel gets 217, 188 and 82, so no channel leaves the byte range.
      p[0] = static_cast<std::uint8_t>(40 + 180 * x / w);
      p[1] = static_cast<std::uint8_t>(90 + 100 * y / h);
      p[2] = static_cast<std::uint8_t>(200 - 120 * x / w);
      p[3] = 255;
    }
  t->touch();
  return t;
}

// A small component that turns an object around z, to show the second camera is live.
class Spin : public Component {
 public:
  float degreesPerSecond = 45;
  void update() override {
    Vec3 e = transform().localEulerAngles();
    // Scaled by the frame time, so the speed does not depend on the frame rate: 45 degrees per
    // second is 0.75 degrees in a frame of 1/60 second.
    e.z += degreesPerSecond * eng::time().deltaTime;
    transform().setLocalEulerAngles(e);
  }
};

// Falls back to a plain w by h texture of the given colour when the resource is not found, so the
// scene can be built without its picture files. The size and colour have no effect on a picture
// that was found.
TexturePtr picture(const char* path, int w, int h, Color fallback) {
  if (auto t = resources().texture(path)) return t;
  auto t = std::make_shared<Texture>(w, h);
  t->fill(fallback.r, fallback.g, fallback.b, fallback.a);
  return t;
}

}  // namespace

void buildUiDemo(Scene& scene) {
  // The world: a main camera, and a second one filming a spinning picture far to the side.
  GameObject& camObj = scene.create("Main Camera");
  camObj.transform().setLocalPosition({0, 0, -10});
  Camera& main = camObj.addComponent<Camera>();
  main.background = {24, 30, 44, 255};

  GameObject& filmed = scene.create("filmed");
  filmed.transform().setLocalPosition({100, 0, 0});
  auto& sprite = filmed.addComponent<SpriteRenderer>();
  sprite.sprite = picture("ui/token", 128, 128, {240, 200, 60, 255});
  sprite.color = {255, 120, 80, 255};
  filmed.addComponent<Spin>();
  GameObject& backdrop = scene.create("backdrop");
  // Behind the sprite as seen from the second camera, which stands at z -10 while the sprite is at
  // z 0.
  backdrop.transform().setLocalPosition({100, 0, 1});
  backdrop.transform().setLocalScale({8, 8, 1});
  backdrop.addComponent<SpriteRenderer>().sprite = gradient(64, 64);

  GameObject& zoomObj = scene.create("ZoomCamera");
  zoomObj.transform().setLocalPosition({100, 0, -10});
  Camera& zoom = zoomObj.addComponent<Camera>();
  zoom.orthographicSize = 1.2f;
  zoom.depth = -1;
  // Has the same 4:3 shape as the 400 by 300 raw image that shows it, so the filmed picture is not
  // stretched.
  zoom.targetTexture = std::make_shared<Texture>(400, 300);

  // The interface.
  Canvas& canvas = makeCanvas(scene, "CanvasDemo", 0);
  GameObject& c = canvas.gameObject();

  Text& title = makeLabel(c, "title",
                          "<size=72><color=#FFD700>Velmora</color></size>\n"
                          "<color=#BC000FFF>Интерфейс</color> — widgets / <b>виджеты</b>",
                          40, Place::top(170, 20));
  Outline& outline = title.gameObject().addComponent<Outline>();
  outline.effectColor = {0, 0, 0, 255};
  outline.effectDistance = {3, 3};
  outline.glintEffect = true;
  outline.glintColor = {255, 255, 255, 255};
  // Vertex 0 with one neighbour on each side lights vertices 5, 0 and 1. Vertices 5 and 0 give the
  // top-left corner half each and vertex 1 gives the top-right corner its whole weight, so the
  // result is {1, 1, 0, 0}.
  outline.glintCorners = Outline::glintCornersFor(0, 1);  // the top of each character

  // Left column: buttons, toggles, sliders, inputs.
  Image& left =
      makePanel(c, "left", Place::at(anchor::TopLeft, {40, -210}, {860, 830}), ui::theme().panel);
  // Children are placed from the panel's top-left corner with y growing upward, so lower rows have
  // more negative offsets: the first button takes -30 to -120 and the next starts at -140.
  GameObject& l = left.gameObject();
  Text& clicks = makeLabel(l, "clicks", "Нажатий: 0 · Clicks: 0", 32,
                           Place::at(anchor::TopLeft, {440, -30}, {400, 90}));
  // Shared, because copying a std::function copies what its lambda holds, and Event::invoke calls
  // copies of its listeners. A counter held by value would be raised in the copy and lost after
  // the call.
  auto count = std::make_shared<int>(0);
  makeButton(l, "play", "Играть / Play", Place::at(anchor::TopLeft, {30, -30}, {380, 90}),
             [&clicks, count] {
               ++*count;
               clicks.text =
                   "Нажатий: " + std::to_string(*count) + " · Clicks: " + std::to_string(*count);
             });
  Button& off = makeButton(l, "disabled", "Недоступно / Disabled",
                           Place::at(anchor::TopLeft, {30, -140}, {380, 90}));
  off.interactable = false;

  GameObject& modes = makeRect(l, "modes", Place::at(anchor::TopLeft, {30, -260}, {800, 70}));
  ToggleGroup& group = makeToggleGroup(modes);
  makeToggle(modes, "classic", "Классика", Place::fraction(0, 0, 0.5f, 1), true, {}, &group);
  makeToggle(modes, "modern", "<color=#7FD4FF>Modern</color>", Place::fraction(0.5f, 0, 1, 1),
             false, {}, &group);
  makeToggle(l, "sound", "Включить Звук / Enable Sound",
             Place::at(anchor::TopLeft, {30, -350}, {800, 70}), true);

  // The text is written by hand to agree with the slider's starting value of 3 below; after that
  // the slider's listener rewrites it, so change both together.
  Text& pauseValue =
      makeLabel(l, "pauseValue", "3", 36, Place::at(anchor::TopLeft, {700, -440}, {130, 60}));
  makeLabel(l, "036_PauseHelp", "Задержка Подсказки", 30,
            Place::at(anchor::TopLeft, {30, -425}, {600, 40}), {0, 0, 0, 0},
            TextAnchor::MiddleLeft);
  // The listener holds the label by reference, and int(v) drops any fraction, so 3.9 would be
  // shown as 3.
  makeSlider(l, "pauseHelp", Place::at(anchor::TopLeft, {30, -470}, {650, 50}), 0, 10, 3, true,
             [&pauseValue](float v) { pauseValue.text = std::to_string(int(v)); });
  makeLabel(l, "038_Speed", "Dice Roll Speed", 30,
            Place::at(anchor::TopLeft, {30, -535}, {600, 40}), {0, 0, 0, 0},
            TextAnchor::MiddleLeft);
  makeSlider(l, "speedKubic", Place::at(anchor::TopLeft, {30, -580}, {650, 50}), 1, 3, 2);

  makeInput(l, "inputID", Place::at(anchor::TopLeft, {30, -650}, {800, 70}), "Введите ID");
  InputField& pw = makeInput(l, "pswId", Place::at(anchor::TopLeft, {30, -740}, {800, 70}),
                             "Введите пароль / Enter password", {}, true);
  pw.setTextWithoutNotify("secret");

  // Right column: a list, pictures, the second camera.
  Image& right = makePanel(c, "right", Place::at(anchor::TopRight, {-40, -210}, {900, 830}),
                           ui::theme().panel);
  GameObject& r = right.gameObject();
  ScrollRect& list = makeScroll(r, "games", Place::at(anchor::TopLeft, {30, -30}, {420, 500}));
  // Fifteen buttons 80 high need at least 1200 when stacked, well over the 500 of the scroll area,
  // so there is something to scroll.
  for (int i = 1; i <= 15; ++i)
    makeButton(scrollContent(list), "game_" + std::to_string(i),
               "Игра " + std::to_string(i) + " · Game " + std::to_string(i),
               Place::center({0, 80}));
  makeLabel(r, "rawTitle", "Вторая камера / second camera", 26,
            Place::at(anchor::TopLeft, {480, -30}, {400, 40}));
  RawImage& raw = makeRawImage(r, "mediaraw", Place::at(anchor::TopLeft, {480, -80}, {400, 300}));
  // Not owned. RawImage asks the camera for its target texture at each draw, and a camera set here
  // wins over the image's own texture.
  raw.camera = &zoom;
  makeImage(r, "token", Place::at(anchor::TopLeft, {480, -400}, {130, 130}),
            picture("ui/token", 128, 128, {255, 255, 255, 255}), {90, 200, 255, 255}, true);
  Image& turned = makeImage(r, "symbol", Place::at(anchor::TopLeft, {640, -400}, {130, 130}),
                            picture("ui/symbol_1", 128, 128, {60, 200, 90, 255}));
  // A turn of its own sends this image through the rotated quad path of drawIn() instead of the
  // plain rectangle calls.
  turned.transform().setLocalEulerAngles({0, 0, 20});
  Text& shadowed = makeLabel(r, "shadowed", "Тень · Shadow", 44,
                             Place::at(anchor::TopLeft, {30, -560}, {840, 80}),
                             {255, 255, 255, 255}, TextAnchor::MiddleLeft);
  Shadow& sh = shadowed.gameObject().addComponent<Shadow>();
  // Screen y grows upward, so the negative y puts the shadow below the text and the positive x to
  // its right.
  sh.effectDistance = {4, -4};
  sh.effectColor = {0, 0, 0, 200};
  makeLabel(r, "wrapped",
            "<size=30><color=#BC000FFF>Строгое Окончание Игры</color></size>\n"
            "Победа только при точном попадании на последнюю точку; лишние шаги идут назад. "
            "Win only by landing exactly on the final point.",
            24, Place::at(anchor::TopLeft, {30, -650}, {840, 160}), {0, 0, 0, 0},
            TextAnchor::UpperLeft);
}

void registerUiDemo() {
  // Passes the function itself without calling it, so no object is created at this point.
  scenes().registerScene("demo_ui", buildUiDemo);
}

}  // namespace eng::ui
