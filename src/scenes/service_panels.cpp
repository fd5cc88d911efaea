/*
 * Builds the panels of the online services: the consent question, the leaderboard panel with its
 * sign-in form and top ten, and the bug-report form. Each builder makes the objects, adds the
 * component that runs them, stores the parts in its fields and points the buttons at its methods.
 * The consent question lives on an object kept across scenes and is reused when found. The other
 * builders extend an existing CanvasGame, whose win and pause panels must already be there. Texts
 * are looked up during the build.
 */
#include "scenes/service_panels.h"

#include "engine/core/engine.h"
#include "engine/ui/back_action.h"
#include "engine/ui/builders.h"
#include "engine/ui/rect_transform.h"
#include "frontend/canvas_game.h"
#include "frontend/canvas_send_bugs.h"
#include "frontend/rating_gp_button.h"
#include "frontend/top_ten_panel.h"
#include "scenes/panels.h"
#include "services/analytics.h"
#include "services/report_poster.h"
#include "services/service_texts.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;
using services::serviceText;

// Layout of the service panels in one place (reference units, 1920 x 1080).
constexpr int kConsentOrder = 90;  // above every scene's panels
// From the top edge, the question takes 50 to 350 and the answers 390 to 500 of the 560 units, so
// a longer text has 40 units to grow before it meets the buttons.
constexpr eng::Vec2 kConsentSize{1200, 560};
constexpr eng::Vec2 kConsentText{1120, 300};
constexpr eng::Vec2 kAnswerSize{420, 110};
// The offset of each answer from the middle, not the space between them: two buttons 420 wide at
// -240 and 240 leave 60 free.
constexpr float kAnswerGap = 240;

constexpr eng::Vec2 kWinButtonSize{420, 110};
constexpr float kWinMargin = 60, kWinBottom = 40;
// Holds an icon of 110 at the left and the send button of 420 at the right, which leaves 30
// between them.
constexpr eng::Vec2 kRatingSize{560, 110};
constexpr float kIconSize = 110;
constexpr eng::Vec2 kSendSize{420, 110};
constexpr eng::Vec2 kBubbleSize{560, 90};
constexpr eng::Vec2 kSignInSize{1000, 480};
constexpr eng::Vec2 kTopSize{1500, 1020};
// Nearly full alpha, because these panels are laid over others whose contents would otherwise show
// through.
constexpr eng::Color kOpaquePanel{16, 22, 34, 252};
// Heights from the panel's centre. Row i is centred at 250 - 58 * i, so a tenth row is at -272 and
// ends at -301, above the close button, which begins at -360.
constexpr float kTopHeadY = 320, kTopFirstRow = 250, kTopRowHeight = 58;
// Columns of the top-ten panel: left edge offset from the panel's centre and width.
struct Column {
  float x, width;
  eng::ui::TextAnchor align;
};
// The columns must not overlap: they span -680 to -590, -560 to -130, -110 to 70, 90 to 390 and
// 410 to 690, inside a panel that reaches from -750 to 750. The place is aligned right and the
// player left, so the number stands next to the name.
constexpr Column kPlace{-680, 90, eng::ui::TextAnchor::MiddleRight};
constexpr Column kPlayer{-560, 430, eng::ui::TextAnchor::MiddleLeft};
constexpr Column kTurns{-110, 180, eng::ui::TextAnchor::MiddleCenter};
constexpr Column kRules{90, 300, eng::ui::TextAnchor::MiddleCenter};
constexpr Column kDate{410, 280, eng::ui::TextAnchor::MiddleCenter};

constexpr eng::Vec2 kPauseButton{520, 110};
// From the top edge, the report takes 150 to 510, the contact 540 to 640 and the buttons 720 to
// 830 of the 880 units.
constexpr eng::Vec2 kBugsSize{1300, 880};
constexpr eng::Vec2 kReportSize{1160, 360};
constexpr eng::Vec2 kContactSize{1160, 100};
constexpr eng::Vec2 kBugsButton{360, 110};
// The distance between the centres of neighbouring buttons; at a width of 360 it leaves 30 between
// them.
constexpr float kBugsButtonGap = 390;

