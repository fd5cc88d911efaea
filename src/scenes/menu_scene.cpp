/*
 * Builds the main menu scene: a single canvas whose root carries MainMenu, with the main, seats,
 * options, network, help, loading and exit panels beneath it. Each panel is stored in a MainMenu
 * field, and the buttons call MainMenu or the panel's own component to move between them. The
 * handlers capture these components by reference, so they must stay alive as long as the buttons.
 * At the end fillSlots runs, once the panel fields are set, and every panel listed in arrCanvas is
 * hidden.
 */
#include "scenes/menu_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "frontend/canvas_net.h"
#include "frontend/canvas_options.h"
#include "frontend/canvas_players.h"
#include "frontend/fps.h"
#include "frontend/main_menu.h"
#include "frontend/moder_classic_toggle.h"
#include "frontend/player_button.h"
#include "frontend/sound_manager.h"
#include "scenes/panels.h"
#include "session/kept_game.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;

// Layout of the scene.
constexpr eng::Vec2 kMenuSize{980, 900};
constexpr float kMenuTitleHeight = 150;
constexpr int kMenuTitleFont = 64;
constexpr eng::Vec2 kMenuButton{720, 100};
// Without "Continue" the five buttons sit at 170, 48, -74, -196 and -318. The last one ends at
// -368, inside the panel's lower edge at -450.
constexpr float kMenuFirstButtonY = 170;
constexpr float kMenuButtonStep = 122;
constexpr eng::Vec2 kSeatsSize{1560, 940};
constexpr eng::Vec2 kSeatButton{270, 270};
constexpr float kSeatY = 170;
constexpr float kSeatStep = 330;
constexpr float kSeatPictureInset = 30;
constexpr eng::Vec2 kCountSize{1000, 70};
constexpr float kCountY = -40;
constexpr eng::Vec2 kRuleTitleSize{1000, 60};
constexpr float kRuleTitleY = -130;
constexpr eng::Vec2 kRuleToggle{380, 70};
constexpr float kRuleToggleY = -215;
constexpr eng::Vec2 kStartButton{560, 110};
constexpr eng::Vec2 kNetSize{1100, 760};
constexpr eng::Vec2 kNetButton{600, 110};
constexpr eng::Vec2 kQuestionSize{1000, 460};
constexpr eng::Vec2 kAnswerButton{300, 110};
constexpr eng::Vec2 kFpsTarget{260, 90};
constexpr int kButtonFont = 40;

// With "Continue" above them the buttons stand closer, so that six fit.
constexpr float kMenuFirstButtonYContinue = 200;
// Six buttons run from 200 down to -325. The step must stay above the button height of 100, so
// here 5 units remain between neighbours.
constexpr float kMenuButtonStepContinue = 105;

// The key serves as the object's name and as the text key. The index counts from 0; "Continue"
// passes -1, which is valid only with withContinue, where (index + 1) puts it at the top.
ui::Button& menuButton(ui::Parent panel, const char* key, int index, std::function<void()> fn,
                       bool withContinue = false) {
  const float y = withContinue ? kMenuFirstButtonYContinue - (index + 1) * kMenuButtonStepContinue
                               : kMenuFirstButtonY - index * kMenuButtonStep;
  ui::Button& b = ui::makeButton(panel, key, state::textOrEmpty(key),
                                 ui::Place::center(kMenuButton, {0, y}), std::move(fn));
  if (ui::Text* label = ui::labelOf(b.gameObject())) label->fontSize = kButtonFont;
  return b;
}

// Seats are numbered from 1, and 2.5 is the middle of 1 to 4, so the centres fall at -495, -165,
// 165 and 495. The outer edges at 630 stay inside the panel's half width of 780.
PlayerButton& seatButton(ui::Parent panel, int seat, int typeMax) {
  const float x = (seat - 2.5f) * kSeatStep;
  ui::Button& b = ui::makeButton(panel, "player" + std::to_string(seat), "",
                                 ui::Place::center(kSeatButton, {x, kSeatY}));
  auto& seatButton = b.gameObject().addComponent<PlayerButton>();
  seatButton.myNumber = seat;
  seatButton.myTypeMax = typeMax;
  seatButton.userPic = scenes::picture("ui/seat_person");
  seatButton.aiPic = scenes::picture("ui/seat_computer");
  seatButton.nonePic = scenes::picture("ui/seat_off");
  ui::Image& picture = ui::makeImage(b, "myLabel", ui::Place::fill(kSeatPictureInset),
                                     seatButton.userPic, {255, 255, 255, 255}, true);
  // The picture covers most of the button; taking no presses, it lets them through to the button
  // beneath.
  picture.raycastTarget = false;
  seatButton.myLabel = &picture;
  // Added here and not passed to makeButton, because the PlayerButton it refers to can only be
  // added once the button exists.
  b.onClick.addListener([&seatButton] { seatButton.switchType(); });
  return seatButton;
}

