// What every mode of the program shares (the options before or after a sub-command) and the
// one function that sets the process up for any of them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

struct StartOptions {
  std::string dataDir;     // folder of the settings file; empty: the platform's default
  std::string configFile;  // configuration file to read instead of the default one
  std::string lang;        // "ru", "en" or empty for the system language
  std::string logFile;     // also append the log here
  int verbosity = 0;       // -1 errors only (-q), 0 the program's lines, 1 debug too (-v)
  bool haveSeed = false;   // without a seed every draw is seeded from the clock
  std::uint64_t seed = 0;
  bool headless = false;      // never open a window: no audio device, a fixed screen size
  int width = 0, height = 0;  // window or off-screen size; 0: the mode's default
};

// Sets the process up once, before any mode runs: log level and file, data folder, resources,
// seed, audio and screen size of a headless run, the store and its language. A window run
// without a terminal (started from a menu) logs to velmora.log of the state folder, which
// keeps the last few runs.
void startUp(const StartOptions& o);

// The options start-up was given, for what reads them later (the configuration file's reader
// takes `configFile` from here).
const StartOptions& startOptions();

}  // namespace velmora
