/*
 * Builds the network-play scene as a tree of interface objects and hands its parts to one NetMenu
 * component. buildNetScene creates that component on the root first; the helper builders then
 * store pointers to panels, labels, inputs and buttons in its fields and bind clicks to its
 * methods. Control therefore runs from a button through a small lambda into NetMenu, and no game
 * logic is decided here. The choice, host and join panels each fill the same body area, and this
 * code sets no visibility on them. The handlers hold NetMenu by reference, so none may run after
 * the component is gone.
 */
#include "scenes/net_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "netplay/net_menu.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;

// Layout of the scene in one place (reference units, 1920 x 1080).
constexpr eng::Vec2 kModeButton{440, 84};
// The step is the button width of 440 plus a gap of 30. A new width needs a new step, or
// neighbouring buttons overlap.
constexpr float kModeStep = 470, kModeY = -150;
constexpr eng::Vec2 kNameLabel{380, 70}, kNameInput{560, 76};
constexpr float kNameY = -250;
constexpr eng::Vec2 kBody{1640, 500};
// Moves the body below the centre to clear the rows above it: 540 + 80 - 250 puts its top edge 370
// units from the top of the screen, while the name row starts at 250 and is 76 high, ending at
// 326.
constexpr float kBodyY = -80;
constexpr eng::Vec2 kChoiceButton{620, 120};
constexpr eng::Vec2 kSmallButton{420, 96};
constexpr eng::Vec2 kAddressInput{620, 80};
constexpr eng::Vec2 kHelpBox{1500, 820};
constexpr int kTitleSize = 64, kTextSize = 36, kListSize = 40, kAddressSize = 48;
const eng::Color kHighlight{255, 234, 0, 255};
const eng::Color kBackground{24, 34, 52, 255};
const eng::Color kBodyColor{12, 18, 30, 200};

// The key serves twice, as the text to look up and as the end of the object's name.
// "085_ButtonConnect" is used under two parents, so that object name is not unique in the scene.
ui::Button& button(ui::Parent parent, const std::string& key, const ui::Place& p,
                   std::function<void()> onClick) {
  return ui::makeButton(parent, "button_" + key, state::text(key), p, std::move(onClick));
}

void buildModes(ui::Parent parent, netplay::NetMenu& menu) {
  // Bluetooth is shown as a mode of network play but cannot be used; the local network and the
  // Internet (a room on a broker) can.
  const char* keys[] = {"019_Bluetooth", "101_localnet", "102_internet"};
  // The offsets come out as -470, 0 and 470. Index 0 keeps an empty handler and is made not
  // interactable, so the order of the keys decides which modes work.
  for (int i = 0; i < 3; ++i) {
    std::function<void()> onClick;
    // The comparison is stored in the lambda by value because i is gone by the time of a click:
    // false for index 1, true for index 2.
    if (i > 0) onClick = [&menu, internet = i == 2] { menu.setMode(internet); };
    ui::Button& b =
        button(parent, keys[i],
               ui::Place::at(ui::anchor::Top, {(i - 1) * kModeStep, kModeY}, kModeButton), onClick);
    b.interactable = i > 0;
    if (i == 1) menu.localMode = &b;
    if (i == 2) menu.internetMode = &b;
  }
}

void buildHost(ui::Parent body, netplay::NetMenu& menu) {
  eng::GameObject& panel = ui::makeRect(body, "hostPanel", ui::Place::fill());
  menu.hostPanel = &panel;
  ui::makeLabel(panel, "073_messageBTStart_1", state::text("073_messageBTStart_1"), kTextSize,
                ui::Place::top(60, 10), kHighlight);
  // Starts empty, like the seats label below; the text has to be set later through the stored
  // pointer.
  menu.addresses = &ui::makeLabel(panel, "addresses", "", kAddressSize,
                                  ui::Place::fraction(0.03f, 0.25f, 0.55f, 0.85f), kHighlight,
                                  ui::TextAnchor::MiddleCenter);
  menu.hostSeats =
      &ui::makeLabel(panel, "seats", "", kListSize, ui::Place::fraction(0.6f, 0.2f, 0.97f, 0.88f),
                     {0, 0, 0, 0}, ui::TextAnchor::MiddleLeft);
  menu.startButton =
      &button(panel, "040_startGame", ui::Place::at(ui::anchor::Bottom, {0, 16}, kSmallButton),
              [&menu] { menu.startGame(); });
}

