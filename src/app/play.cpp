#include "app/play.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "content/game_load_listener.h"
#include "content/load_game_xml.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/headless/headless.h"
#include "scenes/game_scene.h"
#include "state/balance.h"

namespace velmora {

namespace {

const char* kPlayUsage =
    "Usage: velmora play --headless --game ID_OR_FOLDER --seats ai,ai[,ai[,ai]] [options]\n"
    "  --game ID_OR_FOLDER   a game of the collection by identifier, or a game folder\n"
    "  --seats LIST          one entry per seat (2 to 4): ai, or person in a window\n"
    "  --lang ru|en          language of the texts and of the game document\n"
    "  --modern              two tokens per seat (with strict end, without auto move)\n"
    "  --strict              strict end: only an exact throw reaches the final point\n"
    "  --auto                tokens move to their target without a choice\n"
    "  --seed N              seed of every random draw\n"
    "  --dice 3,5,1,...      values of the first throws, in order\n"
    "  --record FILE         write one JSON line per finished turn\n"
    "  --headless            play on the simulated clock, without a window\n";

constexpr const char* kLoaderScene = "play_loader";

PlayState state;
std::unique_ptr<std::ofstream> recordFile;
std::function<int(const PlayOptions&)> windowRunner;

bool validId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

bool parseList(std::string_view text, std::vector<int>& out, int lo, int hi) {
  out.clear();
  while (!text.empty()) {
    const size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    int v = 0;
    auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (item.empty() || ec != std::errc() || p != item.data() + item.size() || v < lo || v > hi)
      return false;
    out.push_back(v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return false;
  }
  return !out.empty();
}

void fail(const std::string& why) {
  if (state.failed) return;
  state.failed = true;
  state.error = why;
}

std::string textOf(const std::string& key) {
  auto it = Balance::textGame.find(key);
  return it != Balance::textGame.end() ? it->second : key;
}

// The catalogue's part in a game load: hears the reader and moves on to the game scene.
class PlayLoader : public eng::Component, public GameLoadListener {
 public:
  std::string id;
  void start() override { gameObject().getComponent<LoadGameXML>()->loadXMLResources(id); }
  void endLoadGame() override {
    Balance::SetReset();
    state.loaded = true;
    eng::loadScene("004_Game");
  }
  void failLoadGame(const std::string& textKey) override {
    fail("the game " + id + " cannot be read (" + textOf(textKey) + "); see the log above");
  }
};

void writeRecord(const GameLogic::TurnRecord& r) {
  state.turns = r.turn;
  if (r.winner) state.winner = r.winner;
  if (!recordFile) return;
  std::string line = "{\"turn\":" + std::to_string(r.turn) + ",\"seat\":" + std::to_string(r.seat) +
                     ",\"token\":" + std::to_string(r.token) + ",\"die\":" + std::to_string(r.die) +
                     ",\"from\":" + std::to_string(r.from) + ",\"to\":" + std::to_string(r.to) +
                     ",\"positions\":[";
  for (int i = 0; i < 8; ++i) line += (i ? "," : "") + std::to_string(r.positions[i]);
  line += "]";
  if (r.winner) line += ",\"winner\":" + std::to_string(r.winner);
  line += "}\n";
  *recordFile << line;
  recordFile->flush();  // a record stays whole up to the last finished turn
}

}  // namespace

int parsePlayOptions(int argc, char** argv, int first, PlayOptions& o, std::string& error) {
  for (int i = first; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      std::fputs(kPlayUsage, stdout);
      return -1;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--modern") {
      o.modern = true;
    } else if (a == "--strict") {
      o.strict = true;
    } else if (a == "--auto") {
      o.autoMove = true;
    } else if (a == "--game") {
      if (!value(v)) return 2;
      o.game = v;
    } else if (a == "--seats") {
      if (!value(v)) return 2;
      o.seats.clear();
      while (true) {
        const size_t comma = v.find(',');
        const std::string_view seat = v.substr(0, comma);
        if (seat == "ai")
          o.seats.push_back(1);
        else if (seat == "person" || seat == "human")
          o.seats.push_back(0);
        else {
          error = "a seat is ai or person, not \"" + std::string(seat) + "\"";
          return 2;
        }
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
      }
      if (o.seats.size() < 2 || o.seats.size() > 4) {
        error = "--seats takes 2 to 4 seats";
        return 2;
      }
    } else if (a == "--lang") {
      if (!value(v)) return 2;
      if (v != "ru" && v != "en") {
        error = "--lang is ru or en";
        return 2;
      }
      o.lang = v;
    } else if (a == "--seed") {
      if (!value(v)) return 2;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number";
        return 2;
      }
      o.haveSeed = true;
    } else if (a == "--dice") {
      if (!value(v)) return 2;
      if (!parseList(v, o.dice, 1, 6)) {
        error = "--dice takes die values 1 to 6 separated by commas";
        return 2;
      }
    } else if (a == "--record") {
      if (!value(v)) return 2;
      o.record = v;
    } else {
      error = "unknown play option " + std::string(a);
      return 2;
    }
  }
  if (o.game.empty()) {
    error = "play needs --game";
    return 2;
  }
  if (o.seats.empty()) {
    error = "play needs --seats";
    return 2;
  }
  if (o.headless)
    for (int s : o.seats)
      if (s != 1) {
        error = "headless play needs computer seats only";
        return 2;
      }
  return 0;
}

