/*
 * Loads the list of servers, fills in their pictures and builds the row of entries the player
 * chooses from. Unless Balance::onLocal is set, a check address must answer "ok" before the list
 * is downloaded. Work in progress is counted in loadElement and a failure is marked in
 * Balance::falseLoadWWW; checkLoad polls both once a frame, then shows the failure or stores the
 * list and builds the row. If the network gives no answer, a kept list with its stored games takes
 * the place of the download. Entries refer to servers by position in Balance::blokServerWWW.
 */
#include "catalog/load_server_www.h"

#include <charconv>

#include "catalog/date_order.h"
#include "catalog/kept_catalogues.h"
#include "catalog/load_failure_reason.h"
#include "catalog/preview_download.h"
#include "catalog/seen_dates.h"
#include "catalog/select_server_logic.h"
#include "catalog/select_server_prefab.h"
#include "content/url_segment.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/text.h"

namespace {

// "servernumgames" as a number; anything but a decimal integer counts as no games.
std::int32_t gameCount(const std::string& s) {
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars must consume the whole text: "12" gives 12, while "12a", "+5", "-3", an empty text
  // and a number too large for 32 bits give 0.
  if (ec != std::errc() || end != s.data() + s.size() || v < 0) return 0;
  return v;
}

SelectServerLogic* logic() {
  eng::GameObject* o = eng::find("SelectServerLogic");
  return o ? o->getComponent<SelectServerLogic>() : nullptr;
}

// Logs what failed with its address, and hands the player's reason to the scene.
void failed(const eng::net::Request& r) {
  eng::log(r.error());
  if (SelectServerLogic* l = logic()) l->setFailureReason(catalog::failureReason(r), r.status());
}

void failedReading(const std::string& what) {
  eng::log(what);
  if (SelectServerLogic* l = logic()) l->setFailureReason(catalog::kDamagedFile);
}

}  // namespace

bool LoadServerWWW::readServers(const std::string& doc, std::vector<ServerItem>& servers) {
  if (doc.size() > content::kMaxDocumentBytes) return false;
  pugi::xml_document xml;
  if (!xml.load_buffer(doc.data(), doc.size())) return false;
  const pugi::xml_node root = xml.document_element();
  if (!root || content::nestingDepth(xml, content::kMaxNesting) > content::kMaxNesting)
    return false;
  // Cleared only after the checks, so a refused document leaves the caller's list as it was.
  servers.clear();
  for (pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    ServerItem s;
    for (pugi::xml_node field : node.children()) {
      const std::string_view name = field.name();
      if (name == "serverid")
        s.serverid = content::innerText(field);
      else if (name == "servername")
        s.servername = content::innerText(field);
      else if (name == "servernumgames")
        s.servernumgames = content::innerText(field);
      else if (name == "serverupdate")
        s.serverupdate = content::innerText(field);
    }
    servers.push_back(std::move(s));
  }
  return true;
}

void LoadServerWWW::setInfo(const std::string& key) {
  if (eng::GameObject* info = eng::find("loadingserverInfo"))
    if (auto* t = info->getComponent<eng::ui::Text>()) t->setText(state::text(key));
}

void LoadServerWWW::startLoadWWW() {
  loadElement = 0;
  Balance::falseLoadWWW = false;
  // The local case sets the address and skips the check; the other sets it only after the check
  // has succeeded or the kept list is used.
  if (Balance::onLocal) {
    myPatch = config::current().serverBase();
    Balance::myPatch = myPatch;
    startRoutine(loadXMLWWW());
  } else {
    startRoutine(checkServerWWW());
  }
}

eng::Routine LoadServerWWW::checkServerWWW() {
  xmlDoc.reset();
  auto check = eng::net::getText(config::current().checkUrl());
  co_await *check;
  if (check->ok()) {
    // The comparison is exact, and an answer other than "ok" counts as a failure even with a good
    // status; the log takes its first 40 characters.
    if (check->text() != "ok")
      eng::log(check->url() + ": status " + std::to_string(check->status()) + ", answered \"" +
               check->text().substr(0, 40) + "\", not \"ok\": the service is not available");
    else
      eng::log(check->text());
    if (check->text() == "ok") {
      myPatch = config::current().serverBase();
      Balance::myPatch = myPatch;
      startRoutine(loadXMLWWW());
      co_return;
    }
  } else {
    failed(*check);
    // checkLoad has not been started on this path, so useKept is told to start it. The failure
    // below is shown directly for the same reason.
    if (check->unreachable() && useKept(true)) co_return;
  }
  Balance::falseLoadWWW = true;
  if (SelectServerLogic* l = logic())
    l->showFailure("082_messageServer_5");
  else
    setInfo("082_messageServer_5");
}

