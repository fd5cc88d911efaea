#include "app/start_up.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "assist/access_options.h"
#include "content/game_cache.h"
#include "engine/audio/audio_device.h"
#include "engine/core/decode_pool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "scenes/service_panels.h"
#include "services/desktop_services.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/settings_record.h"

namespace velmora {

namespace {
StartOptions started;
// The log file of window runs without a terminal: this run and the four before it, each cut
// at 2 MiB.
constexpr int kLogRunsKept = 4;
constexpr std::size_t kLogRunBytes = 2 << 20;
}  // namespace

void startUp(const StartOptions& o) {
  started = o;
  auto& e = eng::Engine::get();
  eng::Log::setLevel(o.verbosity < 0   ? eng::LogLevel::error
                     : o.verbosity > 0 ? eng::LogLevel::debug
                                       : eng::LogLevel::info);
  if (!o.dataDir.empty()) e.platform.setDataPath(o.dataDir);
  if (!o.logFile.empty()) {
    if (!eng::Log::toFile(o.logFile))
      std::fprintf(stderr, "velmora: cannot open the log file %s\n", o.logFile.c_str());
  } else if (!o.headless && !isatty(STDERR_FILENO)) {
    const auto file = e.platform.statePath() / "velmora.log";
    if (!eng::Log::toRunFile(file, kLogRunsKept, kLogRunBytes))
      std::fprintf(stderr, "velmora: cannot open the log file %s\n", file.c_str());
  }
  eng::log("velmora " + Balance::nVer + ": assets " + eng::defaultAssetsDir().string() +
               ", data folder " + e.platform.dataPath().string() + ", state folder " +
               e.platform.statePath().string(),
           eng::LogLevel::debug);
  e.resources.setRoot(eng::defaultAssetsDir() / "Resources");
  e.random.setSeed(o.haveSeed ? o.seed : static_cast<std::uint64_t>(std::time(nullptr)));
  // A window's frames never wait for the decode pool; the headless clock's do, so a load
  // takes the same frames on every run.
  eng::decodePool().setFramesWait(o.headless);
  if (o.headless) {
    // Without a window nothing is heard, and the layout is that of the reference screen.
    eng::AudioDevice::get().disable();
    e.platform.screenWidth = o.width ? o.width : 1920;
    e.platform.screenHeight = o.height ? o.height : 1080;
  }
  Balance::init();
  // An explicit language holds for this run over the settings file's, which keeps its own.
  settings::setRunLanguage(Balance::setLanguage(o.lang) ? o.lang : "");
  // Hosts, CA file, cipher key and vector, timeouts: after the store's start, which they set.
  config::startUp(o.configFile, o.headless);
  // A person's run has the online services: the leaderboard and, once agreed, analytics.
  // Headless runs (tests, tools, simulations) keep nothing of the player's.
  if (!o.headless) {
    assist::applyOptions();
    services::startDesktopServices(e.platform.dataPath());
    ensureAnalytics();
    // What a killed download left in the offline cache goes before anything counts it.
    content::GameCache::tidy();
  }
}

const StartOptions& startOptions() {
  return started;
}

}  // namespace velmora
