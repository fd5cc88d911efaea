/*
 * Runs one game at a time for the process, from finding its folder to comparing, recording and
 * saving its turns. startPlay, replay and observeWindowGame fill the shared `current` and install
 * the hooks; afterwards the turn controller calls observe for a finished turn, which checks it
 * against the file being resumed, writes it out and passes it on. Failures during play do not come
 * back as return values but land in the state that playState shows. runHeadless and catchUp drive
 * the headless clock until that state says the game is over or far enough. endPlay must come
 * before a new game's script and hooks are set, because it clears them.
 */
#include "session/session.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>

#include "board/my_kubic.h"
#include "board/net_link.h"
#include "board/turn_script.h"
#include "content/document_hash.h"
#include "content/game_cache.h"
#include "content/load_game_xml.h"
#include "content/load_www.h"
#include "engine/core/decode_pool.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/headless/headless.h"
#include "engine/net/http.h"
#include "session/play_downloader.h"
#include "session/play_loader.h"
#include "session/record_writer.h"
#include "session/watch.h"
#include "state/balance.h"
#include "state/build_cache.h"
#include "state/config.h"
#include "state/crp_data.h"
#include "state/game_name.h"
#include "state/process_reset.h"
#include "state/rule_set.h"
#include "state/scene_names.h"

