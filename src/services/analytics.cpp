/*
 * Starts the analytics service and lets it collect data once the player has agreed. startUp()
 * waits for initialisation, stops on an error, and otherwise acts on the stored answer or shows
 * the question; setConsent() stores the reply and switches collection on or off.
 */
#include "services/analytics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/analytics_service.h"
#include "services/consent.h"

void Analytics::start() {
  if (consentPanel) consentPanel->setActive(false);
  startRoutine(startUp());
}

eng::Routine Analytics::startUp() {
  services::analytics().initialise([this](const std::string& error) {
    // The error is set before the flag, because the waiting routine reads it once initDone_ is
    // true.
    initError_ = error;
    initDone_ = true;
  });
  // Initialisation may complete later; the frame goes on meanwhile.
  co_await eng::waitUntil([this] { return initDone_; });
  if (!initError_.empty()) {
    eng::log(initError_);
    co_return;
  }
  switch (services::readConsent(eng::platform().dataPath())) {
    case services::Consent::Granted:
      GiveConsent();
      break;
    case services::Consent::Unasked:
      if (consentPanel) consentPanel->setActive(true);
      break;
    case services::Consent::Refused:
      break;
  }
}

void Analytics::GiveConsent() {
  services::analytics().startDataCollection();
  eng::log("Consent has been provided. The SDK is now collecting data!");
}

void Analytics::setConsent(bool agree) {
  if (consentPanel) consentPanel->setActive(false);
  const auto answer = agree ? services::Consent::Granted : services::Consent::Refused;
  if (!services::writeConsent(eng::platform().dataPath(), answer))
    eng::log("Analytics answer not stored; the question is asked again next time");
  if (agree) {
    // If initialisation is still under way, startUp() reads the answer stored above afterwards and
    // starts collecting itself.
    if (initDone_ && initError_.empty()) GiveConsent();
  } else {
    services::analytics().stopDataCollection();
    eng::log("Analytics off at the player's choice");
  }
}

Analytics* findAnalytics() {
  eng::GameObject* o = eng::find("Analytics");
  return o ? o->getComponent<Analytics>() : nullptr;
}
