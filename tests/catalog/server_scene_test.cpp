// The server scene on the packaged demo tree (local mode, file:// addresses through the same
// HTTP client): the server row in document order and newest first, a server's games, the held
// catalogue, a game downloaded and on to the menu, a user game by identifier, and a scene left
// in the middle of a download. Dates and their order as a table. Then the same scene against
// the demo tree served by nginx over HTTPS: the availability answer, a server that cannot be
// reached, a catalogue or game header that is missing, and two catalogues in one visit.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/scenes.h"
#include "catalog/canvas_direct.h"
#include "catalog/date_order.h"
#include "catalog/load_server_www.h"
#include "catalog/select_server_logic.h"
#include "catalog/select_server_prefab.h"
#include "catalog/select_www_prefab.h"
#include "content/game_cache.h"
#include "engine/core/engine.h"
#include "engine/net/http.h"
#include "engine/ui/ui.h"
#include "state/balance.h"
#include "state/config.h"
#include "state/scene_names.h"
#include "support/fixture.h"
#include "support/web_server.h"

namespace {

namespace ui = eng::ui;

TEST(ServerDates, ParseExactlyAndOrderNewestFirst) {
  struct Case {
    const char* text;
    std::int32_t date;
  } cases[] = {
      {"25.12.2020", 20201225}, {"29.02.2024", 20240229}, {"29.02.2023", 0}, {"25/12/2020", 0},
      {"5.12.2020", 0},         {"25.12.20", 0},          {"32.01.2020", 0}, {"", 0},
      {"25.13.2020", 0}};
  for (const Case& c : cases) EXPECT_EQ(catalog::parseDate(c.text), c.date) << c.text;
  // Dated after the base date latest first, equal dates in row order, then the rest in order.
  const std::vector<std::int32_t> dates{20200101, 0, 20211231, 19700101, 20211231, 20220505};
  EXPECT_EQ(catalog::newestFirst(dates), (std::vector<size_t>{5, 2, 4, 0, 1, 3}));
}

TEST(ServerDates, ListThatIsNoServerListIsRefused) {
  std::vector<ServerItem> servers;
  EXPECT_FALSE(LoadServerWWW::readServers("<list><server>", servers));
  ASSERT_TRUE(LoadServerWWW::readServers(
      "<l><s><serverid>a</serverid><servernumgames>x</servernumgames></s><s/></l>", servers));
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].serverid, "a");
}

class ServerScene : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    velmora::registerScenes();
    Balance::setLanguage("en");
    config::setCurrent(config::Settings{}, true);  // no host: the packaged tree
  }
  void TearDown() override {
    config::setCurrent(config::Settings{}, false);
    HeadlessTest::TearDown();
  }
  void open() {
    eng::loadScene(scene::selectServer);
    step();
    logic = eng::find("SelectServerLogic")->getComponent<SelectServerLogic>();
  }
  bool shown(const char* name) {
    eng::GameObject* o = eng::find(name);
    return o && o->activeInHierarchy();
  }
  template <class Prefab>
  std::vector<Prefab*> entries(const char* panel) {
    std::vector<Prefab*> out;
    eng::find(panel)->getComponentsInChildren(out, true);
    return out;
  }
  std::vector<std::string> serverRow() {
    std::vector<std::string> ids;
    for (auto* e : entries<selectServerPrefab>("canvasServerMenu"))
      ids.push_back(Balance::blokServerWWW[size_t(e->numserver)].serverid);
    return ids;
  }
  std::string info() { return eng::find("loadingserverInfo")->getComponent<ui::Text>()->text; }
  bool toServers() {
    return runUntil([&] { return shown("canvasServerMenu"); }, 10);
  }
  SelectServerLogic* logic = nullptr;
};