namespace session {

namespace {

constexpr const char* kLoaderScene = "play_loader";
constexpr const char* kFetchScene = "fetch_game";

// The game being played. The hooks of the turn controller and the die point here while it
// lasts; endPlay and resetForTests take them back.
struct Current {
  PlayState state;
  std::unique_ptr<RecordWriter> record;
  std::unique_ptr<GameFileWriter> save;
  // Turns of the file being played again; index 0 is turn 1. observe compares the game with them
  // until they run out.
  std::vector<GameTurn> resume;
  // True when the seed has to give the file's throws again, so that a die that differs counts as a
  // divergence.
  bool resumeDice = false;
  // Number of turns after which runHeadless stops; 0 sets no such limit.
  int stopAfter = 0;
  bool sceneClaimed = false;  // the next game scene is the session's own
  std::function<void(const GameLogic::TurnRecord&)> onTurn;
};
Current current;

void fail(const std::string& why) {
  // The first failure is kept: what goes wrong after it is often only its consequence and would
  // hide the cause.
  if (current.state.failed) return;
  current.state.failed = true;
  current.state.error = why;
}

std::string point(int token, int from, int to) {
  return "token " + std::to_string(token) + " from " + std::to_string(from) + " to " +
         std::to_string(to);
}

// What the game did otherwise than the file says for one turn; empty when they agree.
std::string divergence(const GameTurn& file, const GameTurn& game) {
  // The checks go from cause to effect: die, choices, questions and answers, move, winner. A
  // different die usually changes the move too, so reporting the move first would hide the real
  // reason.
  const GameLogic::TurnRecord &f = file.record, &g = game.record;
  if (current.resumeDice && board::TurnScript::drawnDie() != f.die)
    return "the die shows " + std::to_string(board::TurnScript::drawnDie()) +
           " where the file has " + std::to_string(f.die);
  if (current.resumeDice && board::TurnScript::choiceDiffers())
    return "the game asks another question or gives another answer than the file has";
  // This check holds for both clocks: the turn must ask exactly the questions the file lists,
  // neither more nor fewer, and get the same answers.
  if (board::TurnScript::overrun() || file.choices.questions != game.choices.questions ||
      file.choices.answers != game.choices.answers)
    return "the questions or answers in the file are not the ones the turn asks for";
  // All eight positions are compared besides the move itself, so a file whose from and to agree
  // but whose board does not is still refused.
  if (f.seat != g.seat || f.token != g.token || f.from != g.from || f.to != g.to ||
      !std::equal(f.positions, f.positions + 8, g.positions))
    return "the file moves seat " + std::to_string(f.seat) + "'s " + point(f.token, f.from, f.to) +
           ", a move the game cannot make (seat " + std::to_string(g.seat) + " moves " +
           point(g.token, g.from, g.to) + ")";
  if (f.winner != g.winner) {
    auto who = [](int w) { return w ? "seat " + std::to_string(w) : std::string("nobody"); };
    return "the file's winner is " + who(f.winner) + ", the game's " + who(g.winner);
  }
  return {};
}

// Called by the turn controller through turnObserver when a turn ends. The order is compare,
// write, then onTurn, so a callback that closes or moves the game file finds this turn already in
// it.
void observe(const GameLogic::TurnRecord& r) {
  current.state.turns = r.turn;
  if (r.winner) current.state.winner = r.winner;
  GameTurn t{r, board::TurnScript::heard()};
  // The die and token come from the record, so the choices in the saved line agree with its
  // fields.
  t.choices.die = r.die;
  t.choices.token = r.token;
  // Turns count from 1: turn 3 is compared with resume[2], and with three resumed turns, turn 4 is
  // the first new one.
  const size_t i = static_cast<size_t>(r.turn - 1);
  if (i < current.resume.size()) {
    const std::string why = divergence(current.resume[i], t);
    if (!why.empty()) {
      fail("turn " + std::to_string(r.turn) + " does not reproduce: " + why);
      // Returning here keeps a turn that does not reproduce out of the game file and away from
      // onTurn.
      return;
    }
  } else if (current.record && !current.record->write(r)) {
    fail("cannot write the record file " + current.record->path());
  }
  // Unlike the record, the game file also gets the resumed turns, because it is written anew from
  // its header and must hold the whole game.
  if (current.save && !current.save->write(t))
    fail("cannot write the game file " + current.save->path());
  if (current.onTurn) current.onTurn(r);
}

// The header of the game file of a game about to start.
GameHeader headerFor(const PlayOptions& o, const std::string& documents) {
  GameHeader h;
  h.program = Balance::nVer;
  h.game = o.game;
  h.documents = documents;
  h.lang = Balance::prefix;
  h.seats = o.seats;
  h.modern = o.rules.modern;
  h.strict = o.rules.strict;
  h.autoMove = o.rules.autoMove;
  h.seed = o.seed;
  h.simulatedClock = !o.windowClock;
  h.throws = o.dice;
  h.network = o.network;
  return h;
}

// The seats, rule options, seed and scripted throws of `o`, into the store and the die.
void seat(const PlayOptions& o) {
  if (o.haveSeed) eng::random().setSeed(o.seed);
  state::seatPlayers(std::vector<bool>(o.seats.begin(), o.seats.end()));
  o.rules.store();
  // These throws are copied into the die's own list, which endPlay clears; seat must therefore run
  // after endPlay.
  MyKubic::scriptedValues.assign(o.dice.begin(), o.dice.end());
}

// The turns of a game file to play first.
void script(const PlayOptions& o) {
  current.resume = o.resume;
  current.resumeDice = o.resumeDice;
  current.stopAfter = o.stopAfter;
  // Only the choices go to the turn script; the full records stay in current.resume for observe to
  // compare with. An ordinary new game begins with an empty script.
  std::deque<board::TurnChoices> turns;
  for (const GameTurn& t : o.resume) turns.push_back(t.choices);
  board::TurnScript::begin(std::move(turns));
}

// While a game is played, the turn controller reports to the session.
void installHooks() {
  GameLogic::turnObserver = observe;
  GameLogic::boardRefusedHandler = [](const std::string& why) {
    fail("the board of the game cannot be built: " + why);
  };
}

}  // namespace

std::shared_ptr<const content::FolderSource> GameRef::source() const {
  return std::make_shared<content::FolderSource>(folder);
}

// An existing folder wins over an identifier of the same spelling. Otherwise the name is parsed as
// ID or SERVER/ID. Success does not promise that the game can be read: a collection folder is not
// checked here, and a server game may have no folder yet.
state::Result<GameRef> findGame(const std::string& game) {
  std::error_code ec;
  const std::filesystem::path folder(game);
  if (!game.empty() && std::filesystem::is_directory(folder, ec)) {
    // A folder from anywhere is known by its name and reads its own files only.
    const std::filesystem::path full = std::filesystem::absolute(folder, ec).lexically_normal();
    // A path with a trailing slash has no filename: for games/Q1/ the parent is games/Q1, whose
    // last part gives the identifier.
    const std::filesystem::path dir = full.has_filename() ? full : full.parent_path();
    const std::string id = dir.filename().string();
    if (!state::validIdentifier(id))
      return state::Failure{game,
                            "a game folder's name is made of letters, digits, \"_\" and \"-\""};
    return GameRef{id, "", dir};
  }
  const std::optional<state::GameName> name = state::parseGameName(game);
  if (!name)
    return state::Failure{game,
                          game.find('/') == std::string::npos
                              ? "a game identifier is made of letters, digits, \"_\" and \"-\""
                              : "a downloaded game is SERVER/ID, each made of letters, "
                                "digits, \"_\" and \"-\""};
  // A game of the collection that is not there fails when it is read, as any unreadable game.
  if (name->server.empty()) return GameRef{name->id, "", eng::resources().root() / name->id};
  GameRef ref{name->id, name->server, {}};
  const config::Settings& settings = config::current();
  if (settings.local()) {
    const std::filesystem::path served = settings.serverFolder() / name->server / name->id;
    if (!std::filesystem::is_directory(served, ec))
      return state::Failure{game, "the packaged server tree has no such game"};
    ref.folder = served;
  } else if (content::GameCache cached(name->server, name->id,
                                       Balance::prefix.empty() ? "en" : Balance::prefix);
             cached.verified()) {
    ref.folder = cached.folder();
  }
  // An empty folder here means a valid name whose game is not in the cache; gameFolder downloads
  // it, while startPlay leaves that to the loader scene.
  return ref;
}

namespace {

// Downloads a game of a server into the offline cache on the headless clock, as the server
// scene's loader does; a failure says why.
state::Status download(const GameRef& ref) {
  struct Heard {
    bool ended = false;
    std::string failed;
  };
  // Shared ownership, because the registered scene's callbacks keep referring to it after this
  // function has returned.
  auto heard = std::make_shared<Heard>();
  Balance::myPatch = config::current().serverBase();
  eng::Engine::get().scenes.registerScene(kFetchScene, [ref, heard](eng::Scene& scene) {
    auto& obj = scene.create("SelectServerLogic");
    obj.addComponent<LoadWWW>();
    auto& d = obj.addComponent<PlayDownloader>();
    d.server = ref.server;
    d.id = ref.id;
    // Only the files are wanted, so the download must not go on to the game scene.
    d.playAfter = false;
    d.loaded = [heard] { heard->ended = true; };
    d.failed = [heard](const std::string& text) { heard->failed = text; };
  });
  eng::loadScene(kFetchScene);
  // The wait ends on success, on a failure text or after 600 seconds of the headless clock. In the
  // last case both fields are still unset, which is reported as no answer.
  eng::Headless().runUntil([&] { return heard->ended || !heard->failed.empty(); }, 600);
  if (heard->ended) return {};
  return state::Failure{
      ref.name(),
      "cannot be downloaded (" + (heard->failed.empty() ? "no answer" : heard->failed) + ")"};
}

}  // namespace

state::Result<std::filesystem::path> gameFolder(const std::string& game) {
  state::Result<GameRef> found = findGame(game);
  if (!found) return found.failure();
  std::error_code ec;
  if (found->folder.empty() && !found->server.empty()) {
    // Not on this device yet: downloaded into the offline cache, then read from there.
    if (state::Status got = download(*found); !got) return got.failure();
    // The name is looked up again because the first result was made before the download and still
    // has an empty folder.
    found = findGame(game);
    if (found->folder.empty())
      return state::Failure{game, "downloaded, but the offline cache does not keep it"};
  }
  // Catches a collection identifier without a folder, which findGame lets through.
  if (!std::filesystem::is_directory(found->folder, ec))
    return state::Failure{game, "no game of that identifier in the collection and no such folder"};
  return found->folder;
}

// Checks the game, the scene and the output files before endPlay, so a refusal returns while the
// game being played is still in place. A success means only that the loading scene has been asked
// for; a load that fails later is reported through playState.
state::Status startPlay(const PlayOptions& o) {
  const state::Result<GameRef> found = findGame(o.game);
  if (!found) return found.failure();
  const GameRef& game = *found;
  const bool download = !game.server.empty();
  auto& e = eng::Engine::get();
  if (!e.scenes.hasScene(scene::game))
    return state::Failure{"",
                          std::string("the game scene \"") + scene::game + "\" is not registered"};
  std::string documents;
  if (!o.save.empty()) {
    // The header carries the hash of the documents, so they must be on the device before the file
    // is begun. Resuming compares against this hash.
    const auto hash = game.folder.empty() ? std::nullopt : content::documentHash(*game.source());
    if (!hash)
      return state::Failure{"", "a game file is kept for a game on this device: " + game.name() +
                                    " is not here yet (velmora play " + game.name() +
                                    " downloads it)"};
    documents = content::hexOf(*hash);
  }
  std::unique_ptr<RecordWriter> record;
  if (!o.record.empty()) {
    record = std::make_unique<RecordWriter>(o.record);
    if (!record->ok()) return state::Failure{"", "cannot write the record file " + o.record};
  }

  PlayOptions seeded = o;
  if (!o.save.empty() && !o.haveSeed) {
    // A game file needs the seed the game starts from.
    seeded.haveSeed = true;
    // The drawn seed goes into the header and, through seat, into the generator, so both hold the
    // same number.
    seeded.seed = eng::random().next();
  }
  std::unique_ptr<GameFileWriter> save;
  if (!o.save.empty()) {
    save = std::make_unique<GameFileWriter>(o.save, headerFor(seeded, documents));
    seeded.documents = documents;
    if (!save->ok()) return state::Failure{"", "cannot write the game file " + o.save};
  }

  // From here on the process plays this game.
  endPlay();
  current.sceneClaimed = true;
  current.state = PlayState{};
  // The writers move in after endPlay, which would otherwise have closed them together with the
  // old game's.
  current.record = std::move(record);
  current.onTurn = o.onTurn;
  Balance::init();
  Balance::setLanguage(o.lang);
  if (o.quiet) eng::Log::toStderr(false);
  current.save = std::move(save);
  seat(seeded);
  script(o);
  Balance::gameID = game.id;
  Balance::onServer = download;
  installHooks();

  // A game played without the menus has nowhere to go back to: leaving the game (its "Go to
  // Menu" buttons) ends the run instead of waiting for a scene that does not exist.
  for (const char* back : {scene::select, scene::menu, scene::selectServer})
    if (!e.scenes.hasScene(back))
      e.scenes.registerScene(back, [](eng::Scene&) { eng::platform().quit(); });
  if (download) {
    // SERVER/ID is downloaded from the configured host, or from the packaged server tree in
    // local mode, through the server scene's loader (and its offline cache).
    Balance::myPatch = config::current().serverBase();
    e.scenes.registerScene(kLoaderScene, [game](eng::Scene& scene) {
      auto& obj = scene.create("SelectServerLogic");
      obj.addComponent<LoadWWW>();
      auto& d = obj.addComponent<PlayDownloader>();
      d.server = game.server;
      d.id = game.id;
      // Set just before the game scene is asked for, so playState can tell a game still loading
      // from one being played.
      d.loaded = [] { current.state.loaded = true; };
      d.failed = [name = game.name()](const std::string& text) {
        fail("the game " + name + " cannot be downloaded (" + text + ")");
      };
    });
    eng::loadScene(kLoaderScene);
    return {};
  }
  e.scenes.registerScene(kLoaderScene, [game](eng::Scene& scene) {
    auto& obj = scene.create("SelectLogic");
    obj.addComponent<LoadGameXML>().loadPreview = false;  // nothing here shows it
    auto& loader = obj.addComponent<PlayLoader>();
    loader.id = game.id;
    loader.source = game.source();
    loader.loaded = [] { current.state.loaded = true; };
    loader.failed = [id = game.id](const std::string& text) {
      fail("the game " + id + " cannot be read (" + text + "); see the log above");
    };
  });
  eng::loadScene(kLoaderScene);
  return {};
}

const PlayState& playState() {
  return current.state;
}

// Starts a game from prepared options without the loading scene, so the game's documents must
// already be loaded. State, script and hooks are replaced before the scene is asked for, because
// its first turn already depends on them.
void replay(const PlayOptions& o) {
  current.state = PlayState{};
  current.state.loaded = true;
  current.onTurn = o.onTurn;
  // The old writer is closed before the new one opens; a plain assignment would open the new file
  // while the old one was still held, and both may have the same path.
  current.save.reset();
  if (!o.save.empty())
    current.save = std::make_unique<GameFileWriter>(o.save, headerFor(o, o.documents));
  Balance::SetReset();
  seat(o);
  script(o);
  installHooks();
  current.sceneClaimed = true;
  eng::loadScene(scene::game);
}

// Listens to a game that the window has already set up: it neither seats players nor loads a
// scene. After endPlay there are no turns to resume, so observe compares nothing and just saves.
// Unlike replay it opens the file without a check, so o.save must name one.
void observeWindowGame(const PlayOptions& o) {
  endPlay();
  current.state = PlayState{};
  current.state.loaded = true;
  current.onTurn = o.onTurn;
  current.save = std::make_unique<GameFileWriter>(o.save, headerFor(o, o.documents));
  installHooks();
}

// The claim is good for one scene: reading it clears it, so a later game scene started from the
// menu is not taken for the session's own.
bool claimGameScene() {
  const bool claimed = current.sceneClaimed;
  current.sceneClaimed = false;
  return claimed;
}

void closeGameFile() {
  // Destroying the writer closes its stream; observe tests for a missing writer, so play can go on
  // without saving.
  current.save.reset();
}

bool runHeadless(float limitSeconds) {
  eng::Headless h;
  const bool over = h.runUntil(
      [] {
        // With stopAfter at 0 the turn count is ignored and only a winner or a failure ends the
        // run.
        return current.state.failed || current.state.winner != 0 ||
               (current.stopAfter > 0 && current.state.turns >= current.stopAfter);
      },
      limitSeconds);
  if (!over) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", static_cast<double>(limitSeconds));
    fail(std::string("the game did not end within ") + limit + " simulated seconds");
  }
  // Reaching stopAfter without a winner returns false although nothing failed; playState tells the
  // two apart.
  return !current.state.failed && current.state.winner != 0;
}

