/*
 * Loads the game catalogue of one chosen server into Balance::blokSelectWWW and tells
 * SelectServerLogic how it ended. startLoadWWW starts the catalogue download; its text becomes
 * rows of bare identifiers, and two routines per game then fill in the header and the preview.
 * These routines share loadElement, which counts unfinished work, and Balance::falseLoadWWW, which
 * marks a failure; checkLoad polls both once a frame and reports the end. When the server cannot
 * be reached, the rows are built from the offline cache instead and go through the same checkLoad.
 */
#include "catalog/load_select_www.h"

#include "catalog/kept_catalogues.h"
#include "catalog/load_failure_reason.h"
#include "catalog/load_select_xml.h"
#include "catalog/preview_download.h"
#include "catalog/select_server_logic.h"
#include "content/load_www.h"
#include "content/url_segment.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/text.h"

namespace {

SelectServerLogic* logic() {
  eng::GameObject* o = eng::find("SelectServerLogic");
  return o ? o->getComponent<SelectServerLogic>() : nullptr;
}

// Logs what failed with its address, and hands the player's reason to the scene.
void reason(const eng::net::Request& r) {
  if (SelectServerLogic* l = logic()) l->setFailureReason(catalog::failureReason(r), r.status());
}

void damaged() {
  if (SelectServerLogic* l = logic()) l->setFailureReason(catalog::kDamagedFile);
}

void setInfo(const std::string& line) {
  if (eng::GameObject* info = eng::find("loadingserverInfo"))
    if (auto* t = info->getComponent<eng::ui::Text>()) t->setText(line);
}

}  // namespace

void LoadSelectWWW::start() {
  onStartload = false;
  if (Balance::onLocal) {
    myPatch = config::current().serverBase();
    Balance::myPatch = myPatch;
  }
}

std::string LoadSelectWWW::addSymbol(int res, int num) {
  return LoadWWW::addSymbol(res, num);
}

std::string LoadSelectWWW::progressText() const {
  // Share of the work done, in whole percent rounded down: with 40 the most seen and 30 left, (40
  // - 30) * 100 / 40 gives 25. A maximum of 0 is caught first to avoid dividing by zero.
  const int p = numElementMax == 0 ? 0 : (numElementMax - loadElement) * 100 / numElementMax;
  if (p <= 0) return state::text("079_messageServer_2") + " ...";
  return state::text("079_messageServer_2") + " " + addSymbol(p, 2) + "%";
}

void LoadSelectWWW::update() {
  if (!onStartload) return;
  if (loadElement > numElementMax) numElementMax = loadElement;
  setInfo(progressText());
}

void LoadSelectWWW::startLoadWWW(int numServer) {
  myPatch = Balance::myPatch;
  if (numServer < 0 || size_t(numServer) >= Balance::blokServerWWW.size()) return;
  const ServerItem& server = Balance::blokServerWWW[size_t(numServer)];
  // The held catalogue is shown again only when it belongs to this server and has rows; checkLoad
  // clears serverId after a failure, so a half-filled catalogue does not pass this test.
  if (server.serverid == Balance::serverId && !Balance::blokSelectWWW.empty()) {
    eng::log("загрузка повторная");
    if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoad();
    return;
  }
  loadElement = 0;
  // A second catalogue of the visit counts its own files from 0 %.
  numElementMax = 0;
  // LoadServerWWW uses the same flag, so a failure left by it would otherwise end this load at the
  // first poll.
  Balance::falseLoadWWW = false;
  Balance::blokSelectWWW.clear();
  startRoutine(loadXMLWWW(numServer));
}

// Only raises the flag; the scene is told by checkLoad, and nothing here stops the routines still
// running.
void LoadSelectWWW::fail(const std::string& why) {
  eng::log(why);
  Balance::falseLoadWWW = true;
}

eng::Routine LoadSelectWWW::loadXMLWWW(int numServer) {
  xmlDoc.reset();
  // A copy: a reference into blokServerWWW could dangle if the list is replaced while the download
  // is awaited.
  const ServerItem server = Balance::blokServerWWW[size_t(numServer)];
  // Set before the download because gameUrl and loadKeptPreview read the server from here.
  Balance::serverId = server.serverid;
  Balance::serverName = server.servername;
  Balance::serverNum = numServer;
  const auto segment = urlSegment(server.serverid);
  if (!segment) {
    fail("server refused: \"" + server.serverid + "\"");
    co_return;
  }
  const std::string url = myPatch + *segment + "/myList_xml_" + Balance::prefix + ".xml";
  eng::log("старт загрузки " + url);
  auto doc = eng::net::getText(url);
  co_await *doc;
  if (!doc->ok()) {
    // The catalogue itself failed: the scene says so and offers the exit, as for its games.
    reason(*doc);
    // Only a server that gives no answer falls back to the cache; one that answers with an error
    // goes on to the failure below. useKept starts its own checkLoad, so nothing else is started
    // here.
    if (doc->unreachable() && useKept(server.serverid)) co_return;
    fail(doc->error());
    // No checkLoad is running yet, so this one carries the raised flag to the scene.
    startRoutine(checkLoad());
    co_return;
  }
  eng::log("WWW XML loaded");
  fromKept_ = false;
  catalogueText_ = doc->text();
  headers_.clear();
  previews_.clear();
  // Lets update() show the percentage from here until checkLoad switches it off.
  onStartload = true;
  readXml(doc->text());
}