void buildJoin(ui::Parent body, netplay::NetMenu& menu) {
  eng::GameObject& panel = ui::makeRect(body, "joinPanel", ui::Place::fill());
  menu.joinPanel = &panel;
  menu.addressLabel = &ui::makeLabel(panel, "103_ipserver", state::text("103_ipserver"), kTextSize,
                                     ui::Place::fraction(0.03f, 0.6f, 0.55f, 0.8f));
  menu.addressInput =
      &ui::makeInput(panel, "ipserver", ui::Place::fraction(0.08f, 0.42f, 0.5f, 0.58f),
                     state::text("103_ipserver"));
  menu.addressInput->characterLimit = 21;
  menu.connectButton =
      &button(panel, "085_ButtonConnect", ui::Place::fraction(0.12f, 0.12f, 0.46f, 0.32f),
              [&menu] { menu.connect(); });
  // Covers nearly the same area as the heard-game buttons below, so the two are meant to be
  // visible in turn, not together.
  menu.joinSeats =
      &ui::makeLabel(panel, "seats", "", kListSize, ui::Place::fraction(0.6f, 0.2f, 0.97f, 0.88f),
                     {0, 0, 0, 0}, ui::TextAnchor::MiddleLeft);
  // The games heard on the local network, newest first; shown while nothing is joined.
  for (size_t i = 0; i < 4; ++i) {
    // Each button is 0.15 of the panel high and the step is 0.17, leaving 0.02 between them. The
    // first spans 0.73 to 0.88 and the fourth 0.22 to 0.37, so a fifth would need a smaller step
    // to stay in the panel.
    const float top = 0.88f - static_cast<float>(i) * 0.17f;
    ui::Button& b = ui::makeButton(panel, "heard_" + std::to_string(i), "",
                                   ui::Place::fraction(0.58f, top - 0.15f, 0.98f, top),
                                   [&menu, i] { menu.joinHeard(i); });
    if (ui::Text* t = ui::labelOf(b.gameObject())) t->fontSize = 28;
    // Hidden until there is a game to offer, since the button has no caption yet.
    b.gameObject().setActive(false);
    // Appended in loop order so that a button's position in the list matches the index its click
    // passes to joinHeard.
    menu.heardButtons.push_back(&b);
  }
}

void buildHelp(ui::Parent parent, netplay::NetMenu& menu) {
  eng::GameObject& dim =
      ui::makePanel(parent, "canvasNetHelp", ui::Place::fill(), {0, 0, 0, 170}).gameObject();
  menu.helpPanel = &dim;
  eng::GameObject& box =
      ui::makePanel(dim, "help", ui::Place::center(kHelpBox), ui::theme().panel).gameObject();
  // The box has its own back action, which closes only the help, while the one on the root calls
  // menu.back().
  ui::setBackAction(box, [&menu] { menu.setHelp(false); });
  ui::makeLabel(box, "104_helpTextNet", state::text("104_helpTextNet"), 32,
                ui::Place::fraction(0.05f, 0.55f, 0.95f, 0.95f), {0, 0, 0, 0},
                ui::TextAnchor::UpperLeft);
  ui::makeLabel(box, "105_helpTextNet_2", state::text("105_helpTextNet_2"), 32,
                ui::Place::fraction(0.05f, 0.16f, 0.95f, 0.55f), {0, 0, 0, 0},
                ui::TextAnchor::UpperLeft);
  button(box, "056_setClose", ui::Place::at(ui::anchor::Bottom, {0, 24}, kSmallButton),
         [&menu] { menu.setHelp(false); });
}

}  // namespace

void buildNetScene(eng::Scene& scene) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasNet", 10);
  ui::makePanel(canvas, "background", ui::Place::fill(), kBackground);
  eng::GameObject& root = ui::makeRect(canvas, "MenuBluetooth", ui::Place::fill());
  // Must exist before the builders below run, because they write into its fields and capture it in
  // their handlers.
  auto& menu = root.addComponent<netplay::NetMenu>();
  ui::setBackAction(root, [&menu] { menu.back(); });

  ui::makeLabel(root, "100_netmultiplayer", state::text("100_netmultiplayer"), kTitleSize,
                ui::Place::top(110, 20));
  buildModes(root, menu);
  // Label and input are placed as a pair: offsets of -300 and 190 are 490 apart, and the half
  // widths 190 + 280 take 470 of that, leaving 20 between them.
  ui::makeLabel(root, "084_NameTitle", state::text("084_NameTitle"), kTextSize,
                ui::Place::at(ui::anchor::Top, {-kNameInput.x / 2 - 20, kNameY}, kNameLabel),
                {0, 0, 0, 0}, ui::TextAnchor::MiddleRight);
  menu.nameInput = &ui::makeInput(
      root, "namePlayer", ui::Place::at(ui::anchor::Top, {kNameLabel.x / 2, kNameY}, kNameInput),
      state::text("084_NameTitle"));
  menu.nameInput->characterLimit = 24;

  ui::Image& body = ui::makePanel(root, "body", ui::Place::center(kBody, {0, kBodyY}), kBodyColor);
  eng::GameObject& choice = ui::makeRect(body, "choicePanel", ui::Place::fill());
  menu.choicePanel = &choice;
  // The centres lie 350 to each side, so two buttons 620 wide keep 80 units between them.
  button(choice, "086_ButtonCreate",
         ui::Place::center(kChoiceButton, {-kChoiceButton.x / 2 - 40, 0}),
         [&menu] { menu.create(); });
  button(choice, "085_ButtonConnect",
         ui::Place::center(kChoiceButton, {kChoiceButton.x / 2 + 40, 0}),
         [&menu] { menu.showConnect(); });
  buildHost(body, menu);
  buildJoin(body, menu);

  menu.message =
      &ui::makeLabel(root, "messageBT", "", kTextSize, ui::Place::bottom(70, 130), kHighlight);
  button(root, "061_tomenu", ui::Place::at(ui::anchor::BottomLeft, {40, 36}, kSmallButton),
         [&menu] { menu.back(); });
  ui::makeButton(root, "helpNet", "?", ui::Place::at(ui::anchor::BottomRight, {-40, 36}, {96, 96}),
                 [&menu] { menu.setHelp(true); });
  // Attached to the canvas, not the root, so the help is a sibling of the whole menu and is
  // created after it.
  buildHelp(canvas, menu);
}

void registerNetScene() {
  eng::scenes().registerScene(scene::menuBluetooth, buildNetScene);
}