// A Column stores its left edge while the place wants the centre, so half the width is added:
// kPlayer gives -560 + 215 = -345.
eng::ui::Text& cell(eng::GameObject& parent, const std::string& name, const std::string& s,
                    const Column& c, float y, int size) {
  return ui::makeLabel(
      parent, name, s, size,
      ui::Place::at(ui::anchor::Center, {c.x + c.width / 2, y}, {c.width, kTopRowHeight}),
      {0, 0, 0, 0}, c.align);
}

// A button that is its picture.
eng::ui::Button& iconButton(eng::GameObject& parent, const char* name, const char* picture,
                            const ui::Place& p, std::function<void()> onClick) {
  // The caption is left empty and the button's own background image becomes the picture. The image
  // is used unchecked, so makeButton has to put one on the button's object. White replaces the
  // theme's tint, and the aspect is kept because the button may have another shape than the
  // picture.
  eng::ui::Button& b = ui::makeButton(parent, name, "", p, std::move(onClick));
  auto* image = b.gameObject().getComponent<eng::ui::Image>();
  image->sprite = scenes::picture(picture);
  image->color = {255, 255, 255, 255};
  image->preserveAspect = true;
  return b;
}

// Builds the panel with blank cells and returns it hidden; filling and opening it is left to
// TopTenPanel.
TopTenPanel& buildTopTen(eng::GameObject& win) {
  eng::GameObject& o =
      ui::makePanel(win, "topTenPanel", ui::Place::center(kTopSize), kOpaquePanel).gameObject();
  auto& top = o.addComponent<TopTenPanel>();
  top.title = &ui::makeLabel(o, "title", serviceText("S05_topTitle"), 54, ui::Place::top(110, 20),
                             {255, 234, 0, 255});
  const eng::Color head{170, 180, 200, 255};
  const float headY = kTopHeadY;
  // cell() has no colour parameter, so the headings are coloured afterwards through the returned
  // label. The place column gets no heading.
  cell(o, "headPlayer", serviceText("S10_player"), kPlayer, headY, 34).color = head;
  cell(o, "headTurns", serviceText("S09_turns"), kTurns, headY, 34).color = head;
  cell(o, "headRules", serviceText("S12_rules"), kRules, headY, 34).color = head;
  cell(o, "headDate", serviceText("S11_date"), kDate, headY, 34).color = head;
  // The bound is the component's own row count, so every entry of rows gets its five cells.
  for (int i = 0; i < TopTenPanel::rowCount; ++i) {
    const float y = kTopFirstRow - float(i) * kTopRowHeight;
    // Object names count from 1 while the array counts from 0: rows[0] holds "place1", "player1"
    // and so on.
    const std::string n = std::to_string(i + 1);
    TopTenPanel::Row& r = top.rows[size_t(i)];
    r.place = &cell(o, "place" + n, "", kPlace, y, 38);
    r.player = &cell(o, "player" + n, "", kPlayer, y, 38);
    r.turns = &cell(o, "turns" + n, "", kTurns, y, 38);
    r.rules = &cell(o, "rules" + n, "", kRules, y, 38);
    r.date = &cell(o, "date" + n, "", kDate, y, 38);
  }
  // Lies across the middle of the rows; the pointer lets TopTenPanel show it in their stead when
  // there is nothing to list.
  top.empty =
      &ui::makeLabel(o, "empty", serviceText("S06_topEmpty"), 44, ui::Place::center({1000, 100}));
  ui::makeButton(o, "close", state::textOrEmpty("056_setClose"),
                 ui::Place::at(ui::anchor::Bottom, {0, 40}, kWinButtonSize),
                 [&top] { top.close(); });
  ui::setBackAction(o, [&top] { top.close(); });
  o.setActive(false);
  return top;
}

}  // namespace

