/*
 * Runs sign-in, score sending and the top list as one chain of calls and callbacks. A press enters
 * through setLogin or sendResultGP; the sign-in branches come together in getResultLogin, which
 * stores the outcome in Balance::onLogin. A send that has to wait for sign-in is remembered in
 * sendAfterSignIn_ and started again from there. The loading picture is switched on at the start
 * of a press and taken down by resetCanvas or getResultSend.
 */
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

// The results this game ranks with: its leaderboard, rule set and number of seats.
services::Ranking ranking() {
  return {Balance::liderboard, Balance::optOnTwoPg ? "Modern" : "Classic", Balance::numPlayers};
}

}  // namespace

// The cut is made at the byte offset of a code point, so a multi-byte character is never split:
// twelve Cyrillic letters take 24 bytes in UTF-8 and are cut at byte 20.
std::string RatingGPbutton::checkEng(const std::string& str) {
  constexpr size_t kMax = 10;
  if (eng::text::codePointCount(str) <= kMax) return str;
  return str.substr(0, eng::text::byteOffset(str, kMax));
}

void RatingGPbutton::start() {
  if (google) google->sprite = googlePic;
  show(signInPanel, false);
  // Without a leaderboard name or with the service option off there is nothing to offer, so the
  // whole object is switched off.
  if (Balance::liderboard.empty() || !Balance::onGoogle) {
    show(messageObject, false);
    gameObject().setActive(false);
    return;
  }
  show(messageObject, false);
  // Sending signs in first when needed.
  if (buttonSendRecord) buttonSendRecord->interactable = true;
}

// Follows Balance::onLogin every frame, so code that changes the flag need not touch the two
// pictures.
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
    // A name already stored is kept; the service's name only fills an empty one.
    if (Balance::namePlayerGoogle.empty()) Balance::namePlayerGoogle = checkEng(gs.userName());
    getResultLogin(true);
    return;
  }
  // The desktop sign-in asks the name to sign in with; the game services keep it.
  if (nameInput) nameInput->setText(checkEng(gs.userName()));
  // With a form the flow pauses here: confirmSignIn or cancelSignIn continues it, and a waiting
  // send stays remembered meanwhile. Without one, sign-in goes on at once.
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
  invoke("resetCanvas", 0.5f, [this] { resetCanvas(); });
  // "Send Results" pressed before signing in: the score goes once the sign-in has worked.
  const bool send = sendAfterSignIn_;
  // Cleared before sending, because sendResultGP may set it again. Clearing it on failure too
  // means that a cancelled sign-in drops the waiting send instead of sending it after some later
  // sign-in.
  sendAfterSignIn_ = false;
  if (send && result) sendResultGP();
}

void RatingGPbutton::resetCanvas() {
  show(loading, false);
}

void RatingGPbutton::showTopGp() {
  if (Balance::onLogin && serviceOn()) {
    if (!topPanel && makeTopPanel) topPanel = &makeTopPanel();
    if (topPanel) topPanel->show(Balance::gamename, services::gameServices().top(ranking(), 10));
  }
  invoke("resetCanvas", 0.5f, [this] { resetCanvas(); });
}

void RatingGPbutton::sendResultGP() {
  show(loading, true);
  liderboard = Balance::liderboard;
  services::GameServices& gs = services::gameServices();
  // Both the game's flag and the service must say signed in. After logOutGP the service may still
  // be signed in; setLoginGP then takes its short branch and getResultLogin comes straight back
  // here.
  if (serviceOn() && !(Balance::onLogin && gs.signedIn())) {
    sendAfterSignIn_ = true;
    return setLoginGP();
  }
  if (serviceOn()) {
    services::ScoreEntry e;
    e.leaderboard = liderboard;
    // The winning seat's own name where its player gave one (a network seat), else the
    // signed-in name.
    const size_t seat = size_t(Balance::currentPlayer - 1);
    // Seats count from 1 and names from 0, so player 2 reads entry 1. A current player of 0 wraps
    // to a huge index, fails the size test and falls back to the signed-in name.
    const bool named = seat < Balance::arrName.size() && !Balance::arrName[seat].empty();
    e.player = named ? checkEng(Balance::arrName[seat]) : Balance::namePlayerGoogle;
    e.players = Balance::numPlayers;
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
  // A failed send shows no message and leaves the send button as it was, so the player can press
  // it again.
  if (!result) return;
  show(messageObject, true);
  if (messageText) {
    messageText->setText(state::textOrEmpty("060_textsend"));
  }
  if (buttonSendRecord) buttonSendRecord->interactable = false;
  // A timer left from an earlier message would hide this one before its two seconds are over.
  cancelInvoke("resetMessage");
  invoke("resetMessage", 2.0f, [this] { resetMessage(); });
}

void RatingGPbutton::resetMessage() {
  show(messageObject, false);
}

// Clears only the game's own flag; the service's session is not ended here.
void RatingGPbutton::logOutGP() {
  if (serviceOn() && Balance::onLogin && services::gameServices().signedIn())
    Balance::onLogin = false;
}
