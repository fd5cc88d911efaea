#include "frontend/rating_gp_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/text/text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/top_ten_panel.h"
#include "services/game_services.h"
#include "state/balance.h"
#include "state/text.h"

namespace {

void show(eng::GameObject* o, bool on) {
  if (o) o->setActive(on);
}

bool serviceOn() {
  return Balance::onGoogle && services::gameServices().isOn();
}

}  // namespace

std::string RatingGPbutton::checkEng(const std::string& str) {
  constexpr size_t kMax = 10;
  if (eng::text::codePointCount(str) <= kMax) return str;
  return str.substr(0, eng::text::byteOffset(str, kMax));
}

void RatingGPbutton::start() {
  if (google) google->sprite = googlePic;
  show(signInPanel, false);
  if (Balance::liderboard.empty() || !Balance::onGoogle) {
    show(messageObject, false);
    gameObject().setActive(false);
    return;
  }
  show(messageObject, false);
  if (buttonSendRecord) buttonSendRecord->interactable = Balance::onLogin;
}

void RatingGPbutton::update() {
  if (raiting) show(&raiting->gameObject(), Balance::onLogin);
  if (google) show(&google->gameObject(), !Balance::onLogin);
}

void RatingGPbutton::setLogin() {
  show(loading, true);
  if (Balance::onLogin)
    showTopGp();
  else
    setLoginGP();
}

void RatingGPbutton::setLoginGP() {
  services::GameServices& gs = services::gameServices();
  if (!serviceOn()) {
    getResultLogin(false);
    return;
  }
  if (gs.signedIn()) {
    if (Balance::namePlayerGoogle.empty()) Balance::namePlayerGoogle = checkEng(gs.userName());
    getResultLogin(true);
    return;
  }
  // The desktop sign-in asks the name to sign in with; the game services keep it.
  if (nameInput) nameInput->setText(checkEng(gs.userName()));
  if (signInPanel) {
    signInPanel->setActive(true);
    return;
  }
  confirmSignIn();
}

void RatingGPbutton::confirmSignIn() {
  show(signInPanel, false);
  services::GameServices& gs = services::gameServices();
  const std::string name = nameInput ? nameInput->text() : gs.userName();
  gs.signIn(checkEng(name), [this](bool ok) {
    if (ok) Balance::namePlayerGoogle = checkEng(services::gameServices().userName());
    getResultLogin(ok);
  });
}

void RatingGPbutton::cancelSignIn() {
  show(signInPanel, false);
  getResultLogin(false);
}

void RatingGPbutton::getResultLogin(bool result) {
  Balance::onLogin = result;
  if (buttonSendRecord) buttonSendRecord->interactable = result;
  invoke("resetCanvas", 0.5f, [this] { resetCanvas(); });
}

void RatingGPbutton::resetCanvas() {
  show(loading, false);
}

void RatingGPbutton::showTopGp() {
  if (Balance::onLogin && serviceOn()) {
    if (!topPanel && makeTopPanel) topPanel = &makeTopPanel();
    if (topPanel)
      topPanel->show(Balance::gamename, services::gameServices().top(Balance::liderboard, 10));
  }
  invoke("resetCanvas", 0.5f, [this] { resetCanvas(); });
}

void RatingGPbutton::sendResultGP() {
  show(loading, true);
  liderboard = Balance::liderboard;
  services::GameServices& gs = services::gameServices();
  if (serviceOn() && Balance::onLogin && gs.signedIn()) {
    services::ScoreEntry e;
    e.leaderboard = liderboard;
    e.player = Balance::namePlayerGoogle;
    e.turns = Balance::numHod;
    e.seatColour = services::seatColourName(Balance::currentPlayer);
    e.rules = Balance::optOnTwoPg ? "Modern" : "Classic";
    e.date = services::todayUtc();
    gs.reportScore(e, [this](bool ok) {
      eng::log(ok ? "результат отправлен" : "результат НЕ отправлен");
      getResultSend(ok);
    });
  }
  getResultSend(false);
}

void RatingGPbutton::getResultSend(bool result) {
  show(loading, false);
  if (!result) return;
  show(messageObject, true);
  if (messageText) {
    messageText->setText(state::textOrEmpty("060_textsend"));
  }
  if (buttonSendRecord) buttonSendRecord->interactable = false;
  cancelInvoke("resetMessage");
  invoke("resetMessage", 2.0f, [this] { resetMessage(); });
}

void RatingGPbutton::resetMessage() {
  show(messageObject, false);
}

void RatingGPbutton::logOutGP() {
  if (serviceOn() && Balance::onLogin && services::gameServices().signedIn())
    Balance::onLogin = false;
}