// CanvasPlayers sits on the holder, while the menu receives the inner panel. Hiding the panel
// therefore leaves the component on an active object.
void buildSeats(ui::Parent parent, MainMenu& menu) {
  eng::GameObject& holder = ui::makeRect(parent, "CanvasPlayers", ui::Place::fill());
  auto& seats = holder.addComponent<CanvasPlayers>();
  seats.mainMenu = &menu;
  eng::GameObject& panel =
      ui::makePanel(holder, "canvasPlayers", ui::Place::center(kSeatsSize), ui::theme().panel)
          .gameObject();
  menu.canvasPlayers = &panel;
  ui::makeLabel(panel, "037_somePlayer", state::textOrEmpty("037_somePlayer"), 56,
                ui::Place::top(110, 16));
  // The back action and the visible back button run the same call, so both ways out behave alike;
  // keep them in step.
  ui::setBackAction(panel, [&seats] { seats.setExit(); });
  scenes::backButton(panel, [&seats] { seats.setExit(); });
  // Seats 1 and 2 always play; seats 3 and 4 may be off.
  seats.player1 = &seatButton(panel, 1, 1);
  seats.player2 = &seatButton(panel, 2, 1);
  seats.player3 = &seatButton(panel, 3, 2);
  seats.player4 = &seatButton(panel, 4, 2);
  for (PlayerButton* b : {seats.player1, seats.player2, seats.player3, seats.player4})
    b->canvasPlayers = &seats;
  seats.numPlayersText =
      &ui::makeLabel(panel, "025_NumPlayers", state::textOrEmpty("025_NumPlayers"), 44,
                     ui::Place::center(kCountSize, {0, kCountY}));

  // The rule set.
  ui::makeLabel(panel, "042_textModern", state::textOrEmpty("042_textModern"), 40,
                ui::Place::center(kRuleTitleSize, {0, kRuleTitleY}));
  // Two toggles of 380 and a gap of 60 make the width of 820; the toggles are fixed to its left
  // and right ends.
  eng::GameObject& rules =
      ui::makeRect(panel, "ModerClassicToggle",
                   ui::Place::center({2 * kRuleToggle.x + 60, kRuleToggle.y}, {0, kRuleToggleY}));
  auto& rule = rules.addComponent<ModerClassicToggle>();
  ui::ToggleGroup& group = ui::makeToggleGroup(rules);
  // The two start values are opposites of one setting, so exactly one toggle is on when the group
  // is formed.
  rule.classic = &ui::makeToggle(rules, "023_LabelClassic", state::textOrEmpty("023_LabelClassic"),
                                 ui::Place::at(ui::anchor::Left, {0, 0}, kRuleToggle),
                                 !Balance::optOnTwoPg, {}, &group);
  rule.modern = &ui::makeToggle(rules, "024_LabelModern", state::textOrEmpty("024_LabelModern"),
                                ui::Place::at(ui::anchor::Right, {0, 0}, kRuleToggle),
                                Balance::optOnTwoPg, {}, &group);
  // The listeners are added after the start values are set, so building the panel does not trigger
  // a change of rules. They act only on a switch to on, so the toggle that loses its mark does
  // nothing.
  rule.classic->onValueChanged.addListener([&rule](bool on) {
    if (on) rule.onClassicMode();
  });
  rule.modern->onValueChanged.addListener([&rule](bool on) {
    if (on) rule.onModernMode();
  });
  // Centred at 510, the button spans 465 to 555 and clears the toggles, which end at 410.
  ui::makeButton(panel, "modernHelp", "?",
                 ui::Place::center({90, 90}, {kRuleToggle.x + 130, kRuleToggleY}),
                 [&menu] { menu.startModernHelp(); });

  ui::Button& start = ui::makeButton(panel, "040_startGame", state::textOrEmpty("040_startGame"),
                                     ui::Place::at(ui::anchor::Bottom, {0, 40}, kStartButton),
                                     [&seats] { seats.setStartGame(); });
  if (ui::Text* label = ui::labelOf(start.gameObject())) label->fontSize = kButtonFont;
}

