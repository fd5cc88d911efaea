/*
 * Builds the object tree of the catalogue scene and wires its buttons to one SelectLogic
 * component. The builders create each panel and store pointers to it, and to some buttons and
 * labels, in that component's fields. Clicks and back actions are lambdas that refer to the
 * component, so it has to exist before the first panel is built. At the end fillSlots runs and the
 * panels are hidden, which leaves the loading panel as the one on show.
 */
#include "scenes/select_scene.h"

#include <string>

#include "catalog/info_games.h"
#include "catalog/load_select_xml.h"
#include "catalog/select_games.h"
#include "catalog/select_logic.h"
#include "catalog/select_prefab.h"
#include "content/load_game_xml.h"
#include "engine/core/engine.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "frontend/my_language.h"
#include "frontend/sound_manager.h"
#include "scenes/catalogue_parts.h"
#include "state/balance.h"
#include "state/load_save_line.h"
#include "state/scene_names.h"

namespace {

namespace ui = eng::ui;

using namespace scenes::catalogue;

// One entry of the game list: a button with the preview, the title and the block name.
eng::Template entryTemplate() {
  // Returns a maker, not an object: each call builds a fresh entry under the given parent, which
  // must not be null because it is dereferenced unchecked.
  return [](eng::Scene&, eng::GameObject* parent) -> eng::GameObject& {
    ui::Button& b = ui::makeButton(*parent, "entry", "", ui::Place::center({0, kEntryHeight}));
    eng::GameObject& o = b.gameObject();
    // The button's own caption is switched off, since gameName and downLine carry the text of an
    // entry.
    if (ui::Text* t = ui::labelOf(o)) t->gameObject().setActive(false);
    auto& prefab = o.addComponent<SelectPrefab>();
    // The component sits on the button's own object, so the listener and what it refers to belong
    // together.
    b.onClick.addListener([&prefab] { prefab.selectGames(); });
    prefab.preview =
        &ui::makeRawImage(o, "preview", ui::Place::at(ui::anchor::Left, {20, 0}, kPreviewSize));
    // The text starts right of the preview: an inset of 20, the picture's width and a gap of 30
    // give the 50 added here. The labels' width takes textX and another 80 off the list's width,
    // which keeps them clear of the right edge.
    const float textX = kPreviewSize.x + 50;
    const eng::Color dark = ui::theme().buttonText;
    prefab.gameName = &ui::makeLabel(
        o, "gameName", "", 44,
        ui::Place::at(ui::anchor::TopLeft, {textX, -28}, {kListSize.x - textX - 80, 80}), dark,
        ui::TextAnchor::MiddleLeft);
    prefab.downLine = &ui::makeLabel(
        o, "downLine", "", kSmallSize,
        ui::Place::at(ui::anchor::BottomLeft, {textX, 28}, {kListSize.x - textX - 80, 50}),
        {90, 96, 110, 255}, ui::TextAnchor::MiddleLeft);
    return o;
  };
}

// Lays the menu out from the top down and leaves serverButton and langinfo in the logic, which
// needs them after the build.
void buildMainMenu(Keyed& k, SelectLogic& logic, eng::GameObject& menu) {
  ui::makeLabel(menu, "title", "Velmora", 96, ui::Place::top(150, 40), kHighlight);
  int row = 0;
  // Every call hands out the next row and advances the counter, so the order of the calls below is
  // the order on screen: row 0 at kMenuTop, row 1 one kMenuButtonStep lower, and so on.
  auto next = [&] {
    return ui::Place::at(ui::anchor::Top, {0, kMenuTop - kMenuButtonStep * float(row++)},
                         {kMenuButtonWidth, kMenuButtonHeight});
  };
  k.button(menu, "013_ourCollection", next(), [&logic] { logic.onSelectGames(); });
  // Has to stay the second row: the "?" button does not call next() but is fixed at kMenuTop -
  // kMenuButtonStep, the height of row 1. Its x adds half a menu button, a gap of 24 and half its
  // own width.
  logic.serverButton =
      &k.button(menu, "015_servergame", next(), [&logic] { logic.onSelectServer(); });
  // What server games are: a small "?" beside the servers button, open while it is not.
  ui::makeButton(
      menu, "serverAbout", "?",
      ui::Place::at(ui::anchor::Top,
                    {kMenuButtonWidth / 2 + 24 + kMenuButtonHeight / 2, kMenuTop - kMenuButtonStep},
                    {kMenuButtonHeight, kMenuButtonHeight}),
      [&logic] { logic.setCanvasServerAbout(); });
  k.button(menu, "010_NameAbout", next(), [&logic] { logic.setCanvasAbout(); });
  k.button(menu, "014_projectNews", next(), [&logic] { logic.setCanvasNews(); });
  ui::Button& lang =
      k.button(menu, "096_select_lag", next(), [&logic] { logic.setCanvasLanguage(); });
  // A child of the language button, so it moves with it; it starts empty.
  logic.langinfo = &ui::makeLabel(lang, "langinfo", "", kSmallSize,
                                  ui::Place::at(ui::anchor::Right, {-24, 0}, {110, 60}),
                                  {70, 110, 200, 255}, ui::TextAnchor::MiddleRight);
  k.button(menu, "009_exitQuest", next(), [&logic] { logic.canvasQuit(); });
  ui::setBackAction(menu, [&logic] { logic.canvasQuit(); });
}

// SelectGames is a component of the panel itself; it receives the scroll's content as the parent
// for entries and the template to make them with.
void buildGameList(Keyed& k, SelectLogic& logic, eng::GameObject& panel) {
  k.label(panel, "013_ourCollection", kTitleSize, ui::Place::top(110, 24), kHighlight);
  ui::ScrollRect& scroll = ui::makeScroll(
      panel, "scroll", ui::Place::at(ui::anchor::Top, {0, -140}, kListSize), true, 16);
  auto& games = panel.addComponent<SelectGames>();
  games.lineGames = &ui::scrollContent(scroll);
  games.prefabGames = entryTemplate();
  k.button(panel, "061_tomenu", backPlace(), [&logic] { logic.onGeneralMenu(); });
  ui::setBackAction(panel, [&logic] { logic.onGeneralMenu(); });
}

// Returns the panel still active: hiding it is up to the caller, after its contents are in place.
eng::GameObject& dialog(ui::Parent parent, const std::string& name) {
  return ui::makePanel(parent, name, ui::Place::center(kDialogSize), ui::theme().panel)
      .gameObject();
}

}  // namespace