TEST_F(ServerScene, ServerRowInDocumentOrderAndNewestFirst) {
  open();
  ASSERT_TRUE(toServers()) << info();
  EXPECT_TRUE(Balance::onServerList);
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"classic", "adventure", "soon"}));
  // A server without games is listed but cannot be chosen (once its entry has started).
  step();
  for (auto* e : entries<selectServerPrefab>("canvasServerMenu"))
    EXPECT_EQ(e->buttonListServer->interactable, e->servernumgames > 0);
  auto* servers = logic->gameObject().getComponent<LoadServerWWW>();
  servers->setUpdateSelectDate();
  step();
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"adventure", "classic", "soon"}));
  EXPECT_TRUE(Balance::setUpdateServer);
  // Back from the menu scene the held list is shown newest first, without a download.
  const auto requests = eng::net::Client::get().started();
  open();
  ASSERT_TRUE(toServers());
  EXPECT_EQ(eng::net::Client::get().started(), requests);
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"adventure", "classic", "soon"}));
  servers = logic->gameObject().getComponent<LoadServerWWW>();
  servers->setUpdateSelectName();
  step();
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"classic", "adventure", "soon"}));
}

TEST_F(ServerScene, ServerGamesAreHeldAndAGameDownloadsOnToTheMenu) {
  open();
  ASSERT_TRUE(toServers());
  logic->onListGames(0);
  ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10)) << info();
  auto games = entries<SelectWWWPrefab>("selectGames");
  ASSERT_FALSE(games.empty());
  EXPECT_EQ(Balance::serverId, "classic");
  EXPECT_EQ(eng::find("blockName")->getComponent<ui::Text>()->text, "Classics");
  // The same server again: the held catalogue at once, no request.
  logic->onServerMenu();
  step();
  const auto requests = eng::net::Client::get().started();
  logic->onListGames(0);
  step();
  EXPECT_TRUE(shown("selectGames"));
  EXPECT_TRUE(logged("загрузка повторная"));
  EXPECT_EQ(eng::net::Client::get().started(), requests);
  // The information panel, then play: the game downloads and the menu scene follows.
  games = entries<SelectWWWPrefab>("selectGames");
  games.front()->selectGames();
  step();
  ASSERT_TRUE(shown("infoGames"));
  const std::string id = Balance::blokSelectWWW[size_t(games.front()->numblock)].listGames[0].id;
  logic->onStartLoadGameWWW(id);
  ASSERT_TRUE(runUntil([&] { return scene().name() == scene::menu; }, 30)) << info();
  EXPECT_EQ(Balance::GamePath, id);
  EXPECT_EQ(Balance::gameID, id);
}

TEST_F(ServerScene, UserGameByIdentifier) {
  open();
  ASSERT_TRUE(toServers());
  logic->setCanvasDirect();
  step();
  auto* direct = eng::find("canvasDirect")->getComponent<CanvasDirect>();
  direct->loginId->setText("Q7310009");  // 8 characters
  EXPECT_FALSE(direct->setLoad->interactable);
  direct->loginId->setText("ИГРА0001");  // 8 characters in 12 bytes
  EXPECT_FALSE(direct->setLoad->interactable);
  direct->loginId->setText("Q73100099");
  EXPECT_TRUE(direct->setLoad->interactable);
  direct->pswId->setText("secret");
  EXPECT_FALSE(direct->pswIdtext.empty());
  EXPECT_NE(direct->pswIdtext, "secret");
  direct->setLoadUserGame();
  EXPECT_TRUE(direct->pswId->text().empty());
  ASSERT_TRUE(runUntil([&] { return scene().name() == scene::menu; }, 30)) << info();
  EXPECT_EQ(Balance::serverId, "usergames");
  EXPECT_EQ(Balance::userId, "Q73100099");
  EXPECT_FALSE(logged("secret"));
}

TEST_F(ServerScene, LeavingDuringADownloadStoresNothing) {
  open();
  ASSERT_TRUE(toServers());
  logic->onListGames(1);
  ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10));
  const std::string before = Balance::GamePath;
  const std::string id = Balance::blokSelectWWW[0].listGames[0].id;
  logic->onStartLoadGameWWW(id);
  step();
  eng::loadScene(scene::select);
  runFor(3);
  EXPECT_EQ(Balance::GamePath, before);
  EXPECT_EQ(scene().name(), scene::select);
}

TEST_F(ServerScene, FailedCatalogueLeavesByTheExitOnly) {
  open();
  ASSERT_TRUE(toServers());
  // A server whose folder name is refused ends the load with the exit usable.
  Balance::blokServerWWW[0].serverid = "../classic";
  logic->onListGames(0);
  ASSERT_TRUE(runUntil([&] { return bool(logic->exitLoadInfo->interactable); }, 5));
  EXPECT_TRUE(shown("canvasLoadInfo"));
  logic->setExitLoadInfo();
  ASSERT_TRUE(runUntil([&] { return scene().name() == scene::select; }, 5));
}