void LoadSelectWWW::readXml(const std::string& doc) {
  std::vector<BlockItem> blocks;
  auto failure = LoadSelectXML::readBlocks(doc, "myList_xml_" + Balance::prefix + ".xml", blocks,
                                           [](const std::string& id) -> std::optional<GameItem> {
                                             GameItem g;
                                             g.id = id;
                                             return g;
                                           });
  if (failure) {
    // A catalogue that is not a catalogue ends the load like a failed download.
    damaged();
    fail("catalogue not read: " + failure->message());
    startRoutine(checkLoad());
    return;
  }
  // A block without games has nothing to show; it is left out.
  for (BlockItem& b : blocks)
    if (!b.listGames.empty()) Balance::blokSelectWWW.push_back(std::move(b));
  loadIDXML();
}

// Both identifiers must pass urlSegment; an empty result means one was refused, which loadIDXML
// and loadXMLWWWid test for.
std::string LoadSelectWWW::gameUrl(const std::string& id, const std::string& file) const {
  const auto server = urlSegment(Balance::serverId);
  const auto game = urlSegment(id);
  if (!server || !game) return {};
  return myPatch + *server + "/" + *game + "/" + file;
}

void LoadSelectWWW::loadIDXML() {
  // A game whose identifier cannot be asked for is left out; the rest of its row stays.
  for (BlockItem& b : Balance::blokSelectWWW)
    std::erase_if(b.listGames, [&](const GameItem& g) {
      if (!gameUrl(g.id, "game_preview.jpg").empty()) return false;
      eng::log("game refused: \"" + g.id + "\"; left out of the catalogue");
      return true;
    });
  // Erasing has to be finished before the loops below, since the routines keep i and j as
  // positions in these lists.
  std::erase_if(Balance::blokSelectWWW, [](const BlockItem& b) { return b.listGames.empty(); });
  previewBudget_ = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
  for (size_t i = 0; i < Balance::blokSelectWWW.size(); ++i)
    for (size_t j = 0; j < Balance::blokSelectWWW[i].listGames.size(); ++j) {
      const std::string id = Balance::blokSelectWWW[i].listGames[j].id;
      startRoutine(loadXMLWWWid(id, i, j));
      startRoutine(loadPreview(id, i, j));
      // Header and preview count separately: 3 games add 6. A catalogue without games leaves the
      // counter at 0, and checkLoad ends at once as a success.
      loadElement += 2;
    }
  startRoutine(checkLoad());
}

// The name is taken by value so that the coroutine owns it while it waits. A header that fails
// raises the flag, so one bad header fails the whole catalogue, unlike a missing preview.
eng::Routine LoadSelectWWW::loadXMLWWWid(std::string name, size_t i, size_t j) {
  const std::string url = gameUrl(name, "game_xml_" + Balance::prefix + ".xml");
  if (url.empty()) {
    fail("game refused: \"" + name + "\"");
    co_return;
  }
  auto doc = eng::net::getText(url);
  co_await *doc;
  if (!doc->ok()) {
    reason(*doc);
    fail(doc->error());
    co_return;
  }
  const std::string body = doc->text();
  GameItem fields;
  if (!readHeader(body, fields)) {
    damaged();
    fail("game header not read: " + url);
    co_return;
  }
  --loadElement;
  headers_[name] = body;
  // The list may have changed during the download, so the positions are checked again before use.
  if (i >= Balance::blokSelectWWW.size() || j >= Balance::blokSelectWWW[i].listGames.size())
    co_return;
  // Copied field by field: assigning the whole item would wipe the id and a preview that may
  // already have arrived.
  GameItem& g = Balance::blokSelectWWW[i].listGames[j];
  g.gamename = fields.gamename;
  g.author = fields.author;
  g.authorlink = fields.authorlink;
  g.dateload = fields.dateload;
  g.description = fields.description;
}