bool catchUp(float limitSeconds) {
  eng::Headless h;
  const int turns = static_cast<int>(current.resume.size());
  const bool over = h.runUntil(
      [turns] {
        // A win also ends the wait, since no further turn would come. With nothing to resume the
        // condition holds from the start, as 0 >= 0.
        return current.state.failed || current.state.winner != 0 || current.state.turns >= turns;
      },
      limitSeconds);
  if (!over) fail("the game file's turns did not reproduce within the time a game may take");
  return !current.state.failed;
}

// Turns a game file into options for replay or startPlay, and refuses when the game's documents no
// longer hash to the header's value, since other documents could ask other questions. On a refusal
// o is left untouched.
state::Status resumeOptions(const GameFile& file, PlayOptions& o) {
  const GameHeader& h = file.header;
  const state::Result<GameRef> game = findGame(h.game);
  if (!game) return game.failure();
  const auto hash = game->folder.empty() ? std::nullopt : content::documentHash(*game->source());
  if (!hash || content::hexOf(*hash) != h.documents)
    return state::Failure{"", "the game " + h.game +
                                  " has changed since the game file was written: its documents "
                                  "are not the ones it was played with"};
  o.game = h.game;
  o.seats = h.seats;
  o.lang = h.lang;
  o.rules.modern = h.modern;
  o.rules.strict = h.strict;
  o.rules.autoMove = h.autoMove;
  o.haveSeed = true;
  o.seed = h.seed;
  o.dice = h.throws;
  o.windowClock = !h.simulatedClock;
  o.resume = file.turns;
  // On the simulated clock the seed must give each die again, so it is compared; for a window game
  // the file's die is taken as it stands.
  o.resumeDice = h.simulatedClock;
  o.documents = h.documents;
  o.network = h.network;
  return {};
}

// Removes what the game hung on the turn controller and the die, and closes its files.
// current.state is left alone, so the result can still be read afterwards; whoever starts the next
// game sets it anew.
void endPlay() {
  board::TurnScript::clear();
  GameLogic::turnObserver = nullptr;
  GameLogic::boardRefusedHandler = nullptr;
  MyKubic::scriptedValues.clear();
  current.record.reset();
  current.save.reset();
  current.resume.clear();
  current.stopAfter = 0;
  current.onTurn = nullptr;
}

void resetForTests() {
  endWatch();
  endPlay();
  // endPlay keeps the last result, so it has to be cleared separately here.
  current.state = PlayState{};
  state::BuildCache::clear();
  Balance::resetForTests();
  NetLink::current = nullptr;
  CrpData::resetForTests();
  config::resetForTests();
  eng::net::Client::get().configure(eng::net::Settings{});
  content::GameCache::setRoot({});
  eng::decodePool().setFramesWait(true);
  eng::Texture::setDeferDecoding(false);
  state::resetProcessOwners();
}

}  // namespace session
