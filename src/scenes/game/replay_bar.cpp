// The bar of a watched game: hold / go on, a turn back, a turn forward, slower, faster, and
// which turn is shown. Keys: Space holds and goes on, Left and Right step a turn, Up and Down
// change the speed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/builders.h"
#include "scenes/game/parts.h"
#include "session/watch.h"
#include "state/text.h"

namespace {

namespace ui = eng::ui;

// Must stay in rising order, and its length of 6 is written out in nextSpeed's loop and clamp.
constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4, 8};

// Finds the current speed in the table and moves by step entries, stopping at the ends: from 1
// (index 2) a step of 1 gives 2, and from 8 it stays at 8. The small tolerance lets a speed that
// differs from its entry by rounding still count as that entry.
float nextSpeed(float now, int step) {
  int i = 0;
  while (i + 1 < 6 && kSpeeds[i] < now - 1e-3f) ++i;
  return kSpeeds[std::clamp(i + step, 0, 5)];
}

// Each frame this passes the keys pressed to the session and then refreshes the two labels from
// the session's state. It keeps no copy of turn, speed or pause, so the buttons, which call the
// session directly, need not tell it anything.
class ReplayBar : public eng::Component {
 public:
  ui::Text* turn = nullptr;
  ui::Text* hold = nullptr;
  // Taken when the bar is made. If the session's number has changed by the time the bar is
  // destroyed, the watch running then is no longer this bar's and must not be ended.
  int generation = session::watchGeneration();

  // Leaving the watched game for anything but a turn back ends the watch (and its pace).
  void onDestroy() override {
    if (generation == session::watchGeneration()) session::endWatch();
  }

  void update() override {
    for (eng::Key k : eng::input().keysDown) {
      const session::WatchState& s = session::watchState();
      if (k == eng::Key::Space) session::watchPause(!s.paused);
      if (k == eng::Key::Left) session::watchStep(-1);
      if (k == eng::Key::Right) session::watchStep(1);
      if (k == eng::Key::Up) session::watchSpeed(nextSpeed(s.speed, 1));
      if (k == eng::Key::Down) session::watchSpeed(nextSpeed(s.speed, -1));
    }
    // Read again after the keys, so the labels do not rest on a state taken before them.
    const session::WatchState& s = session::watchState();
    char speed[16];
    // %g drops trailing zeros: 0.25 prints as "0.25" and 2 as "2".
    std::snprintf(speed, sizeof speed, "%g", static_cast<double>(s.speed));
    const std::string line = state::text("G08_replayTurn") + " " + std::to_string(s.turn) + " / " +
                             std::to_string(s.turns) + "   " + state::text("G07_replaySpeed") +
                             " x" + speed;
    // The label is set only when its text differs, so an unchanged frame costs no text update.
    if (turn && turn->text != line) turn->setText(line);
    const std::string h = state::text(s.paused ? "G04_replayGo" : "G03_replayHold");
    if (hold && hold->text != h) hold->setText(h);
  }
};

}  // namespace

void buildReplayBar(eng::Scene& scene) {
  ui::Canvas& canvas = ui::makeCanvas(scene, "CanvasReplay", 40);
  auto& bar = ui::makePanel(canvas, "replayBar", ui::Place::bottom(110), {16, 22, 34, 200});
  auto& c = bar.gameObject().addComponent<ReplayBar>();
  // The bar is 110 high, so y = 13 centres the 84 unit buttons. The wide ones start every 330
  // units, and the turn label ends at 1220 + 680 = 1900 of 1920.
  const float w = 300, h = 84, y = 13;
  auto at = [&](float x) { return ui::Place::at(ui::anchor::BottomLeft, {x, y}, {w, h}); };
  ui::makeButton(bar, "replayBack", state::text("G05_replayBack"), at(20),
                 [] { session::watchStep(-1); });
  auto& hold = ui::makeButton(bar, "replayHold", state::text("G03_replayHold"), at(350),
                              [] { session::watchPause(!session::watchState().paused); });
  c.hold = ui::labelOf(hold.gameObject());
  ui::makeButton(bar, "replayForward", state::text("G06_replayForward"), at(680),
                 [] { session::watchStep(1); });
  ui::makeButton(bar, "replaySlower", "-", ui::Place::at(ui::anchor::BottomLeft, {1010, y}, {h, h}),
                 [] { session::watchSpeed(nextSpeed(session::watchState().speed, -1)); });
  ui::makeButton(bar, "replayFaster", "+", ui::Place::at(ui::anchor::BottomLeft, {1110, y}, {h, h}),
                 [] { session::watchSpeed(nextSpeed(session::watchState().speed, 1)); });
  c.turn = &ui::makeLabel(bar, "replayTurn", "", 40,
                          ui::Place::at(ui::anchor::BottomLeft, {1220, y}, {680, h}), {},
                          eng::ui::TextAnchor::MiddleLeft);
}
