// Parts the two catalogue scenes share (the shipped catalogue and the game servers): their
// layout numbers, labels named after text keys, the long-text panel and the information panel
// of a game.
#pragma once

#include <functional>
#include <string>

#include "catalog/info_games.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "frontend/my_language.h"

namespace scenes::catalogue {

namespace ui = eng::ui;

// Layout of the scene in one place (reference units, 1920 x 1080).
inline constexpr float kMenuButtonWidth = 680, kMenuButtonHeight = 88, kMenuButtonStep = 102;
inline constexpr float kMenuTop = -250;  // the first menu button, from the top
inline constexpr eng::Vec2 kListSize{1500, 800};
inline constexpr float kEntryHeight = 200;
inline constexpr eng::Vec2 kPreviewSize{260, 180};
inline constexpr eng::Vec2 kInfoSize{1760, 960};
inline constexpr eng::Vec2 kInfoPicture{640, 480};
inline constexpr eng::Vec2 kTextPanelSize{1500, 940};
inline constexpr eng::Vec2 kDialogSize{1000, 460};
inline constexpr eng::Vec2 kBackButton{420, 96};
inline constexpr int kTitleSize = 64, kTextSize = 34, kSmallSize = 30;
inline const eng::Color kHighlight{255, 234, 0, 255};
inline const eng::Color kDim{190, 198, 214, 255};

// Labels named after a text key get their text from MyLanguage when the scene starts.
struct Keyed {
  MyLanguage& language;
  ui::Text& label(ui::Parent parent, const std::string& key, int size, const ui::Place& p,
                  eng::Color color = {0, 0, 0, 0},
                  ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    ui::Text& t = ui::makeLabel(parent, key, key, size, p, color, align);
    language.addLabel(t);
    return t;
  }
  ui::Button& button(ui::Parent parent, const std::string& key, const ui::Place& p,
                     std::function<void()> onClick) {
    ui::Button& b = ui::makeButton(parent, "button_" + key, key, p, std::move(onClick));
    if (ui::Text* t = ui::labelOf(b.gameObject())) {
      t->gameObject().setName(key);
      language.addLabel(*t);
    }
    return b;
  }
};

// The scene's canvas over the catalogue background; returns the canvas's object.
inline eng::GameObject& backdrop(eng::Scene& scene, const std::string& canvasName) {
  eng::GameObject& root = ui::makeCanvas(scene, canvasName, 10).gameObject();
  ui::makeImage(root, "fon", ui::Place::fill(), eng::resources().texture("ui/background"),
                {120, 130, 150, 255});
  return root;
}

// The full-screen panel shown while a catalogue or a game loads.
inline eng::GameObject& loadingPanel(Keyed& k, ui::Parent root) {
  eng::GameObject& load =
      ui::makePanel(root, "canvasLoad", ui::Place::fill(), {10, 14, 22, 255}).gameObject();
  k.label(load, "000_loadingText", 60, ui::Place::center({1200, 120}));
  return load;
}

inline ui::Place backPlace() {
  return ui::Place::at(ui::anchor::Bottom, {0, 36}, kBackButton);
}

// A panel with a title and a long text that scrolls, and a close button.
inline eng::GameObject& textPanel(Keyed& k, ui::Parent parent, const std::string& name,
                                  const std::string& titleKey, const std::string& textKey,
                                  std::function<void()> close) {
  eng::GameObject& panel =
      ui::makePanel(parent, name, ui::Place::center(kTextPanelSize), ui::theme().panel)
          .gameObject();
  k.label(panel, titleKey, kTitleSize, ui::Place::top(110, 24), kHighlight);
  ui::ScrollRect& scroll = ui::makeScroll(
      panel, "scroll", ui::Place::at(ui::anchor::Top, {0, -150}, {kTextPanelSize.x - 120, 620}));
  k.label(ui::scrollContent(scroll), textKey, kTextSize, ui::Place::center({0, 100}), {0, 0, 0, 0},
          ui::TextAnchor::UpperLeft);
  k.button(panel, "056_setClose", backPlace(), close);
  ui::setBackAction(panel, std::move(close));
  return panel;
}

// The information panel of a catalogue game (Info: InfoGames, or InfoGamesWWW of a server).
template <class Info>
void buildInfoPanel(Keyed& k, eng::GameObject& panel) {
  auto& info = panel.addComponent<Info>();
  const float left = 60 + kInfoPicture.x + 50, width = kInfoSize.x - left - 60;
  info.pictureGame = &ui::makeRawImage(panel, "pictureGame",
                                       ui::Place::at(ui::anchor::TopLeft, {60, -60}, kInfoPicture));
  auto line = [&](const char* name, int size, float y, float h, eng::Color c) {
    return &ui::makeLabel(panel, name, "", size,
                          ui::Place::at(ui::anchor::TopLeft, {left, y}, {width, h}), c,
                          ui::TextAnchor::MiddleLeft);
  };
  info.nameGame = line("nameGame", 54, -60, 90, kHighlight);
  info.author = line("author", kTextSize, -165, 56, {0, 0, 0, 0});
  info.dateload = line("dateload", kTextSize, -225, 56, {0, 0, 0, 0});
  info.idgame = line("idgame", kSmallSize, -285, 50, kDim);
  info.linkButton = &k.button(panel, "003_aboutAuthor",
                              ui::Place::at(ui::anchor::TopLeft, {left, -360}, {420, 130}),
                              [&info] { info.setLinkAuthor(); })
                         .gameObject();
  info.scrollrect = &ui::makeScroll(
      panel, "scroll",
      ui::Place::at(ui::anchor::TopLeft, {60, -570}, {kInfoSize.x - 120, kInfoSize.y - 570 - 170}));
  info.description =
      &ui::makeLabel(ui::scrollContent(*info.scrollrect), "description", "", kTextSize,
                     ui::Place::center({0, 100}), {0, 0, 0, 0}, ui::TextAnchor::UpperLeft);
  k.button(panel, "056_setClose", ui::Place::at(ui::anchor::Bottom, {-260, 36}, kBackButton),
           [&info] { info.setExit(); });
  k.button(panel, "004_setLoad", ui::Place::at(ui::anchor::Bottom, {260, 36}, kBackButton),
           [&info] { info.setGames(); });
  ui::setBackAction(panel, [&info] { info.setExit(); });
}

}  // namespace scenes::catalogue
