/*
 * Builds the three canvases of a quiz: a question with text answers, the same with picture tiles,
 * and the result. buildQuizCanvases makes the text layer first, because its root carries the
 * CanvasQuiz component that pictureLayer and resultLayer take by reference and fill in. The answer
 * rows and tiles are not built here; answerButton and answerTile are stored as templates, to be
 * called with the parent for each answer. Button handlers capture references to the components, so
 * these must live as long as the buttons. All three canvases are left disabled.
 */
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "media/answer_prefab.h"
#include "media/answer_prefab_pic.h"
#include "media/canvas_quiz.h"
#include "media/canvas_quiz_answer.h"
#include "media/canvas_quiz_pic.h"
#include "scenes/game/parts.h"
#include "scenes/panels.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;

// Layout in reference units (1920 x 1080), in one place.
constexpr int kQuizOrder = 35;           // above the media layers, below the game panels' dialogs
// With the border this covers 1352 x 1012 of the 1920 x 1080 reference screen, which leaves 284
// units at each side and 34 above and below.
constexpr eng::Vec2 kPanel{1340, 1000};  // clear of the game's pause button
constexpr float kBorder = 6;
constexpr float kInner = 1260;  // width of the question and the lists
constexpr float kQuestionTop = 26, kQuestionHeight = 220;
// The stack must fit the panel's height of 1000: the question ends at 26 + 220 = 246, the list
// runs from 262 to 832, and the confirm button starts at 1000 - 30 - 110 = 860. Changing one of
// these means checking the others.
constexpr float kListTop = 262, kListHeight = 570;
constexpr eng::Vec2 kConfirm{460, 110};
constexpr float kButtonsBottom = 30;
constexpr int kQuestionFont = 42;
constexpr int kAnswerFont = 38;
constexpr eng::Vec2 kTile{380, 380};
// Three tiles take 3 * 380 + 2 * 36 = 1212 units and fit the inner width of 1260; a fourth makes
// the row scroll.
constexpr float kTileSpacing = 36;
constexpr eng::Vec2 kResultPanel{1240, 800};

constexpr eng::Color kDim{0, 0, 0, 150};
constexpr eng::Color kBorderColor{92, 150, 214, 255};
constexpr eng::Color kPanelColor{18, 26, 42, 250};
constexpr eng::Color kQuestionColor{255, 255, 255, 255};
constexpr eng::Color kRowColor{255, 255, 255, 12};
constexpr eng::Color kConfirmColor{255, 196, 40, 255};
constexpr eng::Color kConfirmText{30, 30, 40, 255};
constexpr eng::Color kFrameColor{255, 220, 40, 255};
constexpr eng::Color kCommentColor{230, 234, 240, 255};

// A dimmed screen that keeps presses off the board, with a framed panel in the middle.
eng::GameObject& framedPanel(eng::GameObject& root, eng::Vec2 size) {
  // The order matters: the border goes over the dim layer and the panel over the border, so only a
  // rim of kBorder units stays visible. Callers add their content to the returned inner panel, not
  // to the root.
  ui::makePanel(root, "fon", ui::Place::fill(), kDim);
  ui::makePanel(root, "border", ui::Place::center({size.x + 2 * kBorder, size.y + 2 * kBorder}),
                kBorderColor);
  return ui::makePanel(root, "panel", ui::Place::center(size), kPanelColor).gameObject();
}

// The key is looked up once, while the scene is built, so the caption keeps the language of that
// moment.
ui::Button& confirmButton(eng::GameObject& parent, const char* name, const char* key,
                          std::function<void()> onClick) {
  ui::Button& b = ui::makeButton(parent, name, state::textOrEmpty(key),
                                 ui::Place::at(ui::anchor::Bottom, {0, kButtonsBottom}, kConfirm),
                                 std::move(onClick));
  if (auto* bg = b.gameObject().getComponent<ui::Image>()) bg->color = kConfirmColor;
  if (ui::Text* t = ui::labelOf(b.gameObject())) {
    t->fontSize = 44;
    t->bold = true;
    t->color = kConfirmText;
  }
  return b;
}

// "The computer is answering": its seat picture and a line of text, at the panel's bottom left.
eng::GameObject& workIndicator(eng::GameObject& panel, const char* name) {
  // The box spans 30 to 430 from the panel's left edge. The confirm button, 460 wide and centred
  // in 1340, starts at 440, so the two can be shown together.
  eng::GameObject& o = ui::makeRect(
      panel, name, ui::Place::at(ui::anchor::BottomLeft, {30, kButtonsBottom}, {400, 110}));
  ui::Image& pic = ui::makeImage(o, "picture", ui::Place::at(ui::anchor::Left, {0, 0}, {90, 90}),
                                 scenes::picture("ui/seat_computer"), {255, 255, 255, 255}, true);
  pic.raycastTarget = false;
  ui::makeLabel(o, "text", state::textOrEmpty("043_AIWorkdisplayTxt"), 34,
                ui::Place::at(ui::anchor::Left, {104, 0}, {296, 110}), {255, 255, 255, 255},
                ui::TextAnchor::MiddleLeft);
  // Hidden from the start; the caller keeps the returned object in a CanvasQuiz field, through
  // which it can be shown.
  o.setActive(false);
  return o;
}