eng::Routine LoadServerWWW::loadXMLWWW() {
  xmlDoc.reset();
  const std::string url = myPatch + "wserverlist_" + Balance::prefix + ".xml";
  // Counted before checkLoad starts, which would otherwise find 0 and finish before the list has
  // arrived.
  ++loadElement;
  startRoutine(checkLoad());
  eng::log("старт загрузки списка серверов " + url);
  auto list = eng::net::getText(url);
  co_await *list;
  if (!list->ok()) {
    failed(*list);
    --loadElement;
    // The checkLoad started above is still waiting, so useKept must not start a second. It raises
    // the counter again before this routine gives up control, so the drop to 0 is not seen.
    if (list->unreachable() && useKept(false)) co_return;
    Balance::falseLoadWWW = true;
    co_return;
  }
  eng::log("servers loaded");
  // The counter may touch 0 here unseen: there is no co_await between this line and the previews
  // being counted.
  --loadElement;
  fromKept_ = false;
  listText_ = list->text();
  previewBytes_.clear();
  std::vector<ServerItem> servers;
  // A list that is not a server list ends the load as a failure rather than an empty row.
  if (!readServers(list->text(), servers)) {
    failedReading("server list not read: " + url);
    Balance::falseLoadWWW = true;
    co_return;
  }
  Balance::blokServerWWW = std::move(servers);
  readXml();
}

void LoadServerWWW::readXml() {
  loadServerPreview();
}

void LoadServerWWW::loadServerPreview() {
  // A server whose identifier cannot be asked for is left out; the rest of the row stays.
  std::erase_if(Balance::blokServerWWW, [](const ServerItem& s) {
    if (urlSegment(s.serverid)) return false;
    eng::log("server refused: \"" + s.serverid + "\"; left out of the list");
    return true;
  });
  previewBudget_ = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
  // The positions are fixed from here on, since the refused servers are already gone; the
  // downloads keep i to find their entry.
  for (size_t i = 0; i < Balance::blokServerWWW.size(); ++i) {
    startRoutine(loadPreview(Balance::blokServerWWW[i].serverid, i));
    ++loadElement;
  }
}

// Not a coroutine itself: it builds the address and hands back the routine of downloadPreview,
// whose second callback stores the picture and counts the download as done, picture or not.
eng::Routine LoadServerWWW::loadPreview(std::string name, size_t i) {
  // Names that make no address were left out of the list before; a preview that cannot be had
  // leaves its server without one.
  const std::string url = myPatch + urlSegment(name).value_or("") + "/server_preview.jpg";
  eng::log("старт загрузки " + url);
  return catalog::downloadPreview(
      url, "server_preview.jpg", "the server", previewBudget_,
      [this, name](const std::vector<std::uint8_t>& bytes) { previewBytes_[name] = bytes; },
      [this, i](eng::TexturePtr picture) {
        if (picture && i < Balance::blokServerWWW.size())
          Balance::blokServerWWW[i].serverimage = std::move(picture);
        --loadElement;
      });
}

eng::Routine LoadServerWWW::checkLoad() {
  while (loadElement > 0 && !Balance::falseLoadWWW) co_await eng::nextFrame();
  if (Balance::falseLoadWWW) {
    eng::log("ошибка загрузки");
    Balance::onServerList = false;
    if (SelectServerLogic* l = logic())
      l->showFailure("080_messageServer_3");
    else
      setInfo("080_messageServer_3");
    co_return;
  }
  eng::log("загрузка списка серверов окончена");
  // A kept list stands in for this visit only: the next one asks the server again.
  Balance::onServerList = !fromKept_;
  Balance::onKeptServers = fromKept_;
  if (!fromKept_) catalog::kept::keepServers(Balance::prefix, listText_, previewBytes_);
  setStartServerList();
}

// Gives false, with nothing changed, when no kept list is readable or none of its servers has
// stored games; the caller then reports the failure. `startCheck` is for a caller that has no
// checkLoad running.
bool LoadServerWWW::useKept(bool startCheck) {
  const auto text = catalog::kept::serverList(Balance::prefix);
  std::vector<ServerItem> servers;
  if (!text || !readServers(*text, servers)) return false;
  std::vector<ServerItem> shown;
  for (ServerItem& s : servers) {
    const size_t games = catalog::kept::keptGames(Balance::prefix, s.serverid).size();
    if (games == 0) continue;
    // The number shown is that of the stored games: a server announcing 30 with 4 kept shows 4,
    // and one with none is left out.
    s.servernumgames = std::to_string(games);
    shown.push_back(std::move(s));
  }
  if (shown.empty()) return false;
  eng::log("the server cannot be reached: the kept list is shown with " +
           std::to_string(shown.size()) + " servers of stored games");
  fromKept_ = true;
  previewBudget_ = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
  // After a failed check the address has not been set yet by this load.
  myPatch = config::current().serverBase();
  Balance::myPatch = myPatch;
  Balance::blokServerWWW = std::move(shown);
  for (size_t i = 0; i < Balance::blokServerWWW.size(); ++i) {
    ++loadElement;
    startRoutine(loadKeptPreview(i));
  }
  if (startCheck) startRoutine(checkLoad());
  return true;
}