void buildNet(ui::Parent parent, MainMenu& menu) {
  eng::GameObject& holder = ui::makeRect(parent, "CanvasNet", ui::Place::fill());
  auto& net = holder.addComponent<CanvasNet>();
  eng::GameObject& panel =
      ui::makePanel(holder, "canvasNet", ui::Place::center(kNetSize), ui::theme().panel)
          .gameObject();
  // As with the seats, the menu holds the inner panel and the component stays on the holder around
  // it.
  menu.canvasNet = &panel;
  ui::makeLabel(panel, "100_netmultiplayer", state::textOrEmpty("100_netmultiplayer"), 56,
                ui::Place::top(110, 16));
  ui::setBackAction(panel, [&menu] { menu.toGeneralCanvas(); });
  scenes::backButton(panel, [&menu] { menu.toGeneralCanvas(); });
  scenes::helpButton(panel, [&menu] { menu.startNetHelp(); });
  // The buttons are 140 apart (110, -30, -170) and 110 high, which leaves 30 units between them.
  net.net_1 = &ui::makeButton(panel, "019_Bluetooth", state::textOrEmpty("019_Bluetooth"),
                              ui::Place::center(kNetButton, {0, 110}), [&menu] { menu.startBT(); });
  net.net_2 =
      &ui::makeButton(panel, "101_localnet", state::textOrEmpty("101_localnet"),
                      ui::Place::center(kNetButton, {0, -30}), [&menu] { menu.startLocalNet(); });
  net.net_3 = &ui::makeButton(panel, "102_internet", state::textOrEmpty("102_internet"),
                              ui::Place::center(kNetButton, {0, -170}));
  // Until the network menu exists nothing here leads anywhere.
  for (ui::Button* b : {net.net_1, net.net_2, net.net_3}) b->interactable = false;
}

// The menu holds the full-screen dim layer, not the box, so showing or hiding that one object also
// takes the question with it.
void buildExitQuestion(ui::Parent parent, MainMenu& menu) {
  eng::GameObject& dim =
      ui::makePanel(parent, "exitButton", ui::Place::fill(), {0, 0, 0, 150}).gameObject();
  menu.exitButton = &dim;
  dim.setActive(false);
  eng::GameObject& box =
      ui::makePanel(dim, "question", ui::Place::center(kQuestionSize), ui::theme().panel)
          .gameObject();
  // Going back means the same as "No": the question closes and nothing else happens.
  ui::setBackAction(box, [&menu] { menu.setExitButton(false); });
  ui::makeLabel(box, "088_exitQuest", state::textOrEmpty("088_exitQuest"), 56,
                ui::Place::top(200, 40));
  // "Yes" has the focus when the question opens, so confirming at once accepts the exit. The
  // answers span -330 to -30 and 30 to 330.
  ui::setInitialFocus(box,
                      ui::makeButton(box, "007_Yes", state::textOrEmpty("007_Yes"),
                                     ui::Place::at(ui::anchor::Bottom, {-180, 50}, kAnswerButton),
                                     [&menu] { menu.exitToSelect(); }));
  ui::makeButton(box, "012_No", state::textOrEmpty("012_No"),
                 ui::Place::at(ui::anchor::Bottom, {180, 50}, kAnswerButton),
                 [&menu] { menu.setExitButton(false); });
}

}  // namespace