ui::Text& questionLabel(eng::GameObject& panel) {
  ui::Text& q =
      ui::makeLabel(panel, "question", "", kQuestionFont,
                    ui::Place::at(ui::anchor::Top, {0, -kQuestionTop}, {kInner, kQuestionHeight}),
                    kQuestionColor);
  q.bold = true;
  return q;
}

// One text answer: a transparent button (tinted while chosen) on a faint row, its label left
// aligned and wrapped; its height follows the text (AnswerPrefab::setText).
eng::GameObject& answerButton(eng::Scene&, eng::GameObject* parent) {
  eng::GameObject& o =
      ui::makeRect(*parent, "answer", ui::Place::at(ui::anchor::Top, {0, 0}, {kInner, 100}));
  auto& bg = o.addComponent<ui::Image>();
  // Alpha 0 keeps the image unseen while it still serves as the button's graphic and as the one
  // AnswerPrefab holds in myButton. The faint row is a separate child, so tinting this image
  // leaves the row's colour alone.
  bg.color = {255, 255, 255, 0};
  auto& b = o.addComponent<ui::Button>();
  b.targetGraphic = &bg;
  ui::Image& row = ui::makePanel(o, "row", ui::Place::fill(), kRowColor);
  row.raycastTarget = false;
  ui::Place lp = ui::Place::fill();
  // On a filling place the size is added to the parent's, so the negative width leaves kPadX free
  // on the left and on the right.
  lp.size = {-2 * AnswerPrefab::kPadX, 0};
  ui::makeLabel(o, "Text", "", kAnswerFont, lp, Balance::offSelectAnswer,
                ui::TextAnchor::MiddleLeft);
  auto& a = o.addComponent<AnswerPrefab>();
  a.myButton = &bg;
  // The handler holds the AnswerPrefab of this very row, so each row made from the template
  // selects itself.
  b.onClick.addListener([&a] { a.setSelect(); });
  return o;
}

// One picture answer: the tile's own image is its frame; a plate and the picture lie inside.
eng::GameObject& answerTile(eng::Scene&, eng::GameObject* parent) {
  ui::Image& frame =
      ui::makeImage(*parent, "answer", ui::Place::at(ui::anchor::Left, {0, 0}, kTile),
                    scenes::picture("ui/answer_frame"), kFrameColor);
  eng::GameObject& o = frame.gameObject();
  auto& button = o.addComponent<ui::Button>();
  // Without a target graphic the button tints nothing, which leaves the frame's colour and
  // visibility to the tile.
  button.targetGraphic = nullptr;
  ui::Image& plate = ui::makePanel(o, "plate", ui::Place::fill(22), {255, 255, 255, 24});
  // The plate takes the presses, since the frame image is switched off below. It lies 22 units
  // inside the tile and the picture 34, so the picture measures 380 - 68 = 312 a side.
  plate.raycastTarget = true;
  ui::RawImage& pic = ui::makeRawImage(o, "selectImage", ui::Place::fill(34));
  auto& tile = o.addComponent<AnswerPrefabPic>();
  tile.selectImage = &pic;
  button.onClick.addListener([&tile] { tile.setSelect(); });
  frame.setEnabled(false);
  return o;
}

