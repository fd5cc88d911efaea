/*
 * Builds the game server scene: a sideways row of server cards, another for a server's games, and
 * panels for loading, information, help and opening a game by identifier. One object carries
 * SelectServerLogic and the loaders; the builders store widgets in the fields of these and of the
 * panels' own components, and the buttons call back into them. Both rows share one card layout,
 * whose parts each template hands to its own prefab component. Once all panels exist, fillSlots
 * runs and the panels are hidden except the loading one.
 */
#include "scenes/select_server_scene.h"

#include "catalog/canvas_direct.h"
#include "catalog/info_games_www.h"
#include "catalog/load_select_www.h"
#include "catalog/load_server_www.h"
#include "catalog/select_server_logic.h"
#include "catalog/select_server_prefab.h"
#include "catalog/select_www_games.h"
#include "catalog/select_www_prefab.h"
#include "content/load_www.h"
#include "engine/core/engine.h"
#include "frontend/sound_manager.h"
#include "scenes/catalogue_parts.h"
#include "scenes/panels.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {

using namespace scenes::catalogue;

// Layout of the scene (reference units, 1920 x 1080): rows scroll sideways.
constexpr eng::Vec2 kRowSize{1760, 620};
constexpr eng::Vec2 kCardSize{460, 600};
constexpr eng::Vec2 kCardPicture{420, 315};
constexpr eng::Vec2 kOrderButton{360, 88};
constexpr eng::Vec2 kDirectSize{1100, 640};
constexpr eng::Vec2 kInputSize{700, 90};
const eng::Color kUpdated{90, 220, 120, 255};

// The mark of an entry updated since this device last saw it (not one of the text tables).
std::string updatedText() {
  // Any prefix other than "ru" gives the English word. The prefix is read when a card is made, and
  // the label has no text key that would let it be looked up again.
  return Balance::prefix == "ru" ? "обновлено" : "updated";
}

// A card of a row: picture, a title, a line below and the "updated" mark.
struct Card {
  // The pointers are borrowed: the parts live in the object tree under the button, and the struct
  // only carries them from card() to a template.
  ui::Button* button;
  ui::RawImage* picture;
  ui::Text* title;
  ui::Text* line;
  ui::Text* updated;
};
// Makes the layout common to both kinds of card and leaves the click without a listener, because
// what a click does differs between servers and games.
Card card(eng::GameObject& parent) {
  ui::Button& b = ui::makeButton(parent, "entry", "", ui::Place::center(kCardSize));
  eng::GameObject& o = b.gameObject();
  if (ui::Text* t = ui::labelOf(o)) t->gameObject().setActive(false);
  const eng::Color dark = ui::theme().buttonText;
  // The values are matched to the fields by position, so a field added or moved in Card must be
  // added or moved here too. They are also evaluated in this order, so the "updated" mark, whose
  // place overlaps the top of the picture, is created after it.
  Card c{&b,
         &ui::makeRawImage(o, "preview", ui::Place::at(ui::anchor::Top, {0, -20}, kCardPicture)),
         &ui::makeLabel(o, "name", "", 40, ui::Place::at(ui::anchor::Top, {0, -350}, {440, 110}),
                        dark),
         &ui::makeLabel(o, "line", "", kSmallSize,
                        ui::Place::at(ui::anchor::Bottom, {0, 40}, {440, 60}), {90, 96, 110, 255}),
         &ui::makeLabel(o, "updated", updatedText(), kSmallSize,
                        ui::Place::at(ui::anchor::TopRight, {-16, -16}, {200, 44}), kUpdated,
                        ui::TextAnchor::MiddleRight)};
  // Off until the prefab component, which gets this label as updatedMark, turns it on.
  c.updated->gameObject().setActive(false);
  return c;
}

// Unlike the game template, this one also passes the button itself to the prefab. Here too the
// parent must not be null.
eng::Template serverTemplate() {
  return [](eng::Scene&, eng::GameObject* parent) -> eng::GameObject& {
    Card c = card(*parent);
    eng::GameObject& o = c.button->gameObject();
    auto& prefab = o.addComponent<selectServerPrefab>();
    prefab.serverName = c.title;
    prefab.previewServer = c.picture;
    prefab.countGame = c.line;
    prefab.updatedMark = c.updated;
    prefab.buttonListServer = c.button;
    c.button->onClick.addListener([&prefab] { prefab.selectServer(); });
    return o;
  };
}

