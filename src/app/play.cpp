/*
 * Sets up a single game, loads it and follows it to its end through a state shared by the whole
 * file. startPlay resets that state, fills the Balance store, installs the hooks and loads a small
 * loader scene, where PlayLoader has the game read and then either enters "004_Game" or notes a
 * failure. During the game writeRecord hears of the turns, updates the state and writes the
 * record. runHeadlessPlay only watches the state while it steps the clock. endPlay belongs after
 * every started game, as it removes the hooks and closes the record.
 */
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

constexpr const char* kLoaderScene = "play_loader";

PlayState state;
// Null when no record was asked for; writeRecord then only updates the state.
std::unique_ptr<std::ofstream> recordFile;

// Accepts 1 to 64 ASCII letters, digits, "_" and "-". With dots and slashes excluded, an
// identifier cannot name a path outside its folder.
bool validId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

void fail(const std::string& why) {
  // The first reason is kept, since later failures are often only consequences of it.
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
  // Expects a LoadGameXML on the same object, which the loader scene in startPlay adds. The
  // outcome comes back through endLoadGame or failLoadGame.
  void start() override { gameObject().getComponent<LoadGameXML>()->loadXMLResources(id); }
  void endLoadGame() override {
    // The store is reset before the game scene is requested, so that the scene starts from the
    // reset values.
    Balance::SetReset();
    state.loaded = true;
    eng::loadScene("004_Game");
  }
  void failLoadGame(const std::string& textKey) override {
    fail("the game " + id + " cannot be read (" + textOf(textKey) + "); see the log above");
  }
};

// Installed as the turn observer, also without a record file, because runHeadlessPlay learns of
// the winner only through the state set here.
void writeRecord(const GameLogic::TurnRecord& r) {
  state.turns = r.turn;
  // A record without a winner carries 0 and must not erase a winner already noted.
  if (r.winner) state.winner = r.winner;
  if (!recordFile) return;
  std::string line = "{\"turn\":" + std::to_string(r.turn) + ",\"seat\":" + std::to_string(r.seat) +
                     ",\"token\":" + std::to_string(r.token) + ",\"die\":" + std::to_string(r.die) +
                     ",\"from\":" + std::to_string(r.from) + ",\"to\":" + std::to_string(r.to) +
                     ",\"positions\":[";
  // Eight positions are written for each turn, whatever the number of seats. The "winner" key, in
  // contrast, appears only in a record that has one.
  for (int i = 0; i < 8; ++i) line += (i ? "," : "") + std::to_string(r.positions[i]);
  line += "]";
  if (r.winner) line += ",\"winner\":" + std::to_string(r.winner);
  line += "}\n";
  *recordFile << line;
  recordFile->flush();  // a record stays whole up to the last finished turn
}

}  // namespace

const PlayState& playState() {
  return state;
}

bool startPlay(const PlayOptions& o, std::string& error) {
  // Clears the result of a previous game, whose winner or failure would otherwise end the next run
  // at once.
  state = PlayState{};
  auto& e = eng::Engine::get();

  // A folder is read from its parent, as if it were a game of the collection.
  std::string id = o.game;
  std::error_code ec;
  const std::filesystem::path folder(o.game);
  if (std::filesystem::is_directory(folder, ec)) {
    const std::filesystem::path full = std::filesystem::absolute(folder, ec).lexically_normal();
    // After normalising, "games/foo/" still ends in a slash and has no filename, so its parent
    // "games/foo" is the folder meant and the identifier becomes "foo".
    const std::filesystem::path dir = full.has_filename() ? full : full.parent_path();
    id = dir.filename().string();
    // The old root is read before setRoot replaces it. It then serves as the fallback, so
    // resources that are not beside the game folder are still found in the collection.
    const std::filesystem::path collection =
        e.resources.root().empty() ? eng::defaultAssetsDir() / "Resources" : e.resources.root();
    e.resources.setRoot(dir.parent_path());
    e.resources.addFallbackRoot(collection);
  }
  // Checked after the folder has been resolved, so a folder's name must follow the same rule as an
  // identifier.
  if (!validId(id)) {
    error = "a game identifier is made of letters, digits, \"_\" and \"-\": " + id;
    return false;
  }

  Balance::init();
  Balance::setLanguage(o.lang);
  if (o.haveSeed) e.random.setSeed(o.seed);
  if (o.quiet) eng::Log::toStderr(false);

  Balance::numPlayers = static_cast<int>(o.seats.size());
  // Slot 0 is unused so that a seat number is its own index: seats {1, 0} give onAI {0, 1, 0, 0,
  // 0}.
  Balance::onAI = {0, 0, 0, 0, 0};
  for (size_t s = 0; s < o.seats.size(); ++s) Balance::onAI[s + 1] = o.seats[s];
  Balance::optOnTwoPg = o.modern;
  // Two tokens per seat bring the strict end with them and, in the next line, switch the automatic
  // move off even if it was asked for.
  Balance::optEndStrictly = o.strict || o.modern;
  Balance::optAutoHod = o.autoMove && !o.modern;
  Balance::gameID = id;
  Balance::onServer = false;
  MyKubic::scriptedValues.assign(o.dice.begin(), o.dice.end());

  // Opened before the hooks are installed, so a path that cannot be written ends the start without
  // leaving any of them behind.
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
  // The identifier is captured by value because the scene may be built after startPlay has
  // returned.
  e.scenes.registerScene(kLoaderScene, [id](eng::Scene& scene) {
    auto& obj = scene.create("SelectLogic");
    obj.addComponent<LoadGameXML>().loadPreview = false;  // nothing here shows it
    obj.addComponent<PlayLoader>().id = id;
  });
  eng::loadScene(kLoaderScene);
  return true;
}

void endPlay() {
  // The hooks and the scripted throws are global to the program; left in place, they would act on
  // the next game too.
  GameLogic::turnObserver = nullptr;
  GameLogic::boardRefusedHandler = nullptr;
  MyKubic::scriptedValues.clear();
  if (recordFile) recordFile->flush();
  recordFile.reset();
}

int runHeadlessPlay(const PlayOptions& o) {
  eng::Headless h;
  // Stops at a failure, a winner or the time limit. The failure is examined first below, so it
  // decides the exit code even if a winner has been noted as well.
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
  // Reached from all three outcomes, after the messages that still read the state.
  endPlay();
  return rc;
}

}  // namespace velmora
