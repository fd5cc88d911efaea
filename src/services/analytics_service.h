// The analytics service as the game code sees it: initialised once (asynchronously), data
// collection started only after the player agreed, custom events with named text parameters,
// and a flush that hands recorded events on. A backend behind it keeps the events (the
// desktop one in a JSON Lines journal in the data folder).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // `done` receives an empty text on success, else the error (on the main thread).
  virtual void initialise(std::function<void(const std::string& error)> done) = 0;
  virtual void startDataCollection() = 0;
  virtual void stopDataCollection() = 0;
  virtual bool collecting() const = 0;
  // Records one event; without data collection nothing is kept.
  virtual void recordEvent(const std::string& name, const EventParameters& parameters) = 0;
  virtual void flush() = 0;
};

// The service used by the game; one that keeps nothing until a backend is set.
AnalyticsService& analytics();
void setAnalytics(std::unique_ptr<AnalyticsService> backend);

// The two events of the game, each recorded and flushed at once.
// "E000_Loading": at the end of start-up.
void sendLoadingEvent();
// "E001_StartGame": when the game scene has built the board and created the tokens.
void sendStartGameEvent();

}  // namespace services
