#include "app/cli.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/play.h"
#include "app/scenes.h"
#include "content/quiz_fix.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/headless.h"
#include "engine/render/offscreen.h"
#include "engine/sdl/window.h"
#include "state/balance.h"

namespace velmora {

namespace {

const char* kUsage =
    "Usage: velmora [options]                 open the window (headless demo without a display)\n"
    "       velmora [--data-dir DIR] [--log FILE] play [play options]\n"
    "                                         play a game; see velmora play --help\n"
    "       velmora quiz-fix IN OUT           write IN with every correct answer leading to\n"
    "                                         result 3, print the number of questions\n"
    "\n"
    "Options:\n"
    "  --help                 show this help\n"
    "  --version              print the version\n"
    "  --data-dir DIR         folder of the settings file (default: $XDG_DATA_HOME/velmora)\n"
    "  --lang ru|en           language of the texts (default: the system language)\n"
    "  --seed N               seed of every random draw (default: from the clock)\n"
    "  --log FILE             also append the log to FILE\n"
    "  --scene NAME           open the named scene directly\n"
    "  --screenshot FILE      with --scene: run headless and save the frame as a PNG\n"
    "  --after SECONDS        with --screenshot: simulated seconds before the picture (1)\n"
    "  --size WxH             window or screenshot size (default 1280x720, 1920x1080 for\n"
    "                         screenshots)\n"
    "  --headless             never open a window\n";

struct Options {
  std::string dataDir, lang, logFile, scene, screenshot;
  float after = 1;
  int width = 0, height = 0;
  bool headless = false;
  bool haveSeed = false;
  std::uint64_t seed = 0;
  std::vector<std::string> rest;
};

bool parseSize(std::string_view s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc{} && b.ec == std::errc{} && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// 0 = parsed, otherwise the exit code.
int parse(int argc, char** argv, int first, Options& o) {
  for (int i = first; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (a == "--version") {
      std::puts(Balance::nVer.c_str());
      return -1;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return 2;
    } else if (a == "--lang") {
      if (!value(o.lang) || (o.lang != "ru" && o.lang != "en")) return 2;
    } else if (a == "--log") {
      if (!value(o.logFile)) return 2;
    } else if (a == "--scene") {
      if (!value(o.scene)) return 2;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return 2;
    } else if (a == "--after") {
      if (!value(v)) return 2;
      char* end = nullptr;
      o.after = std::strtof(v.c_str(), &end);
      if (!end || *end || o.after < 0 || o.after > 3600) return 2;
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, o.width, o.height)) return 2;
    } else if (a == "--seed") {
      if (!value(v)) return 2;
      auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      if (r.ec != std::errc{} || r.ptr != v.data() + v.size()) return 2;
      o.haveSeed = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else {
      o.rest.emplace_back(a);
    }
  }
  return 0;
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "velmora: %s\n\n%s", what.c_str(), kUsage);
  return 2;
}

// The log file and data folder, which every mode takes.
void applyShared(const std::string& dataDir, const std::string& logFile) {
  if (!logFile.empty() && !eng::Log::toFile(logFile))
    std::fprintf(stderr, "velmora: cannot open the log file %s\n", logFile.c_str());
  if (!dataDir.empty()) eng::platform().setDataPath(dataDir);
}

// Sets up a scene run: shared options, resources, store, language, seed.
void setUp(const Options& o, bool headless) {
  auto& e = eng::Engine::get();
  applyShared(o.dataDir, o.logFile);
  e.resources.setRoot(eng::defaultAssetsDir() / "Resources");
  e.random.setSeed(o.haveSeed ? o.seed : std::uint64_t(std::time(nullptr)));
  if (headless) {
    eng::AudioDevice::get().disable();
    e.platform.screenWidth = o.width ? o.width : 1920;
    e.platform.screenHeight = o.height ? o.height : 1080;
  }
  Balance::init();
  Balance::setLanguage(o.lang);
}

int runScene(const Options& o) {
  const bool headless = o.headless || !o.screenshot.empty() || !eng::sdl::displayAvailable();
  registerScenes();
  if (!eng::scenes().hasScene(o.scene)) return usageError("unknown scene " + o.scene);
  setUp(o, headless);
  eng::loadScene(o.scene);
  if (!headless) {
    eng::sdl::WindowOptions w;
    if (o.width) w.width = o.width, w.height = o.height;
    return eng::sdl::runWindow(w);
  }
  eng::Headless h;
  h.runFor(o.after);
  if (o.screenshot.empty()) return 0;
  const int w = o.width ? o.width : 1920, hgt = o.height ? o.height : 1080;
  if (!eng::renderToPng(o.screenshot, w, hgt)) {
    std::fprintf(stderr, "velmora: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

int windowRunner(const PlayOptions&) {
  return eng::sdl::runWindow(eng::sdl::WindowOptions{});
}

// Plain `velmora`: the first sample game in the window, a person against two computer seats;
// without a display the same game between four computer seats on the headless clock.
int runDefault(const Options& o) {
  const bool window = !o.headless && eng::sdl::displayAvailable();
  if (!window && !o.headless)
    std::fputs("velmora: no display found, playing a demo game headless\n", stderr);
  applyShared(o.dataDir, o.logFile);
  std::vector<std::string> args = {"velmora", "play", "--game", "Q73100001", "--seats"};
  args.push_back(window ? "person,ai,ai" : "ai,ai,ai,ai");
  if (!window) args.push_back("--headless");
  if (!o.lang.empty()) args.insert(args.end(), {"--lang", o.lang});
  if (o.haveSeed) args.insert(args.end(), {"--seed", std::to_string(o.seed)});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return playCommand(int(argv.size()), argv.data());
}

}  // namespace

int runCli(int argc, char** argv) {
  // Options that every mode shares may stand before a sub-command.
  int first = 1;
  std::string dataDir, logFile;
  while (first + 1 < argc && (std::string_view(argv[first]) == "--data-dir" ||
                              std::string_view(argv[first]) == "--log")) {
    (std::string_view(argv[first]) == "--data-dir" ? dataDir : logFile) = argv[first + 1];
    first += 2;
  }
  const std::string_view command = first < argc ? argv[first] : "";
  if (command == "quiz-fix") {
    if (argc - first != 3) return usageError("quiz-fix needs IN and OUT");
    return quizFixCommand(argv[first + 1], argv[first + 2]);
  }
  if (command == "play") {
    applyShared(dataDir, logFile);
    std::vector<char*> rest = {argv[0]};
    for (int i = first; i < argc; ++i) rest.push_back(argv[i]);
    setPlayWindowRunner(windowRunner);
    return playCommand(int(rest.size()), rest.data());
  }
  Options o;
  if (int rc = parse(argc, argv, 1, o)) return rc < 0 ? 0 : rc;
  if (!o.rest.empty()) return usageError("unknown argument " + o.rest.front());
  if (!o.scene.empty()) return runScene(o);
  if (!o.screenshot.empty()) return usageError("--screenshot needs --scene");
  setPlayWindowRunner(windowRunner);
  return runDefault(o);
}

}  // namespace velmora
