/*
 * Builds the canvas that lies over a running game: the pause controls, the pause, legend, help and
 * win panels, the question before leaving, and the loading screen. One CanvasGame component sits
 * on the canvas root. The builder stores pointers to the parts in its fields, and most buttons
 * call back into it through a captured reference. Those pointers have to be set before fillSlots()
 * runs, and the closing loop then hides the panels listed in arrCanvas except the running
 * controls. The leave question is not stored in the component, so it hides and shows itself.
 */
#include "scenes/panels.h"

#include <string>
#include <vector>

#include "assist/help_words.h"
#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "engine/ui/graphic.h"
#include "frontend/canvas_game.h"
#include "frontend/sound_manager.h"
#include "scenes/game/parts.h"
#include "session/kept_game.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

constexpr eng::Vec2 kLegendSize{1500, 1000};
// Distance from one legend row to the next; a row is 8 units lower than this, which leaves the
// gap. With the first row at 150 and the close button's top at 870 from the panel's top, eight
// rows fit: the eighth ends at 150 + 7 * 90 + 82 = 862. More entries need a taller panel or a
// smaller step.
constexpr float kLegendRow = 90;

// "Leave this game?" over the pause panel: yes goes to the menu, no (or Escape) stays.
eng::GameObject& leaveQuestion(eng::GameObject& root, CanvasGame& game) {
  namespace ui = eng::ui;
  // The full-screen shade is the parent of the question box, so switching this one object shows or
  // hides both. Its reference is what the handlers below capture and what the caller activates.
  eng::GameObject& dim =
      ui::makePanel(root, "leaveQuestion", ui::Place::fill(), {0, 0, 0, 150}).gameObject();
  eng::GameObject& box =
      ui::makePanel(dim, "question", ui::Place::center({900, 420}), ui::theme().panel).gameObject();
  // The back action does the same as the no button: it hides the shade and leaves the game and the
  // pause panel as they are.
  ui::setBackAction(box, [&dim] { dim.setActive(false); });
  ui::makeLabel(box, "E05_leaveGame", state::textOrEmpty("E05_leaveGame"), 52,
                ui::Place::top(200, 40));
  ui::Button& yes =
      ui::makeButton(box, "007_Yes", state::textOrEmpty("007_Yes"),
                     ui::Place::at(ui::anchor::Bottom, {-180, 50}, {300, 110}), [&dim, &game] {
                       dim.setActive(false);
                       game.setExit();
                     });
  ui::makeButton(box, "012_No", state::textOrEmpty("012_No"),
                 ui::Place::at(ui::anchor::Bottom, {180, 50}, {300, 110}),
                 [&dim] { dim.setActive(false); });
  ui::setInitialFocus(box, yes);
  // Hidden here because no field of CanvasGame receives this object, so the loop over arrCanvas at
  // the end of the build cannot be relied on to do it.
  dim.setActive(false);
  return dim;
}

}  // namespace

