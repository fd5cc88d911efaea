/*
 * Checks the report, posts it from a coroutine and shows each stage as a message that hides itself
 * after two seconds. Upload sets onSend on success, and outMessage reads it when the confirmation
 * goes, to return to the pause panel. The send button is disabled before the post starts and comes
 * back through setActivate.
 */
#include "frontend/canvas_send_bugs.h"

#include "board/fishka.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/canvas_game.h"
#include "services/report_poster.h"
#include "services/service_texts.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

// The colour number of the token whose turn it is, 0 when there is none.
int currentSeat() {
  const Fishka* f = Balance::currentPg ? Balance::currentPg->getComponent<Fishka>() : nullptr;
  return f ? f->myNumber : 0;
}

}  // namespace

void CanvasSendBugs::start() {
  // Hides the message; onSend is still false, so the form doesn't go to the pause panel here.
  outMessage();
}

void CanvasSendBugs::setSend() {
  if (!report) return;
  if (report->text().empty()) {
    // Nothing is sent without a message: say what is missing (the contact may stay empty).
    setMessage(services::serviceText("S14_messageMissing"));
    return;
  }
  // The button and the message first: a post may complete at once.
  if (buttonSend) buttonSend->interactable = false;
  setMessage(state::textOrEmpty("066_messagebugbegin"));
  const std::string contactText = contact ? contact->text() : std::string();
  eng::GameObject* holder = eng::find("CanvasGame");
  // Without a CanvasGame in the scene the routine runs on this form instead.
  eng::Component* owner = holder ? holder->getComponent<CanvasGame>() : nullptr;
  (owner ? owner : this)->startRoutine(Upload(report->text(), contactText, currentSeat()));
}

// The strings are taken by value because the coroutine outlives the call: its frame keeps its own
// copies while the post is awaited, whatever happens to the input fields.
eng::Routine CanvasSendBugs::Upload(std::string reportText, std::string contactText, int seat) {
  auto post = services::reportPoster().post(services::bugReportForm(reportText, contactText, seat));
  co_await *post;
  if (!post->ok()) {
    eng::log(post->error());
    setMessage(state::textOrEmpty("067_messagebugsfalse"));
    setActivate();
    co_return;
  }
  eng::log("Form upload complete!");
  setMessage(state::textOrEmpty("058_send_message"));
  // Set after the confirmation is shown, so the outMessage just scheduled finds it two seconds
  // later and leaves the form.
  onSend = true;
  invoke("setActivate", sendPause, [this] { setActivate(); });
}

void CanvasSendBugs::setClear() {
  if (report) report->setText("");
  if (contact) contact->setText("");
}

void CanvasSendBugs::setMessage(const std::string& msg) {
  // Restarts the two seconds for the new message. If the answer comes 1.5 s after the first
  // message, the old timer would hide it after 0.5 s.
  cancelInvoke("outMessage");
  if (messageObject) messageObject->setActive(true);
  if (messageText) messageText->setText(msg);
  invoke("outMessage", 2.0f, [this] { outMessage(); });
}

void CanvasSendBugs::outMessage() {
  if (messageObject) messageObject->setActive(false);
  if (!onSend) return;
  // Cleared before leaving, so one success closes the form once and later messages just disappear.
  onSend = false;
  if (eng::GameObject* o = eng::find("CanvasGame"))
    if (auto* game = o->getComponent<CanvasGame>()) game->setPause();
}

void CanvasSendBugs::setActivate() {
  if (buttonSend) buttonSend->interactable = true;
}
