// Desktop analytics: every recorded event is one JSON line appended to a journal in the data
// folder, {"time": ..., "event": ..., "parameters": {...}} with the parameters in the order
// given. Nothing is kept before data collection is started (which follows the player's
// consent); the first event dropped for that reason is logged once per run. When a poster is
// set (an endpoint is configured), a flush hands the lines not yet delivered on in batches and
// remembers how far delivery got, so nothing is sent twice or lost on a failed post.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "services/analytics_service.h"

namespace services {

class AnalyticsJournal : public AnalyticsService {
 public:
  // Delivers one batch (JSON lines joined by "\n"); calls `done` with success later.
  using Poster = std::function<void(const std::string& batch, std::function<void(bool)> done)>;

  explicit AnalyticsJournal(std::filesystem::path dataFolder);

  void initialise(std::function<void(const std::string& error)> done) override;
  void startDataCollection() override { collecting_ = initialised_; }
  void stopDataCollection() override { collecting_ = false; }
  bool collecting() const override { return collecting_; }
  void recordEvent(const std::string& name, const EventParameters& parameters) override;
  void flush() override;

  void setPoster(Poster poster) { poster_ = std::move(poster); }
  // Lines per delivered batch.
  int batchLines = 50;

  const std::filesystem::path& journalFile() const { return journal_; }
  static constexpr const char* fileName = "analytics.jsonl";

 private:
  std::uint64_t deliveredUpTo() const;
  void setDeliveredUpTo(std::uint64_t offset);

  std::filesystem::path folder_;
  std::filesystem::path journal_;
  bool initialised_ = false;
  bool collecting_ = false;
  bool toldOff_ = false;
  bool posting_ = false;
  Poster poster_;
  // Lets a delivery that completes after this journal is gone do nothing.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services