// The same card with other meanings: the title is the game's name and the lower line is downLine,
// where a server card has its countGame.
eng::Template gameTemplate() {
  return [](eng::Scene&, eng::GameObject* parent) -> eng::GameObject& {
    Card c = card(*parent);
    eng::GameObject& o = c.button->gameObject();
    auto& prefab = o.addComponent<SelectWWWPrefab>();
    prefab.gameName = c.title;
    prefab.preview = c.picture;
    prefab.downLine = c.line;
    prefab.updatedMark = c.updated;
    c.button->onClick.addListener([&prefab] { prefab.selectGames(); });
    return o;
  };
}

// x is the distance of the button's centre from the middle of the panel. With a width of 360, the
// four buttons at -570, -190, 190 and 570 stand 20 apart, and the pair at -200 and 200 stands 40
// apart.
ui::Place orderPlace(float x) {
  return ui::Place::at(ui::anchor::Bottom, {x, 160}, kOrderButton);
}

// Shown while the rows are the kept ones of an earlier visit (the server cannot be reached).
eng::GameObject& keptNotice(Keyed& k, eng::GameObject& panel) {
  // The notice stands above the order buttons, which reach from 160 to 248 units over the panel's
  // bottom edge. It starts hidden, and each caller stores it in its own field of the logic, so the
  // two rows can show theirs independently.
  eng::GameObject& o = k.label(panel, "E07_keptGames", kSmallSize,
                               ui::Place::at(ui::anchor::Bottom, {0, 296}, {1600, 44}), kHighlight)
                           .gameObject();
  o.setActive(false);
  return o;
}

// The row and its template go to LoadServerWWW, which sits on the logic object and not on this
// panel, so hiding the panel does not switch that component's object off.
void buildServerPanel(Keyed& k, SelectServerLogic& logic, LoadServerWWW& servers,
                      eng::GameObject& panel) {
  k.label(panel, "015_servergame", kTitleSize, ui::Place::top(110, 24), kHighlight);
  logic.keptServersNotice = &keptNotice(k, panel);
  ui::ScrollRect& row = ui::makeScroll(
      panel, "scroll", ui::Place::at(ui::anchor::Top, {0, -140}, kRowSize), false, 24);
  servers.scrollrect = &row;
  servers.lineServer = &ui::scrollContent(row);
  servers.prefabServer = serverTemplate();
  k.button(panel, "091_LabelData", orderPlace(-570), [&servers] { servers.setUpdateSelectDate(); });
  k.button(panel, "092_LabelName", orderPlace(-190), [&servers] { servers.setUpdateSelectName(); });
  k.button(panel, "093_linksGame", orderPlace(190), [&logic] { logic.setCanvasDirect(); });
  k.button(panel, "011_NameAboutServer", orderPlace(570), [&logic] { logic.setCanvasAbout(); });
  k.button(panel, "061_tomenu", backPlace(), [&logic] { logic.toGeneralMenu(); });
  ui::setBackAction(panel, [&logic] { logic.toGeneralMenu(); });
}

// Here the list component does sit on the panel, unlike that of the servers. The heading is a
// plain label without a key, because it is filled with a name from data.
void buildGamesPanel(Keyed& k, SelectServerLogic& logic, eng::GameObject& panel) {
  auto& games = panel.addComponent<SelectWWWGames>();
  games.blockName =
      &ui::makeLabel(panel, "blockName", "", kTitleSize, ui::Place::top(110, 24), kHighlight);
  logic.keptGamesNotice = &keptNotice(k, panel);
  ui::ScrollRect& row = ui::makeScroll(
      panel, "scroll", ui::Place::at(ui::anchor::Top, {0, -140}, kRowSize), false, 24);
  games.scrollrect = &row;
  games.lineGames = &ui::scrollContent(row);
  games.prefabGames = gameTemplate();
  k.button(panel, "091_LabelData", orderPlace(-200), [&games] { games.setUpdateSelectDate(); });
  k.button(panel, "092_LabelName", orderPlace(200), [&games] { games.setUpdateSelectName(); });
  // Leads one step back, to the row of servers; the general menu is reached from there.
  k.button(panel, "015_servergame", backPlace(), [&logic] { logic.onServerMenu(); });
  ui::setBackAction(panel, [&logic] { logic.onServerMenu(); });
}

