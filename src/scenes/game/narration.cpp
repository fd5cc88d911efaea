#include "assist/access_options.h"
#include "assist/narrator.h"
#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "scenes/game/parts.h"
#include "scenes/panels.h"

namespace {

namespace ui = eng::ui;

// Above the quiz layers (a wrong answer's line shows over its result), below the pause and
// win panels.
constexpr int kNarrationOrder = 38;
constexpr int kDieMarkOrder = -5;  // above the die's own layer, under every panel
const eng::Color kBannerBack{12, 16, 26, 215};
const eng::Color kText{255, 255, 255, 255};
const eng::Color kHand{255, 234, 0, 255};
constexpr int kBigFont = 64, kHandFont = 44, kSmallFont = 40, kLineFont = 44, kMarkFont = 56;
constexpr int kDieValueFont = 200, kDieMarkFont = 44;

ui::Image& backing(ui::Parent parent, const char* name, const ui::Place& p) {
  ui::Image& back = ui::makePanel(parent, name, p, kBannerBack);
  back.raycastTarget = false;  // the board and the die stay pressable under every line
  return back;
}

// A token tinted by the narrator with the seat's number on it.
void markToken(ui::Parent parent, const char* name, const ui::Place& p, int font, ui::Image*& token,
               ui::Text*& label) {
  token = &ui::makeImage(parent, name, p, scenes::picture("ui/token"), kText, true);
  token->raycastTarget = false;
  label = &ui::makeLabel(*token, "mark", "", font, ui::Place::fill());
  label->bold = true;
  auto& outline = label->gameObject().addComponent<ui::Outline>();
  outline.effectColor = {0, 0, 0, 255};
  outline.effectDistance = {2, -2};
}

}  // namespace

void buildNarration(eng::Scene& scene) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasNarration", kNarrationOrder);
  eng::GameObject& root = canvas.gameObject();
  auto& n = scene.create("Narrator").addComponent<Narrator>();

  // The banner when the turn passes.
  ui::Image& big = backing(root, "bigBanner", ui::Place::center({1240, 230}, {0, 130}));
  n.bigBanner = &big.gameObject();
  markToken(big, "mark", ui::Place::at(ui::anchor::Left, {30, 0}, {170, 170}), kMarkFont, n.bigMark,
            n.bigMarkText);
  n.bigText = &ui::makeLabel(big, "text", "", kBigFont,
                             ui::Place::at(ui::anchor::Left, {230, 30}, {980, 110}), kText);
  n.bigHand = &ui::makeLabel(big, "hand", "", kHandFont,
                             ui::Place::at(ui::anchor::Left, {230, -60}, {980, 70}), kHand);

  // The same, small, while the turn lasts.
  ui::Image& small =
      backing(root, "smallBanner", ui::Place::at(ui::anchor::TopLeft, {24, -24}, {760, 96}));
  n.smallBanner = &small.gameObject();
  markToken(small, "mark", ui::Place::at(ui::anchor::Left, {12, 0}, {80, 80}), kDieMarkFont - 8,
            n.smallMark, n.smallMarkText);
  n.smallText = &ui::makeLabel(small, "text", "", kSmallFont,
                               ui::Place::at(ui::anchor::Left, {110, 0}, {630, 90}), kText,
                               ui::TextAnchor::MiddleLeft);
  n.bigFont = kBigFont;
  n.smallFont = kSmallFont;

  // What just happened: along the bottom edge, clear of the quiz and media panels' titles,
  // the zoom button and the die.
  ui::Image& line =
      backing(root, "eventLine", ui::Place::at(ui::anchor::Bottom, {0, 30}, {1200, 100}));
  n.eventPanel = &line.gameObject();
  n.eventText = &ui::makeLabel(line, "text", "", kLineFont, ui::Place::fill(20), kText);

  // The thrown value, large above the die, and the seat's mark beside it.
  const float dieScale = assist::options().largeDie ? 2.0f : 1.0f;
  n.dieValue = &ui::makeRect(
      root, "dieValue",
      ui::Place::at(ui::anchor::BottomRight, {-60 * dieScale, 330 * dieScale}, {260, 260}));
  n.dieValueText = &ui::makeLabel(*n.dieValue, "value", "", kDieValueFont, ui::Place::fill());
  n.dieValueText->bold = true;
  auto& valueOutline = n.dieValueText->gameObject().addComponent<ui::Outline>();
  valueOutline.effectColor = {0, 0, 0, 255};
  valueOutline.effectDistance = {5, -5};
  // The mark by the die lies low with the die: every panel covers it.
  ui::Canvas& dieCanvas = ui::makeCanvas(scene, "CanvasDieMark", kDieMarkOrder);
  markToken(dieCanvas, "dieMark",
            ui::Place::at(ui::anchor::BottomRight, {-330 * dieScale, 200 * dieScale}, {96, 96}),
            kDieMarkFont, n.dieMark, n.dieMarkText);
}