// The demo tree served by a real nginx; each test starts from a fresh copy.
class ServerSceneOverHttps : public ServerScene {
 protected:
  void SetUp() override {
    ServerScene::SetUp();
    web = &testing_support::WebServer::get();
    namespace fs = std::filesystem;
    const fs::path servers = web->tree() / "Velmora/Servers";
    fs::remove_all(servers);
    fs::create_directories(servers.parent_path());
    fs::copy(config::localTree() / "Velmora/Servers", servers, fs::copy_options::recursive);
    answerCheck("ok");
    reachable(true);
  }
  void answerCheck(const std::string& answer) {
    web->put("Velmora/Scripts/statistic/v3_0/check.php", answer);
  }
  void reachable(bool yes) {
    config::Settings s;
    const std::string host =
        yes ? "localhost:" + std::to_string(web->server().port()) : "127.0.0.1:1";
    s.checkHost = s.serverHost = host;
    s.caFile = web->caFile().string();
    s.stallSeconds = 1;
    s.connectSeconds = 2;
    config::setCurrent(s, true);
  }
  void remove(const std::string& relative) {
    std::filesystem::remove(web->tree() / "Velmora/Servers" / relative);
  }
  bool exitUsable() { return logic->exitLoadInfo->interactable; }
  bool failedWith(const std::string& line) {
    return runUntil([&] { return exitUsable() && shown("canvasLoadInfo"); }, 10) && info() == line;
  }
  testing_support::WebServer* web = nullptr;
};

TEST_F(ServerSceneOverHttps, OnlyTheExactAnswerOkMeansAvailable) {
  for (const char* answer : {"ok\n", "OK"}) {
    SCOPED_TRACE(answer);
    Balance::onServerList = false;
    Balance::falseLoadWWW = false;
    answerCheck(answer);
    open();
    EXPECT_TRUE(failedWith("Download Error")) << info();
    EXPECT_FALSE(shown("canvasServerMenu"));
    // The log names the address, the status and what it answered.
    EXPECT_TRUE(logged("/Velmora/Scripts/statistic/v3_0/check.php: status 200, answered \"" +
                       std::string(answer) + "\", not \"ok\""));
  }
  Balance::onServerList = false;
  answerCheck("ok");
  open();
  EXPECT_TRUE(toServers()) << info();
}

TEST_F(ServerSceneOverHttps, AnUnreachableServerFailsAtOnceWithItsReasonAndCanBeTriedAgain) {
  Balance::onServerList = false;
  reachable(false);
  open();
  // Well within the connect timeout: the refusal is the answer.
  ASSERT_TRUE(failedWith("Download Error\n<size=32>No connection to the server</size>")) << info();
  EXPECT_TRUE(logic->retryLoadInfo->interactable);
  EXPECT_TRUE(logged("127.0.0.1:1"));  // the log names the address
  reachable(true);
  logic->retryLoad();
  step();
  EXPECT_FALSE(logic->exitLoadInfo->interactable);
  EXPECT_TRUE(toServers()) << info();
}