// The labels are keyed, but the placeholders of the two inputs are looked up once, while the panel
// is built.
void buildDirectPanel(Keyed& k, SelectServerLogic& logic, eng::GameObject& panel) {
  auto& direct = panel.addComponent<CanvasDirect>();
  k.label(panel, "093_linksGame", kTitleSize, ui::Place::top(110, 30), kHighlight);
  k.label(panel, "090_InputID", kTextSize, ui::Place::at(ui::anchor::Top, {0, -150}, {800, 56}));
  // The callback drops the text it is handed and calls inputId(), which takes no argument;
  // CanvasDirect reaches the input through loginId. The password input below works the same way.
  direct.loginId = &ui::makeInput(
      panel, "loginId", ui::Place::at(ui::anchor::Top, {0, -220}, kInputSize),
      state::textOrEmpty("095_enterid"), [&direct](const std::string&) { direct.inputId(); });
  k.label(panel, "089_IDPassword", kTextSize, ui::Place::at(ui::anchor::Top, {0, -330}, {800, 56}));
  direct.pswId = &ui::makeInput(
      panel, "pswId", ui::Place::at(ui::anchor::Top, {0, -400}, kInputSize),
      state::textOrEmpty("094_enterpass"), [&direct](const std::string&) { direct.inputPsw(); },
      true);
  // Kept in a field, unlike the close button, so that CanvasDirect can reach it after the build.
  direct.setLoad =
      &k.button(panel, "004_setLoad", ui::Place::at(ui::anchor::Bottom, {230, 36}, kBackButton),
                [&direct] { direct.setLoadUserGame(); });
  k.button(panel, "056_setClose", ui::Place::at(ui::anchor::Bottom, {-230, 36}, kBackButton),
           [&logic] { logic.onServerMenu(); });
  ui::setBackAction(panel, [&logic] { logic.onServerMenu(); });
}

}  // namespace

void buildSelectServerScene(eng::Scene& scene) {
  ensureSoundManager();
  eng::GameObject& root = backdrop(scene, "CanvasSelectServer");

  eng::GameObject& logicObj = scene.create("SelectServerLogic");
  auto& logic = logicObj.addComponent<SelectServerLogic>();
  // A reference is kept because the order buttons of the server panel call this loader directly,
  // without going through the logic.
  auto& servers = logicObj.addComponent<LoadServerWWW>();
  logicObj.addComponent<LoadSelectWWW>();
  logicObj.addComponent<LoadWWW>();
  auto& language = root.addComponent<MyLanguage>();
  Keyed k{language};

  logic.canvasLoad = &loadingPanel(k, root);

  logic.canvasServerMenu = &ui::makeRect(root, "canvasServerMenu");
  buildServerPanel(k, logic, servers, *logic.canvasServerMenu);

  logic.selectGames = &ui::makeRect(root, "selectGames");
  buildGamesPanel(k, logic, *logic.selectGames);

  eng::GameObject& info =
      ui::makePanel(root, "canvasLoadInfo", ui::Place::center(kDialogSize), ui::theme().panel)
          .gameObject();
  logic.textInfoload = &ui::makeLabel(info, "loadingserverInfo", "", 48, ui::Place::top(220, 40));
  logic.exitLoadInfo =
      &k.button(info, "056_setClose", ui::Place::at(ui::anchor::Bottom, {-260, 36}, kBackButton),
                [&logic] { logic.setExitLoadInfo(); });
  // Both buttons of this panel start visible but not pressable. The logic holds pointers to them,
  // so they can be enabled once loading has failed.
  logic.exitLoadInfo->interactable = false;
  logic.retryLoadInfo =
      &k.button(info, "E04_tryAgain", ui::Place::at(ui::anchor::Bottom, {260, 36}, kBackButton),
                [&logic] { logic.retryLoad(); });
  logic.retryLoadInfo->interactable = false;
  // There is no cancel: Escape leaves only once a failure has made the exit usable.
  ui::setBackAction(info, [&logic] {
    // The flag is read at each key press, so a failure that comes after the build is noticed.
    if (Balance::falseLoadWWW) logic.setExitLoadInfo();
  });
  logic.canvasLoadInfo = &info;

  logic.infoGames =
      &ui::makePanel(root, "infoGames", ui::Place::center(kInfoSize), ui::theme().panel)
           .gameObject();
  buildInfoPanel<InfoGamesWWW>(k, *logic.infoGames);

  logic.canvasAbout = &textPanel(k, root, "canvasAbout", "011_NameAboutServer",
                                 "087_helpTextServer", [&logic] { logic.onServerMenu(); });

  logic.canvasDirect =
      &ui::makePanel(root, "canvasDirect", ui::Place::center(kDirectSize), ui::theme().panel)
           .gameObject();
  // The panel is dereferenced here, so canvasDirect must be assigned first; the other panel
  // builders of this scene rely on the same order.
  buildDirectPanel(k, logic, *logic.canvasDirect);

  // Has to follow the last panel assignment, since the loop after it walks arrCanvas.
  logic.fillSlots();
  // Empty slots are skipped, and the loading panel stays on: it is what the scene opens with.
  for (eng::GameObject* panel : logic.arrCanvas)
    if (panel && panel != logic.canvasLoad) panel->setActive(false);
}

void registerSelectServerScene() {
  eng::scenes().registerScene(scene::selectServer, buildSelectServerScene);
}