Analytics& ensureAnalytics() {
  // Returns the kept object if there is one, so calling this from several scenes does not add a
  // second question.
  if (Analytics* a = findAnalytics()) return *a;
  ui::Canvas& canvas = ui::makeCanvas(eng::engine().scene(), "Analytics", kConsentOrder);
  eng::GameObject& root = canvas.gameObject();
  auto& analytics = root.addComponent<Analytics>();

  // The dimming layer and the box are both children of this one object, so switching consentPanel
  // on or off covers the two together. The dimming layer fills the whole canvas.
  eng::GameObject& panel = ui::makeRect(root, "consentPanel");
  ui::makePanel(panel, "dim", ui::Place::fill(), {0, 0, 0, 160});
  eng::GameObject& box =
      ui::makePanel(panel, "box", ui::Place::center(kConsentSize), kOpaquePanel).gameObject();
  ui::makeLabel(box, "question", serviceText("S01_consentQuestion"), 38,
                ui::Place::at(ui::anchor::Top, {0, -50}, kConsentText));
  ui::makeButton(box, "yes", serviceText("S02_consentYes"),
                 ui::Place::at(ui::anchor::Bottom, {-kAnswerGap, 60}, kAnswerSize),
                 [&analytics] { analytics.setConsent(true); });
  ui::makeButton(box, "no", serviceText("S03_consentNo"),
                 ui::Place::at(ui::anchor::Bottom, {kAnswerGap, 60}, kAnswerSize),
                 [&analytics] { analytics.setConsent(false); });
  analytics.consentPanel = &panel;
  // Starts hidden; Analytics holds the pointer through which the question can be shown.
  panel.setActive(false);
  // The canvas was made in the current scene and would go with it; the buttons refer to the
  // component on this same root, so keeping the root keeps both.
  eng::keepAcrossScenes(root);
  return analytics;
}

// Needs game.canvasWin to be set, as it is dereferenced at once. The "toMenu" button is optional:
// without it the move to the left is skipped.
RatingGPbutton& buildRatingPanel(CanvasGame& game) {
  eng::GameObject& win = *game.canvasWin;
  // The way back to the menu moves to the left; the leaderboard panel takes the right.
  if (eng::GameObject* toMenu = win.child("toMenu"))
    if (auto* rect = toMenu->getComponent<eng::ui::RectTransform>())
      ui::Place::at(ui::anchor::BottomLeft, {kWinMargin, kWinBottom}, kWinButtonSize).apply(*rect);

  eng::GameObject& panel =
      ui::makeRect(win, "RatingGP",
                   ui::Place::at(ui::anchor::BottomRight, {-kWinMargin, kWinBottom}, kRatingSize));
  auto& rating = panel.addComponent<RatingGPbutton>();
  rating.googlePic = scenes::picture("ui/sign_in");
  const ui::Place icon = ui::Place::at(ui::anchor::Left, {0, 0}, {kIconSize, kIconSize});
  // The sign-in and leaderboard icons share one place and one action, setLogin(), so they are two
  // faces of the same button. The component gets the image of each and can choose which one shows.
  rating.google = iconButton(panel, "signIn", "ui/sign_in", icon, [&rating] { rating.setLogin(); })
                      .gameObject()
                      .getComponent<eng::ui::Image>();
  rating.raiting =
      iconButton(panel, "rating", "ui/leaderboard", icon, [&rating] { rating.setLogin(); })
          .gameObject()
          .getComponent<eng::ui::Image>();
  rating.buttonSendRecord = &ui::makeButton(
      panel, "SendGPButton", state::textOrEmpty("054_sendres"),
      ui::Place::at(ui::anchor::Right, {0, 0}, kSendSize), [&rating] { rating.sendResultGP(); });
  // Fills the panel and is made after the icons and the send button, so it lies over them while a
  // request runs; the half-clear colour leaves them visible.
  eng::GameObject& busy =
      ui::makePanel(panel, "loading", ui::Place::fill(), {0, 0, 0, 170}).gameObject();
  ui::makeLabel(busy, "text", "…", 60, ui::Place::fill());
  busy.setActive(false);
  rating.loading = &busy;
  // The offset puts the bubble above the panel: its top edge is 90 + 20 = 110 units over the
  // panel's, so 20 stay free between the two.
  eng::GameObject& bubble =
      ui::makePanel(panel, "messageObject",
                    ui::Place::at(ui::anchor::Top, {0, kBubbleSize.y + 20}, kBubbleSize),
                    {40, 120, 60, 240})
          .gameObject();
  rating.messageText = &ui::makeLabel(bubble, "text", "", 38, ui::Place::fill(8));
  rating.messageObject = &bubble;

  // The sign-in form and the top ten lie over the win panel and close with it.
  eng::GameObject& form =
      ui::makePanel(win, "signInPanel", ui::Place::center(kSignInSize), kOpaquePanel).gameObject();
  ui::makeLabel(form, "title", serviceText("S07_signInTitle"), 48, ui::Place::top(110, 30));
  rating.nameInput = &ui::makeInput(form, "name", ui::Place::center({760, 100}, {0, 10}), "");
  ui::makeButton(form, "confirm", serviceText("S08_signIn"),
                 ui::Place::at(ui::anchor::Bottom, {-230, 40}, {400, 110}),
                 [&rating] { rating.confirmSignIn(); });
  ui::makeButton(form, "cancel", state::textOrEmpty("056_setClose"),
                 ui::Place::at(ui::anchor::Bottom, {230, 40}, {400, 110}),
                 [&rating] { rating.cancelSignIn(); });
  // Escape does the same as the cancel button, so both ways out leave the component in the same
  // state.
  ui::setBackAction(form, [&rating] { rating.cancelSignIn(); });
  form.setActive(false);
  rating.signInPanel = &form;
  // The top ten is built when it is first opened: the panel's last child then as now.
  rating.makeTopPanel = [&win]() -> TopTenPanel& { return buildTopTen(win); };
  return rating;
}

