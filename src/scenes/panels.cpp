/*
 * Builds the interface parts that several scenes share: cached pictures, the backdrop, title
 * outlines, corner buttons, help panels and the options panel. The options panel is laid out on a
 * grid of two columns, and its toggles and sliders are handed to a CanvasOptions component through
 * pointers. The consent and reading-aid rows bypass that component and store each change at once
 * through their own services. The options and help panels are returned hidden, so the caller has
 * to activate them.
 */
#include "scenes/panels.h"

#include "assist/access_options.h"
#include "assist/speech.h"
#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/sdl/window.h"
#include "engine/ui/back_action.h"
#include "engine/ui/keyboard_focus.h"
#include "frontend/canvas_options.h"
#include "frontend/custom_outline.h"
#include "services/analytics.h"
#include "services/consent.h"
#include "services/service_texts.h"
#include "state/balance.h"
#include "state/build_cache.h"
#include "state/text.h"

namespace scenes {

namespace ui = eng::ui;

// The resource root is passed along with the path so that the same picture name under another
// folder is a different entry. The loader holds the path by reference, so it must run before this
// call returns.
eng::TexturePtr picture(const std::string& path) {
  return *state::BuildCache::get<eng::TexturePtr>(
      "picture " + path, eng::resources().root().string(),
      [&path] { return eng::resources().texture(path); });
}

namespace {

// Layout of the options panel and the help panels.
constexpr eng::Vec2 kOptionsSize{1640, 980};
// Two columns fit the width: 50 + 760 + 40 + 760 = 1610 of 1640. Rows step down by 80, so index 9
// starts 150 + 720 = 870 below the top and ends at 940 of 980; there is no room for an index 10.
constexpr float kTitleHeight = 110;
constexpr float kColumnWidth = 760;
constexpr float kRowHeight = 70;
constexpr float kRowGap = 10;
constexpr float kFirstRowY = -150;  // from the top of the panel
constexpr float kSliderLabelHeight = 50;
constexpr float kSliderHeight = 60;
constexpr int kToggleFont = 32;
constexpr eng::Vec2 kHelpSize{1720, 1010};
constexpr int kHelpFont = 29;
constexpr float kHelpTitleHeight = 80;
constexpr eng::Vec2 kCornerButton{100, 100};
constexpr eng::Color kTitleOutline{60, 30, 10, 255};

// Any column other than 0 means the right one, at x = 850. The key names the object and also
// selects its text.
ui::Toggle& row(ui::Parent panel, const char* key, int column, int index) {
  const float x = column == 0 ? 50 : 50 + kColumnWidth + 40;
  const float y = kFirstRowY - index * (kRowHeight + kRowGap);
  ui::Toggle& t =
      ui::makeToggle(panel, key, state::textOrEmpty(key),
                     ui::Place::at(ui::anchor::TopLeft, {x, y}, {kColumnWidth, kRowHeight}));
  if (eng::GameObject* label = t.gameObject().child("Label"))
    label->getComponent<ui::Text>()->fontSize = kToggleFont;
  return t;
}

// Takes the space of two rows. At index 7 the title starts at -710, the slider at -760 and it ends
// at -820, past the start of index 8 at -790, so index 8 in that column must stay free. The value
// label is handed back through the reference parameter, because the return value is the slider.
ui::Slider& sliderRow(ui::Parent panel, const char* key, int column, int index, float lo, float hi,
                      bool whole, ui::Text*& value) {
  const float x = column == 0 ? 50 : 50 + kColumnWidth + 40;
  const float y = kFirstRowY - index * (kRowHeight + kRowGap);
  ui::makeLabel(panel, key, state::textOrEmpty(key), kToggleFont,
                ui::Place::at(ui::anchor::TopLeft, {x, y}, {kColumnWidth, kSliderLabelHeight}),
                {0, 0, 0, 0}, ui::TextAnchor::MiddleLeft);
  // The value, at the right end of the title row.
  value =
      &ui::makeLabel(panel, std::string(key) + "_value", "", kToggleFont,
                     ui::Place::at(ui::anchor::TopLeft, {x, y}, {kColumnWidth, kSliderLabelHeight}),
                     {255, 222, 89, 255}, ui::TextAnchor::MiddleRight);
  return ui::makeSlider(panel, std::string(key) + "_slider",
                        ui::Place::at(ui::anchor::TopLeft, {x, y - kSliderLabelHeight},
                                      {kColumnWidth, kSliderHeight}),
                        lo, hi, lo, whole);
}

// The answer to the analytics question, changeable here; stored (and applied) at once.
void consentRow(ui::Toggle& t) {
  // Replaces the caption that row() looked up, because this text comes from the service texts.
  if (eng::GameObject* label = t.gameObject().child("Label"))
    label->getComponent<ui::Text>()->setText(services::serviceText("S04_consentOption"));
  // Any answer other than Granted shows as off. The value is set without notifying, and before the
  // listener is added, so merely building the panel cannot record an answer the player did not
  // give.
  t.setIsOnWithoutNotify(services::readConsent(eng::platform().dataPath()) ==
                         services::Consent::Granted);
  t.onValueChanged.addListener([](bool agree) {
    // A running Analytics object takes the change itself; without one the answer goes straight to
    // the data folder, from which the line above reads it the next time the panel is built.
    if (Analytics* a = findAnalytics())
      a->setConsent(agree);
    else
      services::writeConsent(eng::platform().dataPath(),
                             agree ? services::Consent::Granted : services::Consent::Refused);
  });
}

// The options for reading and hearing a game, kept in their own file: a row each under the
// media rows and under the sliders.
void assistRows(ui::Parent panel) {
  // Every prefix other than "ru" gets the English captions.
  const bool ru = Balance::prefix == "ru";
  // The pointer to member lets one loop read and write a different flag for each row.
  struct Row {
    const char* name;
    const char* en;
    const char* ru;
    int column, index;
    bool assist::AccessOptions::*value;
  };
  // Indexes 6 and 9 surround the sliders, which occupy 7 and 8 in both columns.
  const Row rows[] = {
      {"turnLines", "Turn banner and event lines", "Чей ход и что произошло", 0, 6,
       &assist::AccessOptions::turnLines},
      {"largeDie", "Large die", "Крупный кубик", 1, 6, &assist::AccessOptions::largeDie},
      {"speech", "Speak the game aloud", "Озвучивать игру", 0, 9, &assist::AccessOptions::speech},
      {"largeText", "Large text", "Крупный текст", 1, 9, &assist::AccessOptions::largeText},
  };
  for (const Row& r : rows) {
    const float x = r.column == 0 ? 50 : 50 + kColumnWidth + 40;
    const float y = kFirstRowY - r.index * (kRowHeight + kRowGap);
    // The handler copies the member pointer and not the row, since the array is local and gone
    // before the first click. It changes the flag first, so that saving and applying both see the
    // new value.
    ui::Toggle& t =
        ui::makeToggle(panel, r.name, ru ? r.ru : r.en,
                       ui::Place::at(ui::anchor::TopLeft, {x, y}, {kColumnWidth, kRowHeight}),
                       (assist::options().*r.value), [value = r.value](bool on) {
                         assist::options().*value = on;
                         assist::saveOptions();
                         assist::applyOptions();
                       });
    ui::Text* label = ui::labelOf(t.gameObject());
    if (label) label->fontSize = kToggleFont;
    // Where speech-dispatcher cannot be reached the row says so and cannot be switched on.
    std::string why;
    // The conditions run in this order so that speech is queried only for its own row and only
    // while a window is running; without a window the row stays usable.
    if (r.value == &assist::AccessOptions::speech && eng::sdl::windowRunning() &&
        !assist::speechAvailable(&why)) {
      t.interactable = false;
      // Shown as off without notifying, so the handler does not run and the player's saved choice
      // is not overwritten just because speech is unavailable now.
      t.setIsOnWithoutNotify(false);
      if (label) label->setText(why);
    }
  }
}

}  // namespace

void buildBackdrop(eng::Scene& scene) {
  auto& cameraObj = scene.create("Main Camera");
  cameraObj.transform().setPosition({0, 0, -10});
  cameraObj.addComponent<eng::Camera>().background = {140, 200, 250, 255};
  ui::Canvas& back = ui::makeCanvas(scene, "Backdrop", 0);
  ui::Image& image = ui::makeImage(back, "background", ui::Place::fill(), picture("ui/background"));
  // The picture fills the screen, so it must not catch clicks.
  image.raycastTarget = false;
}

void addTitleOutline(ui::Text& label) {
  auto& outline = label.gameObject().addComponent<CustomOutline>();
  outline.effectColor = kTitleOutline;
  outline.m_size = 3;
  outline.glintEffect = true;
  outline.glintColor = {255, 255, 255, 255};
  outline.glintVertex = 0;
  outline.glintWidth = 1;
  // Called last so that it works with the values set above.
  outline.ModifyMesh();
}

ui::Button& backButton(ui::Parent panel, std::function<void()> onClick) {
  return ui::makeButton(panel, "backButton", "\u2190",
                        ui::Place::at(ui::anchor::TopLeft, {24, -24}, kCornerButton),
                        std::move(onClick));
}

ui::Button& helpButton(ui::Parent panel, std::function<void()> onClick) {
  return ui::makeButton(panel, "helpButton", "?",
                        ui::Place::at(ui::anchor::TopRight, {-24, -24}, kCornerButton),
                        std::move(onClick));
}

// The component sits on the holder and the controls on the panel beneath it, so hiding the panel
// leaves the component's own object active.
CanvasOptions& buildOptionsPanel(ui::Parent parent, std::function<void()> close,
                                 std::function<void()> openHelp) {
  eng::GameObject& holder = ui::makeRect(parent, "CanvasOptions", ui::Place::fill());
  auto& options = holder.addComponent<CanvasOptions>();
  eng::GameObject& panel =
      ui::makePanel(holder, "canvasOptions", ui::Place::center(kOptionsSize), ui::theme().panel)
          .gameObject();
  options.panel = &panel;
  // The rules and the board on the left, media on the right: Tab reads a column at a time.
  panel.addComponent<ui::ReadByColumns>();
  // Every way back writes the toggles before the caller's own step (which may save the record
  // itself), not a frame later when the panel notices it is hidden.
  close = [&options, close = std::move(close)] {
    options.leave();
    close();
  };
  ui::makeLabel(panel, "035_optiontitle", state::textOrEmpty("035_optiontitle"), 56,
                ui::Place::top(kTitleHeight, 16));
  // Copied here and moved on the next line; the order matters because the variable may be empty
  // after the move.
  ui::setBackAction(panel, close);
  backButton(panel, std::move(close));
  helpButton(panel, std::move(openHelp));

  // Left column: the game's rules and the board; right column: media.
  options.optEndStrictly = &row(panel, "020_EndStrictly", 0, 0);
  options.optAutoHod = &row(panel, "018_AutoHod", 0, 1);
  options.optOnFullPatchHelp = &row(panel, "028_OnFullPatchHelp", 0, 2);
  options.optZoomAdaptive = &row(panel, "017_AdaptiveZoom", 0, 3);
  options.onSound = &row(panel, "031_onSound", 0, 4);
  options.optOnEffect = &row(panel, "027_onEffect", 0, 5);
  options.optOnMedia = &row(panel, "029_onMedia", 1, 0);
  options.optOnTitres = &row(panel, "033_onTitres", 1, 1);
  options.optOnMediaSound = &row(panel, "032_onSounds", 1, 2);
  options.optOnMediaPicture = &row(panel, "030_onPicture", 1, 3);
  options.optOnCancelMedia = &row(panel, "026_onCancel", 1, 4);
  // A change of this toggle makes the component re-evaluate the controls at once, without waiting
  // for the panel to close.
  options.optOnMedia->onValueChanged.addListener([&options](bool) { options.setDeactivation(); });
  // Not stored in the options component, because the row saves its own answer.
  consentRow(row(panel, "S04_consentOption", 1, 5));

  assistRows(panel);

  // The call fills two fields, the slider by its return value and the number's label by the last
  // argument. The listener is added afterwards, so creating the slider cannot trigger it. This
  // slider moves in whole numbers, the speed slider below in fractions.
  options.pauseHelp = &sliderRow(panel, "036_PauseHelp", 0, 7, CanvasOptions::kPauseMin,
                                 CanvasOptions::kPauseMax, true, options.pauseHelpValue);
  options.pauseHelp->onValueChanged.addListener([&options](float) { options.changePauseHelp(); });
  options.speedKubic = &sliderRow(panel, "038_Speed", 1, 7, CanvasOptions::kSpeedMin,
                                  CanvasOptions::kSpeedMax, false, options.speedKubicValue);
  options.speedKubic->onValueChanged.addListener([&options](float) { options.changeSpeedKubic(); });

  panel.setActive(false);
  return options;
}

eng::GameObject& buildHelpPanel(ui::Parent parent, std::string name, std::string body,
                                std::function<void()> close, std::string title) {
  eng::GameObject& panel =
      ui::makePanel(parent, std::move(name), ui::Place::center(kHelpSize), ui::theme().panel)
          .gameObject();
  ui::Text& label = ui::makeLabel(panel, "text", std::move(body), kHelpFont, ui::Place::fill(),
                                  {0, 0, 0, 0}, ui::TextAnchor::UpperLeft);
  // Inset on every side, leaving the top-left corner to the close button.
  ui::Place inner = ui::Place::fill();
  // An empty title reserves no space, so the text box grows by 80 units.
  const float titleHeight = title.empty() ? 0 : kHelpTitleHeight;
  inner.position = {0, -20 - titleHeight / 2};
  // The size is relative to the panel, so negative values shrink the text box. With a title it is
  // 1720 - 300 = 1420 wide and 1010 - 180 = 830 high; shifted down by 60, it leaves 150 above and
  // 30 below. Without a title the margins are 70 and 30, so the title's height comes entirely off
  // the top.
  inner.size = {-2 * 150, -2 * 50 - titleHeight};
  inner.apply(label.rect());
  if (!title.empty())
    ui::makeLabel(panel, "title", std::move(title), 50, ui::Place::top(titleHeight, 30));
  ui::setBackAction(panel, close);
  backButton(panel, std::move(close));
  panel.setActive(false);
  return panel;
}

eng::GameObject& buildOptionsHelp(ui::Parent parent, std::function<void()> close) {
  // If the title text is missing, the empty string selects the layout without a title.
  return buildHelpPanel(parent, "canvasOptionHelp", state::textOrEmpty("022_helpText"),
                        std::move(close), state::textOrEmpty("034_optionHelpTitle"));
}

}  // namespace scenes
