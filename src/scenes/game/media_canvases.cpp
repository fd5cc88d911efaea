/*
 * Builds the layers that show media events over the board: a title, a full-screen picture, a panel
 * with a picture window and a live board view, and a set of info symbols. Objects are made first
 * and their addresses are then stored in the components that drive them. CanvasMedia is the hub,
 * holding pointers to the zoom camera, the two picture layers and the title layer, while
 * CanvasInfo receives its symbols and counts separately. What is shown, and when, is left to those
 * components.
 */
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "media/canvas_info.h"
#include "media/canvas_media.h"
#include "media/canvas_text.h"
#include "scenes/game/parts.h"
#include "scenes/panels.h"
#include "state/build_cache.h"

namespace {

// A button over a whole layer, drawn invisibly, that cuts the media event short.
void addSkipControl(eng::GameObject& layer, CanvasMedia& media) {
  namespace ui = eng::ui;
  // The handler keeps a reference to the media component, so that component must live as long as
  // the button does.
  ui::Button& skip =
      ui::makeButton(layer, "skip", "", ui::Place::fill(), [&media] { media.resetMedia(); });
  if (auto* img = skip.gameObject().getComponent<ui::Image>()) {
    img->sprite = nullptr;
    img->color = {0, 0, 0, 0};
  }
}

}  // namespace

// The sort orders stack the layers: info symbols 25, media panel 30, full picture 31, title 32.
// The quiz layers (35 and 36) and CanvasGame (40) lie above them, so a new layer has to fit
// between these numbers.
void buildMediaCanvases(eng::Scene& scene) {
  namespace ui = eng::ui;
  // Used for the camera's picture and for both centred windows, so the live view is not stretched.
  // The cache key below spells out the same size and must change together with it.
  const eng::Vec2 window{800, 600};

  // The camera of the live board view draws into a picture of the window's shape. The camera
  // draws the whole picture each frame it is on, so one picture serves every game scene.
  struct Target {
    eng::TexturePtr picture;
  };
  eng::GameObject& camObj = scene.create("ZoomCamera");
  camObj.transform().setLocalPosition({0, 0, -10});
  auto& cam = camObj.addComponent<eng::Camera>();
  cam.targetTexture = state::BuildCache::get<Target>("live board view target", "800x600", [&] {
                        return Target{std::make_shared<eng::Texture>(int(window.x), int(window.y))};
                      })->picture;
  cam.depth = 1;
  // The camera starts switched off, so the board is not drawn a second time until the view is
  // wanted.
  cam.setEnabled(false);

  // Title layer, above the pictures.
  ui::Canvas& textCanvas = ui::makeCanvas(scene, "CanvasText", 32);
  auto& canvasText = textCanvas.gameObject().addComponent<CanvasText>();
  ui::makePanel(textCanvas.gameObject(), "fon", ui::Place::top(150, 30), {0, 0, 0, 150});
  canvasText.myText = &ui::makeLabel(textCanvas.gameObject(), "myText", "", 56,
                                     ui::Place::top(150, 30), {255, 255, 255, 255});

  // Full-screen picture layer.
  ui::Canvas& fullCanvas = ui::makeCanvas(scene, "CanvasMediaFull", 31);
  // Opaque black fills whatever the centred 1920 x 1080 picture leaves free.
  ui::makePanel(fullCanvas.gameObject(), "fon", ui::Place::fill(), {0, 0, 0, 255});
  ui::RawImage& full =
      ui::makeRawImage(fullCanvas.gameObject(), "mediapicFull", ui::Place::center({1920, 1080}));
  full.raycastTarget = false;

  // The media panel: picture window and live board view over a dimmed board.
  ui::Canvas& panel = ui::makeCanvas(scene, "CanvasMedia", 30);
  eng::GameObject& root = panel.gameObject();
  root.addComponent<eng::AudioSource>();
  auto& media = root.addComponent<CanvasMedia>();
  ui::makePanel(root, "fon", ui::Place::fill(), {0, 0, 0, 110});
  ui::RawImage& pic = ui::makeRawImage(root, "mediapic", ui::Place::center(window));
  pic.raycastTarget = false;
  // Has the same place and size as "mediapic", so the still picture and the live view share one
  // window.
  ui::RawImage& raw = ui::makeRawImage(root, "mediaraw", ui::Place::center(window));
  raw.camera = &cam;
  raw.raycastTarget = false;
  // Three controls are needed because the upper layers can cover the panel's own. They come after
  // CanvasMedia, whose reference they take.
  addSkipControl(root, media);
  addSkipControl(fullCanvas.gameObject(), media);
  addSkipControl(textCanvas.gameObject(), media);

  media.zoomCamera = &camObj;
  media.mediapic = &pic.gameObject();
  media.mediaraw = &raw;
  media.mediapicFull = &full;
  media.canvasFull = &fullCanvas.gameObject();
  media.canvasText = &textCanvas.gameObject();
  media.audio = root.getComponent<eng::AudioSource>();

  // Info symbols over the board; the count of a move symbol stands beside its picture.
  ui::Canvas& infoCanvas = ui::makeCanvas(scene, "CanvasInfo", 25);
  auto& info = infoCanvas.gameObject().addComponent<CanvasInfo>();
  // Sized 9 so that the index equals the number in the object's name; slot 0 stays null.
  eng::GameObject* symbols[9] = {};
  eng::ui::Text* counts[9] = {};
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "symbol_" + std::to_string(n);
    ui::Image& img =
        ui::makeImage(infoCanvas.gameObject(), name, ui::Place::center({256, 256}, {0, 120}),
                      scenes::picture("ui/" + name), {255, 255, 255, 255}, true);
    img.raycastTarget = false;
    symbols[n] = &img.gameObject();
    // Symbols 4 to 7 carry a count. For n = 5 the label "text_5" hangs under "symbol_5" and ends
    // up in info.text_5; being a child, it is hidden together with its picture.
    if (n >= 4 && n <= 7) {
      ui::Text& t = ui::makeLabel(img.gameObject(), "text_" + std::to_string(n), "", 110,
                                  ui::Place::at(ui::anchor::Right, {150, 0}, {160, 160}),
                                  {255, 255, 255, 255});
      t.bold = true;
      auto& outline = t.gameObject().addComponent<ui::Outline>();
      outline.effectColor = {20, 30, 60, 255};
      outline.effectDistance = {4, -4};
      counts[n] = &t;
    }
  }
  info.symbol_1 = symbols[1];
  info.symbol_2 = symbols[2];
  info.symbol_3 = symbols[3];
  info.symbol_4 = symbols[4];
  info.symbol_5 = symbols[5];
  info.symbol_6 = symbols[6];
  info.symbol_7 = symbols[7];
  info.symbol_8 = symbols[8];
  info.text_4 = counts[4];
  info.text_5 = counts[5];
  info.text_6 = counts[6];
  info.text_7 = counts[7];
}