TEST_F(ServerSceneOverHttps, AMissingCatalogueOrGameHeaderEndsInItsFailureWithTheExit) {
  struct Case {
    const char* what;
    const char* removed;
  } cases[] = {{"catalogue", "classic/myList_xml_en.xml"},
               {"game header", "classic/W10002/game_xml_en.xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    remove(c.removed);
    Balance::onServerList = false;
    Balance::blokSelectWWW.clear();
    Balance::serverId = "none";
    open();
    ASSERT_TRUE(toServers()) << info();
    logic->onListGames(0);
    EXPECT_TRUE(failedWith("Server Error\n<size=32>The server answered with an error (404)</size>"))
        << info();
    EXPECT_TRUE(logic->retryLoadInfo->interactable);
    logic->setExitLoadInfo();
    EXPECT_TRUE(runUntil([&] { return scene().name() == "002_Select"; }, 5));
  }
}

TEST_F(ServerSceneOverHttps, TheSecondCatalogueOfAVisitCountsFromZero) {
  // The second catalogue has one game, the first three.
  web->put("Velmora/Servers/adventure/myList_xml_en.xml",
           "<mylist><block><blockid>b</blockid><blockname>One</blockname><blockgames>"
           "<game>W20001</game></blockgames></block></mylist>");
  Balance::onServerList = false;
  open();
  ASSERT_TRUE(toServers()) << info();
  logic->onListGames(0);
  ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10)) << info();
  logic->onServerMenu();
  step();
  logic->onListGames(1);
  std::vector<std::string> lines{info()};
  ASSERT_TRUE(runUntil(
      [&] {
        if (lines.back() != info()) lines.push_back(info());
        return shown("selectGames");
      },
      10));
  // From "..." up in this catalogue's steps: a count left from the first one would show
  // other steps.
  EXPECT_EQ(lines.front(), "Download Game Servers ...");
  int last = 0;
  for (const std::string& line : lines) {
    const size_t at = line.find_last_of(' ');
    const int percent = line.back() == '%' ? std::stoi(line.substr(at + 1)) : 0;
    EXPECT_GE(percent, last) << line;
    EXPECT_EQ(percent % 50, 0) << line;  // two files: 0, 50 or 100 %
    last = percent;
  }
  EXPECT_EQ(last, 100);
}

// A later visit with the server gone: the server list and catalogue kept from the last visit
// show only what the offline cache holds, and its stored copy plays on to the menu.
class KeptLists : public ServerSceneOverHttps {
 protected:
  // Downloads the first game of the first server, then forgets the lists as a new run would,
  // and takes the server away.
  std::string downloadThenGoOffline() {
    Balance::onServerList = false;
    open();
    EXPECT_TRUE(toServers()) << info();
    logic->onListGames(0);
    EXPECT_TRUE(runUntil([&] { return shown("selectGames"); }, 10)) << info();
    kept = Balance::blokSelectWWW[0].listGames[0];
    logic->onStartLoadGameWWW(kept.id);
    EXPECT_TRUE(runUntil([&] { return scene().name() == scene::menu; }, 30)) << info();
    Balance::onServerList = false;
    Balance::blokServerWWW.clear();
    Balance::blokSelectWWW.clear();
    Balance::serverId = "none";
    reachable(false);
    return kept.id;
  }
  std::filesystem::path keptList() {
    return content::GameCache::root() / "~catalogues" / "~servers" / "en";
  }
  GameItem kept;
};

TEST_F(KeptLists, TheStoredGamePlaysFromTheKeptListsWhileTheServerIsUnreachable) {
  const std::string id = downloadThenGoOffline();
  open();
  ASSERT_TRUE(toServers()) << info();
  // Only the server with a stored game, counting only that game, with its kept preview.
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"classic"}));
  EXPECT_EQ(Balance::blokServerWWW[0].servernumgames, "1");
  EXPECT_TRUE(Balance::blokServerWWW[0].serverimage);
  EXPECT_TRUE(logic->keptServersNotice->activeInHierarchy());
  logic->onListGames(0);
  ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10)) << info();
  ASSERT_EQ(Balance::blokSelectWWW.size(), 1u);
  ASSERT_EQ(Balance::blokSelectWWW[0].listGames.size(), 1u);
  const GameItem& g = Balance::blokSelectWWW[0].listGames[0];
  EXPECT_EQ(g.id, id);
  EXPECT_EQ(g.gamename, kept.gamename);
  EXPECT_EQ(g.author, kept.author);
  EXPECT_TRUE(g.preview);
  EXPECT_TRUE(logic->keptGamesNotice->activeInHierarchy());
  logic->onStartLoadGameWWW(id);
  bool storedCopySaid = false;
  ASSERT_TRUE(runUntil(
      [&] {
        storedCopySaid = storedCopySaid || info() == "Server unreachable: playing the stored copy";
        return scene().name() == scene::menu;
      },
      30))
      << info();
  EXPECT_TRUE(storedCopySaid);
  EXPECT_EQ(Balance::GamePath, id);
  // The next visit asks the server again: a kept list stands in for one visit only.
  EXPECT_FALSE(Balance::onServerList);
  reachable(true);
  open();
  ASSERT_TRUE(toServers()) << info();
  EXPECT_EQ(serverRow().size(), 3u);
  EXPECT_FALSE(logic->keptServersNotice->activeInHierarchy());
}

