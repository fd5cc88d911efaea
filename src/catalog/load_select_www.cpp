#include "catalog/load_select_www.h"

#include "catalog/load_failure_reason.h"
#include "catalog/load_select_xml.h"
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
  if (server.serverid == Balance::serverId && !Balance::blokSelectWWW.empty()) {
    eng::log("загрузка повторная");
    if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoad();
    return;
  }
  loadElement = 0;
  // A second catalogue of the visit counts its own files from 0 %.
  numElementMax = 0;
  Balance::falseLoadWWW = false;
  Balance::blokSelectWWW.clear();
  startRoutine(loadXMLWWW(numServer));
}

void LoadSelectWWW::fail(const std::string& why) {
  eng::log(why);
  Balance::falseLoadWWW = true;
}

eng::Routine LoadSelectWWW::loadXMLWWW(int numServer) {
  xmlDoc.reset();
  const ServerItem server = Balance::blokServerWWW[size_t(numServer)];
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
    fail(doc->error());
    startRoutine(checkLoad());
    co_return;
  }
  eng::log("WWW XML loaded");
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
  std::erase_if(Balance::blokSelectWWW, [](const BlockItem& b) { return b.listGames.empty(); });
  previewBudget_ = std::make_shared<eng::DecodeBudget>(eng::kPreviewDecodeBudget);
  for (size_t i = 0; i < Balance::blokSelectWWW.size(); ++i)
    for (size_t j = 0; j < Balance::blokSelectWWW[i].listGames.size(); ++j) {
      const std::string id = Balance::blokSelectWWW[i].listGames[j].id;
      startRoutine(loadXMLWWWid(id, i, j));
      startRoutine(loadPreview(id, i, j));
      loadElement += 2;
    }
  startRoutine(checkLoad());
}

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
  xmlDocGame.reset();
  const std::string body = doc->text();
  if (body.size() > content::kMaxDocumentBytes ||
      !xmlDocGame.load_buffer(body.data(), body.size()) ||
      content::nestingDepth(xmlDocGame, content::kMaxNesting) > content::kMaxNesting) {
    damaged();
    fail("game header not read: " + url);
    co_return;
  }
  --loadElement;
  if (i >= Balance::blokSelectWWW.size() || j >= Balance::blokSelectWWW[i].listGames.size())
    co_return;
  GameItem& g = Balance::blokSelectWWW[i].listGames[j];
  for (pugi::xml_node child : xmlDocGame.document_element().children())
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
}

eng::Routine LoadSelectWWW::loadPreview(std::string name, size_t i, size_t j) {
  const std::string url = gameUrl(name, "game_preview.jpg");
  if (url.empty()) {
    fail("game refused: \"" + name + "\"");
    co_return;
  }
  auto pic = eng::net::Client::get().get(url, eng::net::Kind::Picture);
  co_await *pic;
  if (!pic->ok()) {
    eng::log(pic->error() + "; the game is shown without its preview");
    --loadElement;
    co_return;
  }
  // Decoded on the engine's decode pool at about the size it is shown, within the budget of
  // the catalogue's previews. A preview that cannot be had leaves its game without one.
  eng::DecodeLimits limits;
  limits.fitSide = eng::kPreviewSide;
  limits.budget = previewBudget_.get();
  limits.budgetOwner = previewBudget_;
  auto decoded =
      eng::resources().requestDecodedTexture(pic->takeBytes(), "game_preview.jpg", limits);
  pic.reset();
  co_await *decoded;
  if (!decoded->result) {
    eng::log(url + ": not a picture (" + decoded->refusal + "); the game is shown without it");
    --loadElement;
    co_return;
  }
  if (i < Balance::blokSelectWWW.size() && j < Balance::blokSelectWWW[i].listGames.size())
    Balance::blokSelectWWW[i].listGames[j].preview = decoded->result;
  --loadElement;
}

eng::Routine LoadSelectWWW::checkLoad() {
  while (loadElement > 0 && !Balance::falseLoadWWW) co_await eng::nextFrame();
  onStartload = false;
  if (Balance::falseLoadWWW) {
    eng::log("ошибка загрузки");
    Balance::serverId.clear();
    if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoadFail();
    co_return;
  }
  eng::log("загрузка окончена");
  if (SelectServerLogic* l = logic()) l->onSelectWWWGamesEndLoad();
}
