/*
 * Leads the server scene through its downloads. Each download starts with beginLoad(), which
 * stores how to repeat it and clears the last failure; the loader on the same object then calls
 * back to open the next panel or to report a failure. Balance::falseLoadWWW is the shared sign of
 * failure: update() turns it into usable exit and retry buttons, and retryLoad() clears it before
 * trying again.
 */
#include "catalog/select_server_logic.h"

#include "catalog/info_games_www.h"
#include "catalog/load_failure_reason.h"
#include "catalog/load_select_www.h"
#include "catalog/load_server_www.h"
#include "catalog/select_www_games.h"
#include "content/load_www.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "state/text.h"

namespace {
// How long the loading panel says that the stored copy is played before the menu follows.
constexpr float kStoredCopySeconds = 2.5f;

}  // namespace

void SelectServerLogic::fillSlots() {
  arrCanvas = {canvasLoad,     canvasServerMenu, nullptr,     selectGames,
               canvasLoadInfo, infoGames,        canvasAbout, canvasDirect};
}

void SelectServerLogic::start() {
  fillSlots();
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0);
  // The loading screen stands for half a second before startPause() chooses what to load.
  invoke("startPause", 0.5f, [this] { startPause(); });
}

void SelectServerLogic::update() {
  if (exitLoadInfo) exitLoadInfo->interactable = Balance::falseLoadWWW;
  // Checked anew in each update: a failure alone is not enough, there must also be a stored action
  // to repeat.
  if (retryLoadInfo) retryLoadInfo->interactable = Balance::falseLoadWWW && bool(retry_);
}

void SelectServerLogic::beginLoad(std::function<void()> retry) {
  retry_ = std::move(retry);
  failureReason_.clear();
  failureStatus_ = 0;
}

// Has to be called after beginLoad(), which clears the reason, and before showFailure(), which
// reads it.
void SelectServerLogic::setFailureReason(const std::string& reasonKey, long status) {
  failureReason_ = reasonKey;
  failureStatus_ = status;
}

void SelectServerLogic::showFailure(const std::string& messageKey) {
  setInfo(catalog::failureLine(messageKey, failureReason_, failureStatus_));
}

void SelectServerLogic::retryLoad() {
  if (!Balance::falseLoadWWW || !retry_) return;
  Balance::falseLoadWWW = false;
  // Called through a copy because the action itself calls beginLoad(), which replaces retry_ while
  // the action is still running. For a game download the copy also owns the captured `id` that
  // onStartLoadGameWWW() goes on using by reference.
  std::function<void()> again = retry_;
  again();
}

void SelectServerLogic::setCanvas(int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7,
                                  int, int) {
  // Both arrays have eight places, so one index serves them; a flag for the empty slot shows
  // nothing.
  const int flags[8] = {s0, s1, s2, s3, s4, s5, s6, s7};
  for (eng::GameObject* c : arrCanvas)
    if (c) c->setActive(false);
  for (size_t i = 0; i < arrCanvas.size(); ++i)
    if (flags[i] == 1 && arrCanvas[i]) arrCanvas[i]->setActive(true);
}

void SelectServerLogic::setInfo(const std::string& line) {
  if (textInfoload) textInfoload->setText(line);
}

void SelectServerLogic::startPause() {
  setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
  setInfo(state::text("078_messageServer_1"));
  // Stored before the choice below, so a retry of the server list makes the whole choice again.
  // When the choice falls on onListGames(), that method puts its own action in its place.
  beginLoad([this] { startPause(); });
  // Three ways on: no server list held, download it; games held from a listed server, load that
  // server's games again by serverNum; otherwise lay out the held list. Games held under the id
  // "usergames" take the last way.
  if (!Balance::onServerList) {
    if (auto* l = gameObject().getComponent<LoadServerWWW>()) l->startLoadWWW();
  } else if (!Balance::blokSelectWWW.empty() && Balance::serverId != "usergames") {
    onListGames(Balance::serverNum);
  } else if (auto* l = gameObject().getComponent<LoadServerWWW>()) {
    l->setStartServerList();
  }
}

void SelectServerLogic::onListGames(int numServer) {
  setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
  setInfo(state::text("079_messageServer_2") + " ...");
  // Captures the number, so a retry asks for the same server and does not go back to the server
  // row.
  beginLoad([this, numServer] { onListGames(numServer); });
  if (auto* l = gameObject().getComponent<LoadSelectWWW>()) l->startLoadWWW(numServer);
}

