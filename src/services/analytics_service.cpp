#include "services/analytics_service.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "state/balance.h"

namespace services {

namespace {

// Used while no backend is set: events are dropped.
class AnalyticsOff : public AnalyticsService {
 public:
  void initialise(std::function<void(const std::string&)> done) override {
    // Reports an error, as an empty text would mean success.
    if (done) done("no analytics service");
  }
  void startDataCollection() override {}
  void stopDataCollection() override {}
  bool collecting() const override { return false; }
  void recordEvent(const std::string&, const EventParameters&) override {}
  void flush() override {}
};

// Created on first use, so it is ready however early it is called.
std::unique_ptr<AnalyticsService>& current() {
  static std::unique_ptr<AnalyticsService> backend = std::make_unique<AnalyticsOff>();
  return backend;
}

const char* trueFalse(bool b) {
  return b ? "True" : "False";
}

}  // namespace

AnalyticsService& analytics() {
  return *current();
}

// Null puts the dropping backend back. The previous backend is destroyed here, so a reference from
// analytics() must not be kept across this call.
void setAnalytics(std::unique_ptr<AnalyticsService> backend) {
  current() = backend ? std::move(backend) : std::make_unique<AnalyticsOff>();
}

void sendLoadingEvent() {
  const eng::Platform& p = eng::platform();
  analytics().recordEvent("E000_Loading", {{"E000_version", Balance::nVer},
                                           {"E000_language", p.systemLanguage()},
                                           {"E000_platform", p.platformName()}});
  analytics().flush();
}

void sendStartGameEvent() {
  const eng::Platform& p = eng::platform();
  analytics().recordEvent("E001_StartGame",
                          {{"E001_gameId", Balance::gameID},
                           {"E001_Modern", trueFalse(Balance::optOnTwoPg)},
                           {"E001_NumPlayer", std::to_string(Balance::numPlayers)},
                           {"E001_onserver", trueFalse(Balance::onServer)},
                           {"E001_language", p.systemLanguage()},
                           {"E001_platform", p.platformName()}});
  analytics().flush();
}

}  // namespace services
