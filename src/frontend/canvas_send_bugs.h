// The bug-report form of the pause panel: the player's message and contact, posted to the
// maker's host. A successful report closes the form (back to the pause panel) when its
// confirmation disappears, and the send button rests for 60 s; a failure allows sending again
// at once.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng::ui {
class Text;
class Button;
class InputField;
}  // namespace eng::ui

class CanvasSendBugs : public eng::Component {
 public:
  eng::GameObject* messageObject = nullptr;
  eng::ui::Text* messageText = nullptr;
  eng::ui::Button* buttonSend = nullptr;
  eng::ui::InputField* contact = nullptr;
  eng::ui::InputField* report = nullptr;
  bool onSend = false;

  void start() override;
  void setSend();
  void setClear();
  void setMessage(const std::string& msg);
  void outMessage();
  void setActivate();

  // Seconds the send button rests after a successful report.
  static constexpr float sendPause = 60.0f;

 private:
  // Posts the form and applies the answer. It runs on "CanvasGame", which stays up for the
  // whole game, so closing the form meanwhile loses no answer (and never leaves the send
  // button disabled); leaving the game drops the post.
  eng::Routine Upload(std::string report, std::string contact, int seat);
};
