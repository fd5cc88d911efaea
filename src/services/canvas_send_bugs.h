// The bug-report form of the pause panel: the player's message and contact, posted to the
// maker's host. A successful report closes the form (back to the pause panel) when its
// confirmation disappears, and the send button rests for 60 s; a failure allows sending again
// at once.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"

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
  // Posts the form; the outcome is applied when the post completes, even when the form was
  // closed meanwhile (so the send button never stays disabled by a lost answer).
  void Upload();
  void uploadDone(bool ok, const std::string& error);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