eng::Routine LoadServerWWW::loadKeptPreview(size_t i) {
  // A kept preview that is missing or no picture leaves the entry without one.
  if (auto bytes =
          catalog::kept::serverPreview(Balance::prefix, Balance::blokServerWWW[i].serverid)) {
    auto decoded = catalog::decodePreview(std::move(*bytes), "server_preview.jpg", previewBudget_);
    co_await *decoded;
    if (decoded->result && i < Balance::blokServerWWW.size())
      Balance::blokServerWWW[i].serverimage = decoded->result;
  }
  --loadElement;
}

void LoadServerWWW::clearBlocks() {
  for (eng::GameObject* e : listblock)
    if (e) eng::destroy(*e);
  listblock.clear();
}

// Gives null when the prefab, the row or the server is absent; the null stays in listblock, so its
// users test for it.
eng::GameObject* LoadServerWWW::makeEntry(size_t a) {
  if (!prefabServer || !lineServer || a >= Balance::blokServerWWW.size()) return nullptr;
  const ServerItem& s = Balance::blokServerWWW[a];
  eng::GameObject& entry = eng::instantiate(prefabServer, lineServer);
  entry.setName("server_" + std::to_string(a));
  if (auto* p = entry.getComponent<selectServerPrefab>()) {
    if (p->serverName) p->serverName->setText(s.servername);
    if (p->previewServer) {
      p->previewServer->texture = s.serverimage;
      p->previewServer->setEnabled(s.serverimage != nullptr);
    }
    if (p->countGame) p->countGame->setText(state::text("083_numbergames") + s.servernumgames);
    p->servernumgames = gameCount(s.servernumgames);
    p->numserver = std::int32_t(a);
    p->serverdateSort = catalog::parseDate(s.serverupdate);
    if (p->updatedMark)
      p->updatedMark->gameObject().setActive(
          catalog::SeenDates::get().isNewer("server/" + s.serverid, p->serverdateSort));
  }
  return &entry;
}

void LoadServerWWW::setStartServerList() {
  clearBlocks();
  for (size_t a = 0; a < Balance::blokServerWWW.size(); ++a) listblock.push_back(makeEntry(a));
  // With the date order chosen, the row just made is thrown away and built again. Both passes come
  // before see() below, because makeEntry asks isNewer against the dates seen so far.
  if (Balance::setUpdateServer) setUpdateSelectDate();
  // The dates are seen once the row is shown: the next visit marks only what changed after.
  for (const ServerItem& s : Balance::blokServerWWW)
    catalog::SeenDates::get().see("server/" + s.serverid, catalog::parseDate(s.serverupdate));
  catalog::SeenDates::get().save();
  if (eng::GameObject* o = eng::find("SelectServerLogic"))
    if (auto* logic = o->getComponent<SelectServerLogic>()) logic->onSelectServerEndLoad();
}

void LoadServerWWW::setUpdateSelectDate() {
  if (scrollrect) scrollrect->setHorizontalNormalizedPosition(0);
  // Dates and positions are copied out first, because clearBlocks destroys the entries they come
  // from.
  std::vector<std::int32_t> dates;
  std::vector<std::int32_t> servers;
  for (eng::GameObject* e : listblock) {
    auto* p = e ? e->getComponent<selectServerPrefab>() : nullptr;
    if (!p) continue;
    dates.push_back(p->serverdateSort);
    servers.push_back(p->numserver);
  }
  clearBlocks();
  // k is an index into the two vectors, not a server: if the entry for server 1 was null, they
  // hold servers 0, 2 and 3, and k = 1 stands for server 2.
  for (size_t k : catalog::newestFirst(dates)) listblock.push_back(makeEntry(size_t(servers[k])));
  Balance::setUpdateServer = true;
}

// Brings back the order of the list itself; nothing is sorted by name here. The flag has to be
// cleared first, or setStartServerList would turn to the date order.
void LoadServerWWW::setUpdateSelectName() {
  if (scrollrect) scrollrect->setHorizontalNormalizedPosition(0);
  Balance::setUpdateServer = false;
  setStartServerList();
}
