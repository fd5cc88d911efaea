/*
 * Runs one game download at a time and shows its progress on a label. Both public start methods
 * meet in begin(), which checks the names, builds a source and a reader over it, and starts the
 * reading routine. The reader's callbacks keep the file count and the part flags, and update()
 * turns the count into text while onStartload is set. A finished load passes through ended(),
 * which writes the game's identity to Balance before telling the listener; refused names and
 * failed loads go through endWithFailure().
 */
#include "content/load_www.h"

#include <algorithm>

#include "content/game_load_listener.h"
#include "content/url_segment.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/text.h"

namespace {

const char* kFailText = "082_messageServer_5";
const char* kStoredCopyText = "106_storedCopy";

}  // namespace

LoadWWW::LoadWWW() = default;
LoadWWW::~LoadWWW() = default;

void LoadWWW::start() {
  onStartload = false;
  if (Balance::onLocal) {
    myPatch = config::current().serverBase();
    Balance::myPatch = myPatch;
  }
}

void LoadWWW::update() {
  if (!onStartload) return;
  numElementMax = std::max(numElementMax, numElement);
  setInfo(progressText());
}

void LoadWWW::onDestroy() {
  userPas.clear();
}

// Pads but never shortens: with num 2, 7 gives "07" and 100 stays "100".
std::string LoadWWW::addSymbol(int res, int num) {
  std::string s = std::to_string(res);
  while (int(s.size()) < num) s.insert(s.begin(), '0');
  return s;
}

std::string LoadWWW::progressText() const {
  const int max = std::max(numElementMax, numElement);
  // Integer division rounds down: with 6 of 8 files awaited, 2 * 100 / 8 shows "25%", while 1 of
  // 150 done gives 0 and shows only the dots. The test for 0 also covers the time before any file
  // is counted.
  const int p = max == 0 ? 0 : (max - numElement) * 100 / max;
  if (p <= 0) return state::text("081_messageServer_4") + "...";
  return state::text("081_messageServer_4") + ": " + addSymbol(p, 2) + "%";
}

void LoadWWW::startLoadWWW(const std::string& name) {
  begin(Balance::serverId, name);
}

void LoadWWW::startLoadWWWUser(const std::string& id, const std::string& pw) {
  // Set before begin(), which may refuse the name at once and must have the last word on the
  // label.
  setInfo(state::text("081_messageServer_4") + "...");
  userPas = pw;
  begin("usergames", id);
}

void LoadWWW::begin(const std::string& server, const std::string& id) {
  // A load still running on this component gives way to this one.
  stopAllRoutines();
  // The stopped routine came from this reader, so it is ended before the reader and its source go.
  reader_.reset();
  source_.reset();
  serverId_ = server;
  gamePath_ = id;
  onLoad_1 = onLoad_2 = onLoad_3 = onLoad_4 = onLoad_5 = false;
  failure_.reset();
  myPatch = Balance::myPatch;
  falseLoadWWW = false;
  // Names from the server become address segments only when they are plain names.
  if (!safeUrlSegment(server) || !safeUrlSegment(id) || !safeUrlSegment(Balance::prefix)) {
    const std::string bad = safeUrlSegment(server) ? id : server;
    failure_ = LoadFailure{"game identifier", "", "refused name \"" + bad + "\""};
    eng::log("load fail: " + failure_->message());
    // The listener hears of a refused name before the start method has returned.
    endWithFailure();
    return;
  }
  source_ = std::make_shared<content::HttpSource>(*this, myPatch, server, id, Balance::prefix,
                                                  config::current().cacheBytes);
  eng::log(source_->where("game_xml_" + Balance::prefix + ".xml"));
  reader_ = std::make_unique<content::GameReader>(source_, id, content::ReadOptions::downloaded());
  reader_->documentRead = [this](int counted) {
    onStartload = true;
    numElement += counted;
    onLoad_1 = true;
  };
  reader_->fileDone = [this] { numElement -= 1; };
  reader_->partDone = [this](content::GamePart p) {
    // Indexed by the number of the GamePart, so the order here must follow that enum; part 0 has
    // no flag.
    bool* const done[] = {nullptr, &onLoad_2, &onLoad_3, &onLoad_4, &onLoad_5};
    if (done[int(p)]) *done[int(p)] = true;
  };
  // The player left in the frame the last file arrived (the scene goes at the end of it): the
  // download was left unfinished, so nothing of it is kept.
  reader_->mayStore = [this] {
    if (eng::Engine::get().scenes.pendingName().empty()) return true;
    eng::log("the scene was left before the download of " + gamePath_ + " ended: nothing is kept");
    onStartload = false;
    userPas.clear();
    return false;
  };
  startRoutine(reader_->read([this](const LoadFailure* f) { ended(f); }));
}

// A null `f` means success. The failure is copied, so lastFailure() can still answer after the
// reader has gone.
void LoadWWW::ended(const LoadFailure* f) {
  if (f) {
    failure_ = *f;
    endWithFailure();
    return;
  }
  Balance::falseLoadWWW = false;
  Balance::gameID = gamePath_;
  Balance::serverId = serverId_;
  // Written on success only: after a failed load it still describes the last game stored.
  playedFromCache_ = source_->playedFromCache();
  const int unchanged = source_->unchangedFiles();
  if (playedFromCache_)
    eng::log("the stored copy of " + Balance::serverId + "/" + Balance::GamePath + " is played");
  else if (unchanged > 0)
    eng::log(std::to_string(unchanged) + " unchanged files taken from the cache");
  // The last file's 100 % is shown before the scene changes; a copy played because the server
  // could not be reached says so instead.
  setInfo(playedFromCache_ ? state::text(kStoredCopyText) : progressText());
  eng::log("end picture sound and xml load");
  // Switched off before the listener is called; otherwise the next update() would write progress
  // over the text just set.
  onStartload = false;
  userPas.clear();
  if (GameLoadListener* l = listener())
    l->endLoadGame();
  else
    eng::log("game downloaded, but nothing on \"" + gameObject().name() + "\" listens");
}

// The listener gets the text's key, while the label gets the text looked up under it.
void LoadWWW::endWithFailure() {
  falseLoadWWW = true;
  Balance::falseLoadWWW = true;
  onStartload = false;
  userPas.clear();
  setInfo(state::text(kFailText));
  if (GameLoadListener* l = listener()) l->failLoadGame(kFailText);
}

void LoadWWW::setInfo(const std::string& t) {
  if (eng::GameObject* info = eng::find("loadingserverInfo"))
    if (auto* label = info->getComponent<eng::ui::Text>()) label->setText(t);
}

GameLoadListener* LoadWWW::listener() const {
  return gameObject().getComponent<GameLoadListener>();
}
