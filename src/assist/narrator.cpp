/*
 * Puts game events into words, speaks them and draws them for a short while. `start` hooks `hear`
 * into the shared play::listener and `onDestroy` unhooks it; in between, an event goes first to
 * the speech backend and then, if turn lines are on, to the banners, the event line or the die
 * value. The big banner, the event line and the die value are taken down by named timers, which
 * the next one of the same kind restarts. Widget pointers may be null, so each use checks first.
 */
#include "assist/narrator.h"

#include "assist/access_options.h"
#include "assist/speech.h"
#include "assist/words.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/sdl/window.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "state/process_reset.h"

namespace {

// The seat itself is the index, with no 1 taken off. A seat outside the table gets white instead
// of reading past its end.
eng::Color seatColour(int seat) {
  if (seat < 0 || seat >= int(Balance::myColorFishka.size())) return {255, 255, 255, 255};
  return Balance::myColorFishka[size_t(seat)];
}

void mark(eng::ui::Image* token, eng::ui::Text* label, int seat) {
  if (token) token->color = seatColour(seat);
  if (label) label->setText(assist::seatMark(seat));
}

}  // namespace

namespace {
// The flag is static and would outlive the narrator it was set for, so a process reset puts it
// back.
const state::ProcessReset kReset("assist::Narrator", [] { Narrator::listenHeadless = false; });
}  // namespace

void Narrator::start() {
  listening_ = eng::sdl::windowRunning() || listenHeadless;
  // Hidden before the early return below, so a narrator that does not listen leaves no empty panel
  // on screen.
  for (eng::GameObject* o : {bigBanner, smallBanner, eventPanel, dieValue})
    if (o) o->setActive(false);
  if (dieMark) dieMark->gameObject().setActive(false);
  if (!listening_) {
    setEnabled(false);
    return;
  }
  // The callback holds a bare `this`, so it must be cleared before the narrator is gone; onDestroy
  // does that.
  play::listener = [this](const play::Event& e) { hear(e); };
  // A backend already in place is kept. A failed open is only logged, and the lines are still
  // drawn.
  if (assist::options().speech && !assist::speech()) {
    std::string why;
    if (auto backend = assist::openSpeechDispatcher(why))
      assist::setSpeech(std::move(backend));
    else
      eng::log("speech: " + why);
  }
}

void Narrator::onDestroy() {
  // A narrator that never hooked the listener must not clear one set by somebody else. The backend
  // is silenced but stays in place.
  if (listening_) {
    play::listener = nullptr;
    if (assist::Speech* s = assist::speech()) s->stop();
  }
}

void Narrator::update() {
  const eng::Input& in = eng::input();
  if (in.keysDown.empty()) {
    sleepUntil(eng::Wake::Input);
    return;
  }
  for (eng::Key k : in.keysDown) {
    assist::Speech* s = assist::options().speech ? assist::speech() : nullptr;
    if (k == eng::Key::S && s) s->stop();
    // `say` queues, so without the stop the repeat would wait behind everything still unsaid.
    if (k == eng::Key::R && s && !lastSpoken_.empty()) {
      s->stop();
      s->say(lastSpoken_, Balance::prefix);
    }
  }
}

void Narrator::hear(const play::Event& e) {
  // Comes before the turnLines check, so events are spoken even when the drawn lines are switched
  // off.
  say(assist::spokenLine(e));
  if (!assist::options().turnLines) return;
  switch (e.what) {
    case play::What::Turn:
      showTurn(e.seat, e.value == 1);
      break;
    case play::What::Throw:
      showDieValue(e.seat, e.value);
      break;
    case play::What::WrongPoint:
      showLine(assist::eventLine(e));
      flashPoint(e.to);
      break;
    case play::What::Win:
      for (eng::GameObject* o : {bigBanner, smallBanner, eventPanel, dieValue})
        if (o) o->setActive(false);
      break;
    default:
      if (std::string line = assist::eventLine(e); !line.empty()) showLine(line);
      break;
  }
}

void Narrator::say(const std::string& line) {
  if (line.empty()) return;
  // Stored before the option is checked, so R has a line to repeat if speech is switched on later.
  lastSpoken_ = line;
  if (!assist::options().speech) return;
  if (assist::Speech* s = assist::speech()) s->say(line, Balance::prefix);
}

void Narrator::showTurn(int seat, bool extraThrow) {
  const std::string line = assist::turnLine(seat, extraThrow);
  if (bigText) {
    bigText->setText(line);
    // The lower size is two thirds of the designed one in whole numbers: 64 gives 42, and 40 gives
    // 26 below.
    bigText->fitOneLine(bigFont, bigFont * 2 / 3);
  }
  if (bigHand) {
    const std::string hand = assist::handLine(seat);
    bigHand->setText(hand);
    bigHand->gameObject().setActive(!hand.empty());
  }
  if (smallText) {
    smallText->setText(line);
    smallText->fitOneLine(smallFont, smallFont * 2 / 3);
  }
  mark(bigMark, bigMarkText, seat);
  mark(smallMark, smallMarkText, seat);
  mark(dieMark, dieMarkText, seat);
  if (dieMark) dieMark->gameObject().setActive(true);
  if (bigBanner) bigBanner->setActive(true);
  if (smallBanner) smallBanner->setActive(false);
  // Without this, a turn passing within bannerSeconds of the last would have its big banner shrunk
  // early by the old timer.
  cancelInvoke("bannerSmall");
  invoke("bannerSmall", bannerSeconds, [this] {
    if (bigBanner) bigBanner->setActive(false);
    if (smallBanner) smallBanner->setActive(true);
  });
}

void Narrator::showLine(const std::string& line) {
  shownLine_ = line;
  if (eventText) eventText->setText(line);
  if (eventPanel) eventPanel->setActive(true);
  cancelInvoke("lineOff");
  invoke("lineOff", lineSeconds, [this] {
    if (eventPanel) eventPanel->setActive(false);
  });
}

void Narrator::flashPoint(int number) {
  if (number < 1 || number >= static_cast<int>(Balance::generalList.size())) return;
  eng::GameObject* point = Balance::generalList[static_cast<size_t>(number)];
  // A point already swelling is left alone: its scale read now would be a mid-tween size, and
  // pulse would settle it there for good.
  if (!point || flashing_ == point) return;
  // The target swells and settles twice; taps while it does start nothing new.
  flashing_ = point;
  pulse(*point, point->transform().localScale(), 2);
}

// One round swells to 1.6 times `rest` and settles back, then calls itself with one round fewer.
// Two rounds take 4 x 0.15 = 0.6 s, and the call with 0 frees flashing_. `rest` is handed along,
// not read again, so rounds do not add up.
void Narrator::pulse(eng::GameObject& point, eng::Vec3 rest, int times) {
  if (times == 0) {
    flashing_ = nullptr;
    return;
  }
  eng::tween::scale(point, rest * 1.6f, 0.15f, eng::Ease::OutBack)
      .onComplete([this, &point, rest, times] {
        eng::tween::scale(point, rest, 0.15f).onComplete([this, &point, rest, times] {
          pulse(point, rest, times - 1);
        });
      });
}

void Narrator::showDieValue(int seat, int value) {
  if (dieValueText) {
    dieValueText->setText(std::to_string(value));
    dieValueText->color = seatColour(seat);
  }
  if (dieValue) dieValue->setActive(true);
  cancelInvoke("dieValueOff");
  invoke("dieValueOff", dieValueSeconds, [this] {
    if (dieValue) dieValue->setActive(false);
  });
}