void buildSelectScene(eng::Scene& scene) {
  ensureSoundManager();
  eng::GameObject& root = backdrop(scene, "CanvasSelect");

  // The logic object: SelectLogic first, so that it has its panels when the catalogue reader
  // reports (they may start in either order all the same).
  eng::GameObject& logicObj = scene.create("SelectLogic");
  auto& logic = logicObj.addComponent<SelectLogic>();
  logicObj.addComponent<LoadGameXML>();
  logicObj.addComponent<LoadSaveLine>();
  // Keyed works through this component, so it is made before the first label or button that has a
  // text key.
  auto& language = root.addComponent<MyLanguage>();
  Keyed k{language};

  logic.canvasLoad = &loadingPanel(k, root);

  logic.canvasGeneralMenu = &ui::makeRect(root, "canvasGeneralMenu");
  buildMainMenu(k, logic, *logic.canvasGeneralMenu);

  logic.selectGames = &ui::makeRect(root, "selectGames");
  buildGameList(k, logic, *logic.selectGames);

  logic.infoGames =
      &ui::makePanel(root, "infoGames", ui::Place::center(kInfoSize), ui::theme().panel)
           .gameObject();
  // The server scene uses the same template with InfoGamesWWW, so a change to the shared layout
  // shows in both scenes.
  buildInfoPanel<InfoGames>(k, *logic.infoGames);

  eng::GameObject& exit = dialog(root, "canvasExit");
  k.label(exit, "009_exitQuest", kTitleSize, ui::Place::top(140, 60));
  k.button(exit, "007_Yes", ui::Place::at(ui::anchor::Bottom, {-230, 60}, kBackButton),
           [&logic] { logic.setQuit(); });
  k.button(exit, "012_No", ui::Place::at(ui::anchor::Bottom, {230, 60}, kBackButton),
           [&logic] { logic.cancelQuit(); });
  ui::setBackAction(exit, [&logic] { logic.cancelQuit(); });
  logic.canvasExit = &exit;

  // Captures the component that logic refers to, not the local name, so the copies held by the
  // panels below still work after this function returns.
  auto toMenu = [&logic] { logic.onGeneralMenu(); };
  logic.canvasAbout = &textPanel(k, root, "canvasAbout", "010_NameAbout", "005_aboutText", toMenu);
  logic.canvasNews = &textPanel(k, root, "canvasNews", "014_projectNews", "098_donattext", toMenu);
  logic.canvasServerAbout =
      &textPanel(k, root, "canvasServerAbout", "011_NameAboutServer", "087_helpTextServer", toMenu);

  // The numbers given to setLanguage are fixed by the two buttons: 1 is Russian, 2 is English.
  eng::GameObject& lang = dialog(root, "canvasLanguage");
  k.label(lang, "096_select_lag", kTitleSize, ui::Place::top(120, 40), kHighlight);
  // The names of the languages read the same in either language.
  ui::makeButton(lang, "russian", "Русский",
                 ui::Place::at(ui::anchor::Center, {-230, 0}, kBackButton),
                 [&logic] { logic.setLanguage(1); });
  ui::makeButton(lang, "english", "English",
                 ui::Place::at(ui::anchor::Center, {230, 0}, kBackButton),
                 [&logic] { logic.setLanguage(2); });
  k.button(lang, "056_setClose", backPlace(), toMenu);
  ui::setBackAction(lang, toMenu);
  logic.canvasLanguage = &lang;

  eng::GameObject& fail = dialog(root, "canvasFail");
  logic.failText = &ui::makeLabel(fail, "failText", "", 48, ui::Place::top(200, 40));
  // failBack and failQuit share one place, so they are alternatives and only one should be active
  // at a time. The choice is made later, through these two pointers.
  logic.failBack =
      &k.button(fail, "056_setClose", backPlace(), [&logic] { logic.onSelectGames(); });
  logic.failQuit = &k.button(fail, "009_exitQuest", backPlace(), [&logic] { logic.canvasQuit(); });
  // Escape follows whichever button is offered. The test runs at the key press, not now, so it
  // sees the latest choice; activeSelf asks for the button's own flag.
  ui::setBackAction(fail, [&logic] {
    if (logic.failBack->gameObject().activeSelf())
      logic.onSelectGames();
    else
      logic.canvasQuit();
  });
  logic.canvasFail = &fail;

  // Added last, when the panel pointers of SelectLogic have been set.
  logicObj.addComponent<LoadSelectXML>();
  // Comes after the panel pointers are assigned and before the loop reads arrCanvas. A slot may be
  // null, hence the check in the loop.
  logic.fillSlots();
  for (eng::GameObject* panel : logic.arrCanvas)
    if (panel && panel != logic.canvasLoad) panel->setActive(false);
  // Hidden separately, so it is off whether or not a slot of arrCanvas holds it.
  fail.setActive(false);
}

void registerSelectScene() {
  // Passes the function itself; no object is made here.
  eng::scenes().registerScene(scene::select, buildSelectScene);
}