TEST_F(KeptLists, ADamagedKeptListIsNotShown) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
    const char* logged;
  } cases[] = {
      {"its bytes changed",
       [](const std::filesystem::path& dir) {
         std::ofstream(dir / "wserverlist_en.xml", std::ios::app) << " ";
       },
       "wserverlist_en.xml of en no longer matches"},
      {"a size past the document cap in its index",
       [](const std::filesystem::path& dir) {
         std::string index = testing_support::readBytes(dir / "index.txt");
         const size_t line = index.find("wserverlist_en.xml\t");
         const size_t size = index.find('\t', line + 19 + 64) + 1;
         index.replace(size, index.find('\t', size) - size, "8388609");
         std::ofstream(dir / "index.txt", std::ios::trunc) << index;
       },
       "wserverlist_en.xml of en is no plain file within its size limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    downloadThenGoOffline();
    c.damage(keptList());
    open();
    EXPECT_TRUE(failedWith("Download Error\n<size=32>No connection to the server</size>"))
        << info();
    EXPECT_TRUE(logged(c.logged));
  }
}

}  // namespace

namespace {

// A PNG of side x side, as SDL_image writes it.
std::string pngOfSide(const std::filesystem::path& dir, int side) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      static_cast<std::uint32_t*>(picture->pixels)[size_t(y) * side + x] =
          0xff000000u | std::uint32_t(x & 0xff) << 8 | std::uint32_t(y & 0xff);
  const std::filesystem::path file = dir / "preview.png";
  EXPECT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
  SDL_FreeSurface(picture);
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A damaged preview leaves its server or game without a picture, with the reason in the log;
// the row and the catalogue around it load, and the other previews are decoded at about the
// size they are shown (a large PNG too).
TEST_F(ServerSceneOverHttps, ADamagedPreviewLeavesTheRestOfTheRowAndCatalogueWorking) {
  // A PNG damaged past its header, large enough to be decoded reduced.
  std::string damaged = pngOfSide(dataDir, 1024);
  damaged[damaged.find("IDAT") + 20] ^= 0x5a;
  struct Damage {
    const char* file;
    std::string bytes;
    const char* reason;
  } damages[] = {
      {"classic/server_preview.jpg", "not a picture", "(not a JPEG or PNG picture)"},
      {"adventure/server_preview.jpg", damaged, "(cannot be decoded: IDAT: "},
      {"classic/W10002/game_preview.jpg", "not a picture", "(not a JPEG or PNG picture)"},
  };
  for (const Damage& d : damages) web->put("Velmora/Servers/" + std::string(d.file), d.bytes);
  web->put("Velmora/Servers/soon/server_preview.jpg", pngOfSide(dataDir, 2048));
  Balance::onServerList = false;
  open();
  ASSERT_TRUE(toServers()) << info();
  EXPECT_EQ(serverRow(), (std::vector<std::string>{"classic", "adventure", "soon"}));
  for (const ServerItem& s : Balance::blokServerWWW) {
    EXPECT_EQ(s.serverimage == nullptr, s.serverid != "soon") << s.serverid;
    if (s.serverimage) {
      EXPECT_LE(std::max(s.serverimage->width(), s.serverimage->height()), 1024);
    }
  }
  logic->onListGames(0);
  ASSERT_TRUE(runUntil([&] { return shown("selectGames"); }, 10)) << info();
  int withPreview = 0, games = 0;
  for (const BlockItem& b : Balance::blokSelectWWW)
    for (const GameItem& g : b.listGames) {
      ++games;
      withPreview += g.preview != nullptr;
      EXPECT_EQ(g.preview == nullptr, g.id == "W10002") << g.id;
    }
  EXPECT_EQ(games, 3);
  EXPECT_EQ(withPreview, 2);
  for (const Damage& d : damages)
    EXPECT_TRUE(logged(std::string(d.file) + ": not a picture " + d.reason)) << d.file;
  EXPECT_TRUE(logged("the game is shown without it"));
}

}  // namespace