// Sets both notices from their flags on each call, so a notice from an earlier load goes away once
// its flag is false.
void SelectServerLogic::showKeptNotices() {
  if (keptServersNotice) keptServersNotice->setActive(Balance::onKeptServers);
  if (keptGamesNotice) keptGamesNotice->setActive(Balance::onKeptGames);
}

void SelectServerLogic::onSelectWWWGamesEndLoad() {
  setCanvas(0, 0, 0, 1, 0, 0, 0, 0);
  showKeptNotices();
  if (selectGames)
    if (auto* g = selectGames->getComponent<SelectWWWGames>()) g->setStartGamesList();
}

void SelectServerLogic::onSelectWWWGamesEndLoadFail() {
  setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
  showFailure("080_messageServer_3");
}

void SelectServerLogic::onInfoGamesWWW(int i, int j) {
  setCanvas(0, 0, 0, 0, 0, 1, 0, 0);
  if (infoGames)
    if (auto* info = infoGames->getComponent<InfoGamesWWW>()) info->setInfoGamesWWW(i, j);
}

void SelectServerLogic::returnInfogames() {
  if (!onServer)
    setCanvas(0, 0, 0, 1, 0, 0, 0, 0);
  else
    setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
}

void SelectServerLogic::onStartLoadGameWWW(const std::string& id) {
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0);
  // The capture copies `id`, since the caller's string need not live until a retry.
  beginLoad([this, id] { onStartLoadGameWWW(id); });
  if (auto* l = gameObject().getComponent<LoadWWW>()) {
    // The loader's progress shows on the loading-information panel, from a fresh line rather
    // than the catalogue's last one.
    setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
    setInfo(state::text("081_messageServer_4") + "...");
    l->startLoadWWW(id);
  }
  Balance::gameID = id;
}

void SelectServerLogic::endLoadGame() {
  // The loader has written on the loading panel that the server could not be reached and the
  // cached copy is played: long enough to read it.
  const auto* loader = gameObject().getComponent<LoadWWW>();
  // 2.5 seconds when the stored copy is played, otherwise about one frame; without a loader the
  // short wait applies.
  const float wait =
      loader && loader->playedFromCache() ? kStoredCopySeconds : eng::time().deltaTime;
  invoke("loadScene", wait, [this] { loadScene(); });
}

void SelectServerLogic::failLoadGame(const std::string& textKey) {
  // The loader has set the failure flag and its message; the exit button leads out.
  setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
  // Written through setInfo() and not showFailure(), so the line holds the loader's message
  // without the stored reason.
  setInfo(state::text(textKey));
}

void SelectServerLogic::loadScene() {
  eng::loadScene(scene::menu);
}

void SelectServerLogic::onServerMenu() {
  setCanvas(0, 1, 0, 0, 0, 0, 0, 0);
  // Lays out the row from the list already held; no download begins here, so the stored retry
  // action stays as it was.
  if (auto* l = gameObject().getComponent<LoadServerWWW>()) l->setStartServerList();
}

void SelectServerLogic::onSelectGames() {
  setCanvas(0, 0, 0, 1, 0, 0, 0, 0);
}

void SelectServerLogic::setCanvasAbout() {
  setCanvas(0, 0, 0, 0, 0, 0, 1, 0);
}

void SelectServerLogic::setCanvasDirect() {
  setCanvas(0, 0, 0, 0, 0, 0, 0, 1);
}

void SelectServerLogic::toGeneralMenu() {
  setCanvas(1, 0, 0, 0, 0, 0, 0, 0);
  invoke("quitMenu", eng::time().deltaTime, [this] { quitMenu(); });
}

void SelectServerLogic::quitMenu() {
  eng::loadScene(scene::select);
}

void SelectServerLogic::setExitLoadInfo() {
  toGeneralMenu();
}

// The empty action makes retry_ false, so update() keeps the retry button off and retryLoad()
// returns at once, even after a failure.
void SelectServerLogic::onLoadInfo() {
  // A user game's password is not kept, so its download is not started again from here.
  beginLoad({});
  setCanvas(0, 0, 0, 0, 1, 0, 0, 0);
}

// The server list is ready: opens its panel and brings the notices up to date, since the list may
// be the kept one.
void SelectServerLogic::onSelectServerEndLoad() {
  setCanvas(0, 1, 0, 0, 0, 0, 0, 0);
  showKeptNotices();
}
