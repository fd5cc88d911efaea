// The narrator of the game scene (object "Narrator"): hears what happens in the game and
// shows it (the turn banner, big while the turn passes and small while it lasts; the line for
// what just happened; the thrown value, large for a moment) and, with speech on, says it.
// R says the last line again, S silences what is being said. It listens only while a window
// runs (or when a test asks), so headless play shows and says nothing.
#pragma once

#include <string>

#include "board/play_events.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class Narrator : public eng::Component {
 public:
  eng::GameObject* bigBanner = nullptr;  // shown when the turn passes
  eng::ui::Text* bigText = nullptr;
  eng::ui::Text* bigHand = nullptr;   // hot-seat: whose hand the mouse goes to
  eng::ui::Image* bigMark = nullptr;  // the seat's token with its mark
  eng::ui::Text* bigMarkText = nullptr;
  eng::GameObject* smallBanner = nullptr;  // kept while the turn lasts
  eng::ui::Text* smallText = nullptr;
  int bigFont = 64, smallFont = 40;  // the banners' sizes as designed; a long line is smaller
  eng::ui::Image* smallMark = nullptr;
  eng::ui::Text* smallMarkText = nullptr;
  eng::GameObject* eventPanel = nullptr;  // what just happened
  eng::ui::Text* eventText = nullptr;
  eng::GameObject* dieValue = nullptr;  // the value thrown, large
  eng::ui::Text* dieValueText = nullptr;
  eng::ui::Image* dieMark = nullptr;  // the seat's mark beside the die
  eng::ui::Text* dieMarkText = nullptr;

  float bannerSeconds = 1.6f;
  float lineSeconds = 4.5f;
  float dieValueSeconds = 1.2f;

  // Tests: listen on the headless clock as well.
  static inline bool listenHeadless = false;

  void start() override;
  void update() override;
  void onDestroy() override;

  void hear(const play::Event& e);
  const std::string& lastSpoken() const { return lastSpoken_; }
  const std::string& shownLine() const { return shownLine_; }

 private:
  void showTurn(int seat, bool extraThrow);
  void showLine(const std::string& line);
  void showDieValue(int seat, int value);
  void say(const std::string& line);
  void flashPoint(int number);
  void pulse(eng::GameObject& point, eng::Vec3 rest, int times);
  eng::GameObject* flashing_ = nullptr;
  bool listening_ = false;
  std::string lastSpoken_;
  std::string shownLine_;
};
