/*
 * Builds the desktop backends from the data folder and the current settings and hands ownership of
 * each to its global setter. The leaderboard is always installed, even when its database did not
 * open; event delivery and bug reports are connected only when the settings name a host. Event
 * batches travel in a coroutine run by the Analytics object, which reports the outcome through a
 * callback.
 */
#include "services/desktop_services.h"

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "services/analytics.h"
#include "services/analytics_journal.h"
#include "services/https_report_poster.h"
#include "services/sqlite_leaderboard.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/process_reset.h"

namespace services {

namespace {

// Delivers one batch of the journal as the form field "events"; waits on the kept analytics
// object, so a scene change does not drop it.
eng::Routine deliver(std::string url, std::string batch, std::function<void(bool)> done) {
  // The coroutine owns copies of its arguments, since the caller's strings may be gone by the time
  // the post completes.
  auto post = eng::net::postForm(url, {{"events", batch}});
  co_await *post;
  if (!post->ok()) eng::log("Analytics: " + post->error());
  done(post->ok());
}

AnalyticsJournal::Poster batchPoster(const std::string& url) {
  return [url](const std::string& batch, std::function<void(bool)> done) {
    // Looked up anew for each batch; without the object the batch is answered as failed, so the
    // caller is not left waiting.
    if (Analytics* a = findAnalytics())
      a->startRoutine(deliver(url, batch, std::move(done)));
    else
      done(false);
  };
}

}  // namespace

void startDesktopServices(const std::filesystem::path& dataFolder) {
  auto board = std::make_unique<SqliteLeaderboard>(dataFolder / SqliteLeaderboard::fileName);
  // Has to be read before the move below, which leaves `board` empty.
  Balance::onGoogle = board->isOn();
  setGameServices(std::move(board));

  const config::Settings& cfg = config::current();
  auto journal = std::make_unique<AnalyticsJournal>(dataFolder);
  if (!cfg.analyticsEndpoint.empty()) {
    // Events leave the machine only over verified HTTPS.
    if (cfg.analyticsEndpoint.rfind("https://", 0) == 0)
      journal->setPoster(batchPoster(cfg.analyticsEndpoint));
    else
      eng::log("Analytics endpoint not used: only https:// addresses are");
  }
  setAnalytics(std::move(journal));

  const std::string base = cfg.bugReportBase();
  if (!base.empty()) setReportPoster(std::make_unique<HttpsReportPoster>(base + (reportPath + 1)));
}

namespace {
const state::ProcessReset kReset("services", &stopServices);
}  // namespace

void stopServices() {
  setGameServices(nullptr);
  setAnalytics(nullptr);
  setReportPoster(nullptr);
  // The switch is a copy taken at start, so it has to be cleared along with the leaderboard.
  Balance::onGoogle = false;
}

}  // namespace services