const PlayState& playState() {
  return state;
}

bool startPlay(const PlayOptions& o, std::string& error) {
  state = PlayState{};
  auto& e = eng::Engine::get();

  // A folder is read from its parent, as if it were a game of the collection.
  std::string id = o.game;
  std::error_code ec;
  const std::filesystem::path folder(o.game);
  if (std::filesystem::is_directory(folder, ec)) {
    const std::filesystem::path full = std::filesystem::absolute(folder, ec).lexically_normal();
    const std::filesystem::path dir = full.has_filename() ? full : full.parent_path();
    id = dir.filename().string();
    const std::filesystem::path collection =
        e.resources.root().empty() ? eng::defaultAssetsDir() / "Resources" : e.resources.root();
    e.resources.setRoot(dir.parent_path());
    e.resources.addFallbackRoot(collection);
  }
  if (!validId(id)) {
    error = "a game identifier is made of letters, digits, \"_\" and \"-\": " + id;
    return false;
  }

  Balance::init();
  Balance::setLanguage(o.lang);
  if (o.haveSeed) e.random.setSeed(o.seed);
  if (o.quiet) eng::Log::toStderr(false);

  Balance::numPlayers = static_cast<int>(o.seats.size());
  Balance::onAI = {0, 0, 0, 0, 0};
  for (size_t s = 0; s < o.seats.size(); ++s) Balance::onAI[s + 1] = o.seats[s];
  Balance::optOnTwoPg = o.modern;
  Balance::optEndStrictly = o.strict || o.modern;
  Balance::optAutoHod = o.autoMove && !o.modern;
  Balance::gameID = id;
  Balance::onServer = false;
  MyKubic::scriptedValues.assign(o.dice.begin(), o.dice.end());

  if (!o.record.empty()) {
    recordFile = std::make_unique<std::ofstream>(o.record, std::ios::binary | std::ios::trunc);
    if (!*recordFile) {
      recordFile.reset();
      error = "cannot write the record file " + o.record;
      return false;
    }
  }
  GameLogic::turnObserver = writeRecord;
  GameLogic::boardRefusedHandler = [](const std::string& why) {
    fail("the board of the game cannot be built: " + why);
  };

  registerGameScene();
  // A game played from the command line has no menu to go back to: leaving the game (its
  // "Go to Menu" buttons) ends the program instead of waiting for a scene that does not exist.
  for (const char* back : {"002_Select", "003_Menu", "007_SelectServer"})
    if (!e.scenes.hasScene(back))
      e.scenes.registerScene(back, [](eng::Scene&) { eng::platform().quit(); });
  e.scenes.registerScene(kLoaderScene, [id](eng::Scene& scene) {
    auto& obj = scene.create("SelectLogic");
    obj.addComponent<LoadGameXML>();
    obj.addComponent<PlayLoader>().id = id;
  });
  eng::loadScene(kLoaderScene);
  return true;
}

void endPlay() {
  GameLogic::turnObserver = nullptr;
  GameLogic::boardRefusedHandler = nullptr;
  MyKubic::scriptedValues.clear();
  if (recordFile) recordFile->flush();
  recordFile.reset();
}

int runHeadlessPlay(const PlayOptions& o) {
  eng::Headless h;
  const bool over = h.runUntil([] { return state.failed || state.winner != 0; }, o.limitSeconds);
  int rc = 0;
  if (state.failed) {
    std::fprintf(stderr, "velmora: %s\n", state.error.c_str());
    rc = 1;
  } else if (!over) {
    std::fprintf(stderr, "velmora: the game did not end within %.0f simulated seconds\n",
                 static_cast<double>(o.limitSeconds));
    rc = 1;
  } else {
    std::printf("winner: seat %d, turns %d\n", state.winner, state.turns);
    std::fflush(stdout);
  }
  endPlay();
  return rc;
}

void setPlayWindowRunner(std::function<int(const PlayOptions&)> runner) {
  windowRunner = std::move(runner);
}

int playCommand(int argc, char** argv) {
  const int first = argc > 1 && std::string_view(argv[1]) == "play" ? 2 : 1;
  PlayOptions o;
  std::string error;
  const int rc = parsePlayOptions(argc, argv, first, o, error);
  if (rc < 0) return 0;
  if (rc != 0) {
    std::fprintf(stderr, "velmora: %s\n\n%s", error.c_str(), kPlayUsage);
    return rc;
  }
  if (!o.headless && !windowRunner) {
    std::fputs("velmora: this build has no window; use play --headless\n", stderr);
    return 1;
  }
  auto& e = eng::Engine::get();
  if (o.headless) {
    eng::AudioDevice::get().disable();
    e.platform.screenWidth = 1920;
    e.platform.screenHeight = 1080;
  }
  if (e.resources.root().empty()) e.resources.setRoot(eng::defaultAssetsDir() / "Resources");
  if (!o.haveSeed) e.random.setSeed(static_cast<std::uint64_t>(std::time(nullptr)));
  if (!startPlay(o, error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    endPlay();
    return 1;
  }
  if (!o.headless) {
    const int wrc = windowRunner(o);
    endPlay();
    return wrc;
  }
  return runHeadlessPlay(o);
}

}  // namespace velmora
