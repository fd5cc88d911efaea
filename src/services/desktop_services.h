// Sets up the desktop backends of the online services for a run: the SQLite leaderboard and
// the analytics journal in the data folder. The leaderboard's state becomes the store's
// service switch `onGoogle`.
#pragma once

#include <filesystem>

namespace services {

void startDesktopServices(const std::filesystem::path& dataFolder);
// Back to switched-off services (tests, and before a different data folder is used).
void stopServices();

}  // namespace services