// Needs game.canvasPause to be set. The button that opens the form goes on the pause panel, but
// the form itself hangs on the root, so it can be shown while the pause panel is hidden.
CanvasSendBugs& buildSendBugs(CanvasGame& game) {
  eng::GameObject& root = game.gameObject();
  // The pause panel has a row for the way to the form, under the options.
  eng::GameObject& pause = *game.canvasPause;
  ui::makeButton(pause, "toSendBugs", state::textOrEmpty("062_tosendbugs"),
                 ui::Place::at(ui::anchor::Center, {0, -120}, kPauseButton),
                 [&game] { game.setcanvasBugs(); });

  eng::GameObject& form =
      ui::makePanel(root, "canvasBugs", ui::Place::center(kBugsSize), ui::theme().panel)
          .gameObject();
  auto& bugs = form.addComponent<CanvasSendBugs>();
  ui::makeLabel(form, "title", state::textOrEmpty("062_tosendbugs"), 56, ui::Place::top(110, 25));
  bugs.report =
      &ui::makeInput(form, "report", ui::Place::at(ui::anchor::Top, {0, -150}, kReportSize),
                     state::textOrEmpty("051_PlaceholderBubs"));
  bugs.report->multiLine = true;
  // The limits come from the report service, so the inputs and the sender agree on how long a text
  // may be.
  bugs.report->characterLimit = int(services::reportTextLimit);
  bugs.contact =
      &ui::makeInput(form, "contact", ui::Place::at(ui::anchor::Top, {0, -540}, kContactSize),
                     state::textOrEmpty("052_PlaceholderContact"));
  bugs.contact->characterLimit = int(services::reportContactLimit);
  // Stored, unlike the clear and close buttons, so that CanvasSendBugs can reach it after the
  // build.
  bugs.buttonSend =
      &ui::makeButton(form, "buttonSend", state::textOrEmpty("053_sendbugbutton"),
                      ui::Place::at(ui::anchor::Bottom, {-kBugsButtonGap, 50}, kBugsButton),
                      [&bugs] { bugs.setSend(); });
  ui::makeButton(form, "clear", state::textOrEmpty("047_clearform"),
                 ui::Place::at(ui::anchor::Bottom, {0, 50}, kBugsButton),
                 [&bugs] { bugs.setClear(); });
  // Closing goes back to the pause panel, not to the game; the back action below does the same.
  ui::makeButton(form, "close", state::textOrEmpty("056_setClose"),
                 ui::Place::at(ui::anchor::Bottom, {kBugsButtonGap, 50}, kBugsButton),
                 [&game] { game.setPause(); });
  // Placed over the inputs and hidden until there is a message to show.
  eng::GameObject& bubble =
      ui::makePanel(form, "messageObject", ui::Place::center({760, 140}, {0, -60}),
                    {40, 120, 60, 245})
          .gameObject();
  bugs.messageText = &ui::makeLabel(bubble, "text", "", 44, ui::Place::fill(10));
  bugs.messageObject = &bubble;
  bubble.setActive(false);

  ui::setBackAction(form, [&game] { game.setPause(); });
  // The slot is assigned before fillSlots() runs again, because the form did not exist when the
  // rest of the canvas was set up.
  game.canvasBugs = &form;
  game.fillSlots();
  form.setActive(false);
  return bugs;
}