void buildMenuScene(eng::Scene& scene) {
  ensureSoundManager();
  scenes::buildBackdrop(scene);

  ui::Canvas& canvas = ui::makeCanvas(scene, "MainMenu", 10);
  eng::GameObject& root = canvas.gameObject();
  root.addComponent<LoadSaveLine>();
  auto& menu = root.addComponent<MainMenu>();

  // Main panel: the game's title and the ways on.
  eng::GameObject& main =
      ui::makePanel(root, "canvasMenu", ui::Place::center(kMenuSize), ui::theme().panel)
          .gameObject();
  menu.canvasMenu = &main;
  menu.nameTitle = &ui::makeLabel(main, "nameTitle", "", kMenuTitleFont,
                                  ui::Place::top(kMenuTitleHeight, 20), {255, 222, 89, 255});
  scenes::addTitleOutline(*menu.nameTitle);
  // This is the top panel with nothing behind it, so going back asks whether to leave.
  ui::setBackAction(main, [&menu] { menu.setExitButton(true); });
  scenes::backButton(main, [&menu] { menu.setExitButton(true); });
  // A game of this game left unfinished (the window closed or the program killed) goes on.
  const bool kept = session::canContinue(session::storedGame());
  if (kept)
    menuButton(
        main, "G01_continue", -1,
        [&menu] {
          // setLoading comes before the kept game is resumed; if resuming fails, the reason goes
          // to the log.
          menu.setLoading();
          if (state::Status s = session::continueKeptGame(); !s)
            eng::log("continue: " + s.failure().message());
        },
        true);
  // Each of these buttons must get the same kept flag: it selects the spacing, and mixing the two
  // layouts would make buttons overlap.
  menuButton(
      main, "039_StartFast", 0, [&menu] { menu.startFastGame(); }, kept);
  menuButton(
      main, "041_StartPlayers", 1, [&menu] { menu.startNumPlayer(); }, kept);
  menuButton(
      main, "035_optiontitle", 2, [&menu] { menu.startOptions(); }, kept);
  menuButton(
      main, "100_netmultiplayer", 3, [&menu] { menu.startNet(); }, kept);
  menuButton(
      main, "097_donat", 4, [&menu] { menu.startDonate(); }, kept);

  buildSeats(root, menu);
  // Only the panel is kept from what the builder returns. The first handler leaves the options for
  // the main panel, the second opens their help.
  menu.canvasOptions =
      scenes::buildOptionsPanel(
          root, [&menu] { menu.toGeneralCanvas(); }, [&menu] { menu.startOptionsHelp(); })
          .panel;
  menu.canvasOptionHelp = &scenes::buildOptionsHelp(root, [&menu] { menu.startOptions(); });
  // This help is opened from the seats panel, so closing it leads back there and not to the main
  // panel.
  menu.canvasModernHelp =
      &scenes::buildHelpPanel(root, "canvasModernHelp", state::textOrEmpty("021_helpModernText"),
                              [&menu] { menu.startNumPlayer(); });
  menu.canvasDonate =
      &scenes::buildHelpPanel(root, "canvasDonate", state::textOrEmpty("098_donattext"),
                              [&menu] { menu.toGeneralCanvas(); });
  buildNet(root, menu);
  // Two texts are joined with a blank line between them to fill one help panel; closing it returns
  // to the network panel.
  menu.canvasNetHelp = &scenes::buildHelpPanel(
      root, "canvasNetHelp",
      state::textOrEmpty("104_helpTextNet") + "\n\n" + state::textOrEmpty("105_helpTextNet_2"),
      [&menu] { menu.startNet(); });

  // Fully opaque and as large as the screen, so no part of the panels made before it shows through
  // while loading.
  eng::GameObject& load =
      ui::makePanel(root, "canvasLoad", ui::Place::fill(), {10, 14, 22, 255}).gameObject();
  ui::makeLabel(load, "000_loadingText", state::textOrEmpty("000_loadingText"), 60,
                ui::Place::center({1200, 120}));
  menu.canvasLoad = &load;

  // Made after the other panels, so the question lies over whichever of them is open.
  buildExitQuestion(root, menu);

  // The frame-rate readout in the top-left corner; five taps on it switch it on or off.
  ui::Button& fpsTarget = ui::makeButton(root, "fpsTarget", "",
                                         ui::Place::at(ui::anchor::TopLeft, {10, -10}, kFpsTarget));
  // Alpha 0 hides the button's face but keeps its area for the taps.
  fpsTarget.targetGraphic->color = {255, 255, 255, 0};
  // The label is used without a null check, so makeButton has to give a button a label even when
  // its text is empty, as here.
  ui::Text& readout = *ui::labelOf(fpsTarget.gameObject());
  readout.color = {255, 255, 255, 255};
  readout.fontSize = 30;
  readout.alignment = ui::TextAnchor::MiddleLeft;
  // The counter sits on the label's own object, next to the text.
  auto& counter = readout.gameObject().addComponent<fps>();
  fpsTarget.onClick.addListener([&counter] { counter.setClick(); });

  // Must follow every assignment of a panel field above; a panel added to the menu later belongs
  // before this call.
  menu.fillSlots();
  // Entries may be null and are skipped. Nothing is shown again here, so opening the first panel
  // is left to MainMenu.
  for (auto* panel : menu.arrCanvas)
    if (panel) panel->setActive(false);
}

void registerMenuScene() {
  eng::scenes().registerScene(scene::menu, buildMenuScene);
}