// Creates the panels under one canvas and returns the component that drives them. The handlers
// hold references to that component and to scene objects, so they are valid only as long as the
// scene's objects are.
CanvasGame& buildCanvasGame(eng::Scene& scene) {
  namespace ui = eng::ui;
  // Order 40 puts these panels above the narration canvas (38) and well above the die's canvases
  // (-10 and -5).
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasGame", 40);
  eng::GameObject& root = canvas.gameObject();
  auto& game = root.addComponent<CanvasGame>();
  const eng::Color highlight{255, 234, 0, 255};

  // Dimmed background behind the pause panel and the win panel; blocks board presses.
  game.canvaFon = &ui::makePanel(root, "canvaFon", ui::Place::fill(), {0, 0, 0, 150}).gameObject();

  // Controls while the game runs.
  eng::GameObject& controls = ui::makeRect(root, "canvasGame");
  // The one panel the loop at the end leaves active, so the pause button is there when the game
  // starts.
  game.canvasGame = &controls;
  ui::makeButton(controls, "pauseButton", state::textOrEmpty("057_setPause"),
                 ui::Place::at(ui::anchor::TopRight, {-24, -24}, {260, 96}),
                 [&game] { game.setPause(); });
  game.linkButton = &ui::makeButton(controls, "linkButton", state::textOrEmpty("044_authorlink"),
                                    ui::Place::at(ui::anchor::TopRight, {-300, -24}, {260, 96}),
                                    [&game] { game.setLinkAuthor(); })
                         .gameObject();

  // Pause panel: continue, options and (from the services) the bug report above the way back to
  // the menu.
  eng::GameObject& pause =
      ui::makePanel(root, "canvasPause", ui::Place::center({900, 840}), ui::theme().panel)
          .gameObject();
  game.canvasPause = &pause;
  ui::makeLabel(pause, "title", state::textOrEmpty("057_setPause"), 64, ui::Place::top(140, 30));
  ui::setInitialFocus(pause, ui::makeButton(pause, "continue", state::textOrEmpty("056_setClose"),
                                            ui::Place::at(ui::anchor::Center, {0, 150}, {520, 110}),
                                            [&game] { game.setGame(); }));
  // The gap between this button and the one to the menu is kept for the bug report. From the
  // panel's centre, this button ends at 15 - 55 = -40 and the menu button begins at -420 + 60 +
  // 110 = -250, which leaves 210 units for a button 110 high.
  game.setOptions = &ui::makeButton(pause, "setOptions", state::textOrEmpty("035_optiontitle"),
                                    ui::Place::at(ui::anchor::Center, {0, 15}, {520, 110}),
                                    [&game] { game.setOption(); });
  // Going to the menu ends the game, so it asks first.
  eng::GameObject& leave = leaveQuestion(root, game);
  // Only opens the question; setExit() is reached from its yes button. The question has to be
  // built before this line because the handler captures it.
  ui::makeButton(pause, "toMenu", state::textOrEmpty("061_tomenu"),
                 ui::Place::at(ui::anchor::Bottom, {0, 60}, {520, 110}),
                 [&leave] { leave.setActive(true); });
  ui::makeButton(pause, "helpButton", "?",
                 ui::Place::at(ui::anchor::TopRight, {-30, -30}, {110, 110}),
                 [&game] { game.setcanvasHelp(); });
  ui::Button& legendButton =
      ui::makeButton(pause, "legendButton", assist::legendButton(),
                     ui::Place::at(ui::anchor::TopLeft, {30, -30}, {300, 110}),
                     [&game] { game.setcanvasLegend(); });
  // labelOf can give null, hence the check. The smaller font suits a button only 300 wide.
  if (ui::Text* label = ui::labelOf(legendButton.gameObject())) label->fontSize = 32;

  // The legend of the point types, opened from the pause panel; closing it goes back there.
  eng::GameObject& legend =
      ui::makePanel(root, "canvasLegend", ui::Place::center(kLegendSize), ui::theme().panel)
          .gameObject();
  game.canvasLegend = &legend;
  ui::makeLabel(legend, "title", assist::legendTitle(), 56, ui::Place::top(100, 25));
  const std::vector<assist::LegendEntry> entries = assist::legendEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const assist::LegendEntry& e = entries[i];
    // Offsets run downwards from the panel's top: entry 0 lies at -150, entry 1 at -240, entry 2
    // at -330.
    const float y = -150 - float(i) * kLegendRow;
    eng::GameObject& row = ui::makeRect(
        legend, "entry" + std::to_string(i),
        ui::Place::at(ui::anchor::TopLeft, {60, y}, {kLegendSize.x - 120, kLegendRow - 8}));
    const ui::Place icon = ui::Place::at(ui::anchor::Left, {0, 0}, {76, 76});
    // An entry with a picture shows it as it is. One without gets a token disc with its mark
    // written on it: "1" is white on red, any other mark is purple on white.
    if (!e.picture.empty()) {
      ui::makeImage(row, "symbol", icon, scenes::picture(e.picture), {255, 255, 255, 255}, true);
    } else {
      ui::Image& disc = ui::makeImage(
          row, "symbol", icon, scenes::picture("ui/token"),
          e.mark == "1" ? eng::Color{255, 0, 0, 255} : eng::Color{255, 255, 255, 255}, true);
      ui::Text& mark = ui::makeLabel(
          disc, "mark", e.mark, 44, ui::Place::fill(),
          e.mark == "1" ? eng::Color{255, 255, 255, 255} : eng::Color{90, 30, 120, 255});
      mark.bold = true;
    }
    // The text starts 34 units right of the 76-wide icon and is 1260 wide, so it ends at 1370,
    // just inside the 1380-wide row.
    ui::makeLabel(row, "text", e.text, 36,
                  ui::Place::at(ui::anchor::Left, {110, 0}, {kLegendSize.x - 240, kLegendRow}),
                  {0, 0, 0, 0}, ui::TextAnchor::MiddleLeft);
  }
  ui::makeButton(legend, "close", state::textOrEmpty("056_setClose"),
                 ui::Place::at(ui::anchor::Bottom, {0, 30}, {420, 100}),
                 [&game] { game.setPause(); });

  // How-to-play help, opened from the pause panel; closing it goes back there.
  eng::GameObject& help =
      ui::makePanel(root, "canvasHelp", ui::Place::center({1640, 1020}), ui::theme().panel)
          .gameObject();
  game.canvasHelp = &help;
  // The text box ends 860 below the panel's top and the close button begins at 890, so longer help
  // needs a smaller font or a bigger panel.
  ui::Text& helpText = ui::makeLabel(
      help, "text", state::textOrEmpty("049_helpTextAll") + "\n\n" + assist::mouseAndKeyboardHelp(),
      29, ui::Place::at(ui::anchor::Top, {0, -30}, {1540, 830}));
  helpText.alignment = eng::ui::TextAnchor::UpperLeft;
  ui::makeButton(help, "close", state::textOrEmpty("056_setClose"),
                 ui::Place::at(ui::anchor::Bottom, {0, 30}, {420, 100}),
                 [&game] { game.setPause(); });

  // Win panel.
  // Win panel: who won in words above the figures; play again with the same seats and rules.
  eng::GameObject& win =
      ui::makePanel(root, "canvasWin", ui::Place::center({1200, 960}), ui::theme().panel)
          .gameObject();
  game.canvasWin = &win;
  ui::makeLabel(win, "title", state::textOrEmpty("048_endgame"), 64, ui::Place::top(100, 25),
                highlight);
  game.winWords = &ui::makeLabel(win, "winWords", "", 72, ui::Place::top(110, 125));
  game.winWords->bold = true;
  ui::makeLabel(win, "winner", state::textOrEmpty("064_Winner"), 44, ui::Place::top(60, 240));
  eng::TexturePtr token = scenes::picture("ui/token");
  game.fishkaWin1 = &ui::makeImage(win, "fishkaWin1", ui::Place::center({140, 140}, {-100, 100}),
                                   token, {255, 255, 255, 255}, true);
  game.fishkaWin2 = &ui::makeImage(win, "fishkaWin2", ui::Place::center({140, 140}, {100, 100}),
                                   token, {255, 255, 255, 255}, true);
  // The marks are appended in the order of this list, so winMarks[0] belongs to fishkaWin1 and
  // winMarks[1] to fishkaWin2.
  for (ui::Image* t : {game.fishkaWin1, game.fishkaWin2}) {
    game.winMarks.push_back(&ui::makeLabel(*t, "mark", "", 52, ui::Place::fill()));
    game.winMarks.back()->bold = true;
    auto& outline = game.winMarks.back()->gameObject().addComponent<ui::Outline>();
    outline.effectColor = {0, 0, 0, 255};
    outline.effectDistance = {2, -2};
  }
  // This label and the two below it start empty; the builder only hands their pointers to the
  // component.
  game.nameGame = &ui::makeLabel(win, "nameGame", "", 48, ui::Place::center({1100, 80}, {0, -30}));
  game.numHod = &ui::makeLabel(win, "numHod", "", 40, ui::Place::center({1100, 60}, {0, -105}));
  game.numPlayer =
      &ui::makeLabel(win, "numPlayer", "", 40, ui::Place::center({1100, 60}, {0, -170}));
  // Play again and watch again share the row above the way out, side by side.
  game.playAgain = &ui::makeButton(win, "playAgain", game.playAgainText(),
                                   ui::Place::at(ui::anchor::Bottom, {-280, 170}, {520, 110}),
                                   [&game] { game.setPlayAgain(); });
  // Its top edge is at 40 + 110 = 150, 20 units under the row of two buttons at 170. Those are 520
  // wide and centred at -280 and 280, which leaves 40 between them.
  ui::makeButton(win, "toMenu", state::textOrEmpty("061_tomenu"),
                 ui::Place::at(ui::anchor::Bottom, {0, 40}, {520, 110}),
                 [&game] { game.setExit(); });
  // The game just won, from the kept history.
  ui::makeButton(win, "watchAgain", state::textOrEmpty("G02_watchAgain"),
                 ui::Place::at(ui::anchor::Bottom, {280, 170}, {520, 110}), [] {
                   // A failure is only written to the log; this handler changes nothing on the win
                   // panel.
                   if (state::Status s = session::watchLastGame(); !s)
                     eng::log("watch again: " + s.failure().message());
                 });

  // Loading panel, shown by the turn controller until the board exists.
  eng::GameObject& load =
      ui::makePanel(root, "canvasLoad", ui::Place::fill(), {10, 14, 22, 255}).gameObject();
  ui::makeLabel(load, "text", state::textOrEmpty("000_loadingText"), 60,
                ui::Place::center({1200, 120}));
  game.canvasLoad = &load;

  // Has to come after the last panel pointer is stored and before the loop that reads arrCanvas.
  // Entries there may be null, so the loop tests each one.
  game.fillSlots();
  for (auto* panel : game.arrCanvas)
    if (panel && panel != game.canvasGame) panel->setActive(false);
  return game;
}