// Takes the fields from the children of the root's children. On a refusal `g` is left untouched; a
// document with none of the fields still counts as read, and a repeated field keeps its last
// value.
bool LoadSelectWWW::readHeader(const std::string& body, GameItem& g) {
  pugi::xml_document xml;
  if (body.size() > content::kMaxDocumentBytes || !xml.load_buffer(body.data(), body.size()) ||
      content::nestingDepth(xml, content::kMaxNesting) > content::kMaxNesting)
    return false;
  for (pugi::xml_node child : xml.document_element().children())
    for (pugi::xml_node field : child.children()) {
      const std::string_view n = field.name();
      if (n == "gamename")
        g.gamename = content::innerText(field);
      else if (n == "author")
        g.author = content::innerText(field);
      else if (n == "authorlink")
        g.authorlink = content::innerText(field);
      else if (n == "dateload")
        g.dateload = content::innerText(field);
      else if (n == "description")
        g.description = content::innerText(field);
    }
  return true;
}

// Builds the rows from the cache, complete with headers, so that only previews remain to be
// decoded. Relies on startLoadWWW having emptied blokSelectWWW; on false nothing was added to it,
// and the caller goes on to report the failure.
bool LoadSelectWWW::useKept(const std::string& server) {
  const std::string& lang = Balance::prefix;
  const auto text = catalog::kept::catalogue(lang, server);
  if (!text) return false;
  std::vector<BlockItem> blocks;
  // Only the games whose copy is whole in the offline cache, each with its kept header.
  auto failure = LoadSelectXML::readBlocks(*text, "myList_xml_" + lang + ".xml", blocks,
                                           [&](const std::string& id) -> std::optional<GameItem> {
                                             if (!catalog::kept::gameKept(lang, server, id))
                                               return std::nullopt;
                                             const auto header =
                                                 catalog::kept::header(lang, server, id);
                                             GameItem g;
                                             if (!header || !readHeader(*header, g))
                                               return std::nullopt;
                                             g.id = id;
                                             return g;
                                           });
  if (failure) return false;
  for (BlockItem& b : blocks)
    if (!b.listGames.empty()) Balance::blokSelectWWW.push_back(std::move(b));
  if (Balance::blokSelectWWW.empty()) return false;
  eng::log("the server cannot be reached: the kept catalogue of " + server + " is shown");
  fromKept_ = true;
  previewBudget_ = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
  for (size_t i = 0; i < Balance::blokSelectWWW.size(); ++i)
    for (size_t j = 0; j < Balance::blokSelectWWW[i].listGames.size(); ++j) {
      // Counted before the routine starts, because one without kept bytes reaches its decrement
      // without waiting.
      ++loadElement;
      startRoutine(loadKeptPreview(i, j));
    }
  startRoutine(checkLoad());
  return true;
}

eng::Routine LoadSelectWWW::loadKeptPreview(size_t i, size_t j) {
  // A kept preview that is missing or no picture leaves the entry without one.
  const std::string id = Balance::blokSelectWWW[i].listGames[j].id;
  if (auto bytes = catalog::kept::preview(Balance::prefix, Balance::serverId, id)) {
    auto decoded = catalog::decodePreview(std::move(*bytes), "game_preview.jpg", previewBudget_);
    co_await *decoded;
    if (decoded->result && i < Balance::blokSelectWWW.size() &&
        j < Balance::blokSelectWWW[i].listGames.size())
      Balance::blokSelectWWW[i].listGames[j].preview = decoded->result;
  }
  // Reached with or without a picture; skipping it would keep checkLoad waiting.
  --loadElement;
}

eng::Routine LoadSelectWWW::loadPreview(std::string name, size_t i, size_t j) {
  // A preview that cannot be had leaves its game without one.
  return catalog::downloadPreview(
      gameUrl(name, "game_preview.jpg"), "game_preview.jpg", "the game", previewBudget_,
      [this, name](const std::vector<std::uint8_t>& bytes) { previews_[name] = bytes; },
      [this, i, j](eng::TexturePtr picture) {
        if (picture && i < Balance::blokSelectWWW.size() &&
            j < Balance::blokSelectWWW[i].listGames.size())
          Balance::blokSelectWWW[i].listGames[j].preview = std::move(picture);
        --loadElement;
      });
}

eng::Routine LoadSelectWWW::checkLoad() {
  while (loadElement > 0 && !Balance::falseLoadWWW) co_await eng::nextFrame();
  onStartload = false;
  if (Balance::falseLoadWWW) {
    eng::log("ошибка загрузки");
    // Forgotten so that choosing the same server again starts a new load instead of showing the
    // held rows.
    Balance::serverId.clear();
    if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoadFail();
    co_return;
  }
  eng::log("загрузка окончена");
  // useKept leaves catalogueText_, headers_ and previews_ alone, so they do not describe a
  // catalogue taken from the cache; storing is therefore limited to one that came from the server.
  Balance::onKeptGames = fromKept_;
  if (!fromKept_)
    catalog::kept::keepCatalogue(Balance::prefix, Balance::serverId, catalogueText_, headers_,
                                 previews_);
  if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoad();
}
