#include "services/desktop_services.h"

#include "services/analytics_journal.h"
#include "services/sqlite_leaderboard.h"
#include "state/balance.h"

namespace services {

void startDesktopServices(const std::filesystem::path& dataFolder) {
  auto board = std::make_unique<SqliteLeaderboard>(dataFolder / SqliteLeaderboard::fileName);
  Balance::onGoogle = board->isOn();
  setGameServices(std::move(board));
  setAnalytics(std::make_unique<AnalyticsJournal>(dataFolder));
}

void stopServices() {
  setGameServices(nullptr);
  setAnalytics(nullptr);
  Balance::onGoogle = false;
}

}  // namespace services