CanvasQuizAnswer& resultLayer(eng::Scene& scene, CanvasQuiz& quiz) {
  // One order above the question layers (36 against 35), so the result covers a question canvas
  // that is still enabled.
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasQuizAnswer", kQuizOrder + 1);
  eng::GameObject& root = canvas.gameObject();
  auto& result = root.addComponent<CanvasQuizAnswer>();
  eng::GameObject& panel = framedPanel(root, kResultPanel);

  result.textDefault = &ui::makeLabel(panel, "textDefault", "", 84,
                                      ui::Place::at(ui::anchor::Top, {0, -40}, {1100, 130}));
  result.textDefault->bold = true;

  // Sized 8 so that the index equals the number in the symbol's name; slot 0 stays null, and so do
  // the counts of symbols 1 to 3.
  eng::GameObject* symbols[8] = {};
  ui::Text* counts[8] = {};
  // All seven symbols share one place and start hidden, so they are alternatives: showing two at
  // once would draw them over each other.
  for (int n = 1; n <= 7; ++n) {
    const std::string name = "symbol_" + std::to_string(n);
    ui::Image& img =
        ui::makeImage(panel, name, ui::Place::at(ui::anchor::Top, {0, -190}, {210, 210}),
                      scenes::picture("ui/" + name), {255, 255, 255, 255}, true);
    img.raycastTarget = false;
    symbols[n] = &img.gameObject();
    if (n >= 4) {
      // The count (or "!") stands to the right of its picture; the pair is centred.
      img.rect().anchoredPosition.x = -70;
      // The picture spans -175 to 35 around the panel's middle and the label 35 to 185. The label
      // is a child of the picture, so it moves and hides with it.
      counts[n] = &ui::makeLabel(img.gameObject(), "text_" + std::to_string(n), "", 120,
                                 ui::Place::at(ui::anchor::Right, {150, 0}, {150, 180}),
                                 {255, 255, 255, 255});
      counts[n]->bold = true;
    }
    img.gameObject().setActive(false);
  }
  result.symbol_1 = symbols[1];
  result.symbol_2 = symbols[2];
  result.symbol_3 = symbols[3];
  result.symbol_4 = symbols[4];
  result.symbol_5 = symbols[5];
  result.symbol_6 = symbols[6];
  result.symbol_7 = symbols[7];
  result.text_4 = counts[4];
  result.text_5 = counts[5];
  result.text_6 = counts[6];
  result.text_7 = counts[7];

  // The holder, not the label inside it, is what the result keeps and hides. It starts 30 units
  // below the symbols, which end at 190 + 210 = 400.
  eng::GameObject& comment =
      ui::makeRect(panel, "textAnswer", ui::Place::at(ui::anchor::Top, {0, -430}, {1120, 200}));
  ui::makeLabel(comment, "text", "", 42, ui::Place::fill(), kCommentColor);
  comment.setActive(false);
  result.textAnswer = &comment;

  // The button is stored in the quiz but its press goes to the result component, so both take part
  // in closing.
  quiz.butAnswerClose =
      &confirmButton(panel, "butAnswerClose", "056_setClose", [&result] { result.endQuiz(); });
  canvas.setEnabled(false);
  return result;
}

CanvasQuizPic& pictureLayer(eng::Scene& scene, CanvasQuiz& quiz) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasQuizPic", kQuizOrder);
  eng::GameObject& root = canvas.gameObject();
  auto& pic = root.addComponent<CanvasQuizPic>();
  eng::GameObject& panel = framedPanel(root, kPanel);
  pic.question = &questionLabel(panel);
  // Centres the row in the area the text list uses: the offset is -262 - 95 + 10 = -347 and the
  // height 400, so the row covers 347 to 747 of the area from 262 to 832.
  ui::ScrollRect& row = ui::makeScroll(
      panel, "scroll",
      ui::Place::at(ui::anchor::Top, {0, -kListTop - (kListHeight - kTile.y) / 2 + 10},
                    {kInner, kTile.y + 20}),
      false, kTileSpacing);
  pic.scrollContentPic = &ui::scrollContent(row);
  // The paddings use up the 20 units by which the row is taller than a tile, so a tile keeps its
  // full 380 and its frame is not cut at the edge.
  if (auto* g = pic.scrollContentPic->getComponent<ui::LayoutGroup>()) {
    g->paddingTop = 10;
    g->paddingBottom = 10;
  }
  pic.answerPrefPic = answerTile;
  quiz.butAnswerPic =
      &confirmButton(panel, "butAnswerPic", "055_setAnswer", [&quiz] { quiz.setQuizAnswer(); });
  quiz.workAIdisplayPic = &workIndicator(panel, "workAIdisplayPic");
  canvas.setEnabled(false);
  return pic;
}

}  // namespace

CanvasQuiz& buildQuizCanvases(eng::Scene& scene) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasQuizTxt", kQuizOrder);
  eng::GameObject& root = canvas.gameObject();
  auto& quiz = root.addComponent<CanvasQuiz>();
  eng::GameObject& panel = framedPanel(root, kPanel);
  quiz.canvasQuizTxt = &canvas;
  quiz.question = &questionLabel(panel);
  ui::ScrollRect& list = ui::makeScroll(
      panel, "scroll", ui::Place::at(ui::anchor::Top, {0, -kListTop}, {kInner, kListHeight}), true,
      14);
  quiz.scrollContent = &ui::scrollContent(list);
  quiz.answerPref = answerButton;
  quiz.butAnswer =
      &confirmButton(panel, "butAnswer", "055_setAnswer", [&quiz] { quiz.setQuizAnswer(); });
  quiz.workAIdisplay = &workIndicator(panel, "workAIdisplay");
  canvas.setEnabled(false);

  // These calls also set the picture and result buttons in quiz, so the quiz is fully wired only
  // after both have returned.
  quiz.canvasQuizPic = &pictureLayer(scene, quiz).gameObject();
  quiz.canvasQuizAnswer = &resultLayer(scene, quiz).gameObject();
  return quiz;
}
