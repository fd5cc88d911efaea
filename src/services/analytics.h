// Starts the analytics service once per run and asks the player, once ever, whether anonymous
// usage events may be kept. Data collection starts only after a yes; the answer is stored
// with the services' own file and can be changed later (setConsent from the options).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

class Analytics : public eng::Component {
 public:
  // The consent question, shown until the player answers; may be absent (then nothing is
  // collected until setConsent(true)).
  eng::GameObject* consentPanel = nullptr;

  void start() override;
  // Starts the service's data collection (only ever after the player's yes).
  void GiveConsent();
  // The player's answer, from the question or the options: stored, then applied at once.
  void setConsent(bool agree);
  // The service has been initialised (successfully or not).
  bool initialised() const { return initDone_; }

 private:
  eng::Routine startUp();
  bool initDone_ = false;
  std::string initError_;
};

// The component on the object "Analytics" (kept across scenes), nullptr when there is none.
Analytics* findAnalytics();
