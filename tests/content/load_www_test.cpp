// The downloaded-game loader against nginx over TLS: a whole game arrives and is played,
// every fault ends in the failure message with the previous game intact, names from the
// server never leave their folder, and leaving the scene drops the transfers.
#include "content/load_www.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>

#include "authoring/checker.h"
#include "authoring/publisher.h"
#include "content/game_cache.h"
#include "content/game_load_listener.h"
#include "engine/core/engine.h"
#include "engine/net/http.h"
#include "engine/ui/graphic.h"
#include "session/session.h"
#include "state/balance.h"
#include "state/config.h"
#include "support/fixture.h"
#include "support/web_server.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WebServer;

// Stands in for the scene's listener. A test waits until either ended is above zero or failed
// holds a key, so both must be cleared before another download on the same object.
struct Heard : eng::Component, GameLoadListener {
  int ended = 0;
  std::string failed;
  void endLoadGame() override { ++ended; }
  void failLoadGame(const std::string& key) override { failed = key; }
};

class LoadWWWTest : public testing_support::HeadlessTest {
 protected:
  // The base fixture is set up first, then the address of the local server is put both in the
  // settings and in Balance::myPatch, from which the loader builds its addresses. Two shipped
  // games are published afresh for each test.
  void SetUp() override {
    HeadlessTest::SetUp();
    web = &WebServer::get();
    Balance::setLanguage("en");
    config::Settings s;
    s.serverHost = "localhost:" + std::to_string(web->server().port());
    s.caFile = web->caFile().string();
    // Short limits let a stalled or refused transfer fail well inside the 20 seconds that
    // download() waits by default.
    s.stallSeconds = 1;
    s.connectSeconds = 2;
    config::setCurrent(s, true);
    Balance::myPatch = s.serverBase();
    publish("srv", "Q73100002", "Q73100002");
    publish("srv", "Q73100003", "Q73100003");
  }
  // The settings and the network client are shared by the whole process, and tests change them,
  // for example the picture size cap. Defaults are put back so the next test does not inherit
  // them.
  void TearDown() override {
    config::setCurrent(config::Settings{}, false);
    eng::net::Client::get().configure(eng::net::Settings{});
    HeadlessTest::TearDown();
  }
  // Copies a shipped game into the served tree as game `id` of `server`.
  fs::path publish(const std::string& server, const std::string& shipped, const std::string& id) {
    const fs::path to = web->tree() / "Velmora/Servers" / server / id;
    // A plain recursive copy reports an error on files that already exist, and files damaged by an
    // earlier case must not survive. Just the parent is created afterwards, since the copy makes
    // the game's own folder.
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(eng::defaultAssetsDir() / "Resources" / shipped, to, fs::copy_options::recursive);
    return to;
  }
  // The scene objects the loader works with.
  void makeScene() {
    // The label is not handed to the loader, yet the loader writes its progress there, so the
    // object names matter. The listener sits on the same object as the loader. Call this before
    // download(), which uses the pointers set here.
    auto& info = eng::createObject("loadingserverInfo");
    label = &info.addComponent<eng::ui::Text>();
    auto& obj = eng::createObject("SelectServerLogic");
    loader = &obj.addComponent<LoadWWW>();
    heard = &obj.addComponent<Heard>();
    step();
  }
  // Downloads game `id` of `server`; true when it ended one way or the other in time.
  bool download(const std::string& server, const std::string& id, float limit = 20) {
    // Clears the last outcome first; otherwise the wait would end at once on the result of the
    // download before.
    heard->ended = 0;
    heard->failed.clear();
    Balance::serverId = server;
    loader->startLoadWWW(id);
    // True also when the load failed, so a caller must still look at heard->ended or
    // heard->failed. False means that neither came within the limit.
    return runUntil([&] { return heard->ended > 0 || !heard->failed.empty(); }, limit);
  }
  // Plain pointers that own nothing; loader, heard and label stay null until makeScene() has run.
  WebServer* web = nullptr;
  LoadWWW* loader = nullptr;
  Heard* heard = nullptr;
  eng::ui::Text* label = nullptr;
};

TEST_F(LoadWWWTest, AWholeGameArrivesWithProgressInTheStoreOnlyAtTheEnd) {
  makeScene();
  // Collects the label's texts in order, leaving out empty ones and repeats of the text just seen.
  std::vector<std::string> shown;
  size_t onTheWire = 0;
  Balance::serverId = "srv";
  loader->startLoadWWW("Q73100002");
  EXPECT_NE(Balance::GamePath, "Q73100002") << "nothing is stored before the end";
  ASSERT_TRUE(runUntil(
      [&] {
        // The number of running transfers is sampled at each look and the highest kept, since it
        // falls again as files arrive.
        onTheWire = std::max(onTheWire, eng::net::Client::get().running());
        if (!label->text.empty() && (shown.empty() || shown.back() != label->text))
          shown.push_back(label->text);
        return heard->ended > 0 || !heard->failed.empty();
      },
      20));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_EQ(Balance::GamePath, "Q73100002");
  EXPECT_EQ(Balance::serverId, "srv");
  EXPECT_EQ(Balance::imagesDict.size(), 22u);
  EXPECT_EQ(Balance::soundDict.size(), 4u);
  for (auto& [key, clip] : Balance::soundDict) EXPECT_TRUE(clip) << key;
  EXPECT_TRUE(Balance::mapSprite);
  EXPECT_FALSE(Balance::quizList.empty());
  // Once the document is read, every other file is asked for at once: 22 pictures, 4 sounds,
  // the board and the quiz.
  EXPECT_EQ(onTheWire, 28u);
  // 22 pictures, 4 sounds and the board: 27 counted files, two-digit percentages up to 100.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Download Data...");
  EXPECT_EQ(shown.back(), "Download Data: 100%");
  // Two or three digits are required, so small values need a leading zero: the first of 27 files
  // is about 3.7 percent.
  const std::regex form("Download Data(\\.\\.\\.|: \\d\\d\\d?%)");
  for (const auto& s : shown) EXPECT_TRUE(std::regex_match(s, form)) << s;
}

TEST_F(LoadWWWTest, EveryFaultEndsInTheMessageWithThePreviousGameIntact) {
  const fs::path base = web->tree() / "Velmora/Servers/srv";
  // Each row makes its own version of the game "bad" and names the text that must appear in the
  // log. The message shown to the player is the same for all rows.
  struct Case {
    const char* name;
    std::function<void()> prepare;  // makes game "bad" on the server
    std::string logged;             // part of a log line
  } cases[] = {
      {"missing picture",
       [&] { fs::remove(publish("srv", "Q73100002", "bad") / "images/apple.jpg"); }, "status 404"},
      {"missing game", [&] { fs::remove_all(base / "bad"); }, "status 404"},
      {"corrupt picture",
       [&] {
         // Opening the stream cuts the file to nothing first, so the whole picture becomes these
         // few bytes. The server still answers with success, and the fault shows when the picture
         // is decoded.
         std::ofstream(publish("srv", "Q73100002", "bad") / "images/pear.jpg") << "\xFF\xD8 junk";
       },
       "not a picture"},
      {"corrupt sound",
       [&] {
         std::ofstream(publish("srv", "Q73100002", "bad") / "sounds/horn.wav") << "RIFF junk";
       },
       "not a sound"},
      {"malformed game document",
       [&] {
         // The tags are left open, so the text arrives complete but is not well-formed.
         std::ofstream(publish("srv", "Q73100002", "bad") / "game_xml_en.xml") << "<gamexml><game>";
       },
       "load fail"},
      {"malformed quiz document",
       [&] {
         std::ofstream(publish("srv", "Q73100002", "bad") / "quiz_xml_en.xml") << "<quiz><q>";
       },
       "load fail"},
      {"a picture name leaving its folder",
       [&] {
         auto dir = publish("srv", "Q73100002", "bad");
         std::ifstream in(dir / "game_xml_en.xml");
         // The document is read whole into memory before the same file is opened for writing,
         // which empties it.
         std::string doc((std::istreambuf_iterator<char>(in)), {});
         // The 9 is the length of "apple.jpg", so exactly that one name in the list is exchanged.
         doc.replace(doc.find("apple.jpg"), 9, "../../../Q73100003/game_sprite.jpg");
         std::ofstream(dir / "game_xml_en.xml", std::ios::trunc) << doc;
       },
       "refused file name \"../../../Q73100003/game_sprite.jpg\""},
      {"a picture over the size cap",
       [&] {
         // Changes a copy of the current settings, so the other limits stay as they were. The loop
         // restores the settings before it calls prepare, which is why the small cap is still in
         // force during the download.
         auto s = eng::net::Client::get().settings();
         s.pictureBytes = 20000;
         eng::net::Client::get().configure(s);
         publish("srv", "Q73100002", "bad");
       },
       "larger than 20000 bytes"},
  };
  makeScene();
  // A good game has to be in the store first, so that each failure below has something it could
  // spoil.
  ASSERT_TRUE(download("srv", "Q73100003"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  // Copies, not references: they keep the state before the faults for comparison after each one.
  const auto images = Balance::imagesDict;
  const auto board = Balance::mapSprite;
  const auto gamename = Balance::gamename;
  const auto settings = eng::net::Client::get().settings();
  for (const auto& c : cases) {
    eng::Log::clearCapture();
    // Undoes a limit changed by an earlier row. It must come before prepare, which may set a limit
    // of its own.
    eng::net::Client::get().configure(settings);
    c.prepare();
    // Says only that the load ended in time; the two checks after it require that it ended in
    // failure.
    ASSERT_TRUE(download("srv", "bad")) << c.name;
    EXPECT_EQ(heard->ended, 0) << c.name;
    EXPECT_EQ(heard->failed, "082_messageServer_5") << c.name;
    EXPECT_EQ(label->text, "Download Error") << c.name;
    EXPECT_TRUE(Balance::falseLoadWWW) << c.name;
    EXPECT_TRUE(logged(c.logged)) << c.name;
    EXPECT_EQ(Balance::GamePath, "Q73100003") << c.name;
    EXPECT_EQ(Balance::imagesDict, images) << c.name;
    EXPECT_EQ(Balance::mapSprite, board) << c.name;
    EXPECT_EQ(Balance::gamename, gamename) << c.name;
  }
}

// One rule for the names of authors' files, the same in check, publish and the download: a
// name is refused only for "/", "\\", "..", a control character or more than 80 bytes.
TEST_F(LoadWWWTest, AuthorsFileNamesAreOneRuleAcrossCheckPublishAndDownload) {
  // The refusal is a part of the reason, looked for both in the checker's finding and in the
  // download's log line.
  struct Name {
    std::string name;
    const char* refusal;  // nullptr: accepted everywhere
  };
  // The limit counts the extension too: 76 letters and ".jpg" make 80 bytes and pass, 77 make 81
  // and are refused. It counts bytes, not characters, so each Cyrillic letter takes two in UTF-8.
  const std::vector<Name> names = {
      {"fox hunt.jpg", nullptr},
      {"лиса.png", nullptr},
      {"100% #1?&.jpg", nullptr},
      {std::string(76, 'a') + ".jpg", nullptr},
      {std::string(77, 'a') + ".jpg", "81 bytes long"},
      {"a/b.jpg", "holds \"/\""},
      {"a\\b.jpg", "holds \"\\\""},
      {"x..y.jpg", "holds \"..\""},
      {"tab\t.jpg", "control character"},
  };
  // The process number keeps test runs at the same time out of each other's folder.
  const fs::path work = fs::temp_directory_path() / ("velmora_names_" + std::to_string(::getpid()));
  fs::remove_all(work);
  // Removes the folder when the test is left in any ordinary way, including the early return of a
  // failed ASSERT.
  struct Remove {
    fs::path p;
    ~Remove() { fs::remove_all(p); }
  } removeWork{work};
  fs::create_directories(work);
  makeScene();
  int n = 0;
  for (const Name& c : names) {
    SCOPED_TRACE(c.name);
    // A shipped game with one more picture of that name.
    const std::string id = "NAMES" + std::to_string(10000 + n++);
    const fs::path game = work / id;
    fs::copy(eng::defaultAssetsDir() / "Resources/Q73100003", game, fs::copy_options::recursive);
    // Both language documents get the same identifier and the same extra picture, so that they
    // keep agreeing with each other.
    for (const char* lang : {"ru", "en"}) {
      const fs::path doc = game / (std::string("game_xml_") + lang + ".xml");
      std::string text = testing_support::readBytes(doc);
      // The 14 characters are "<id>", the nine of the identifier and the "<" after it. The new
      // identifier, such as NAMES10000, is one character longer, so positions further on must be
      // looked up after this step.
      text.replace(text.find("<id>Q73100003<"), 14, "<id>" + id + "<");
      const size_t end = text.find("</images>");
      // A ">" just before the closing tag means the list is empty and needs no separator.
      // Otherwise a ";" goes first: "a.jpg" becomes "a.jpg;fox hunt.jpg".
      text.insert(end, (text[end - 1] == '>' ? "" : ";") + c.name);
      std::ofstream(doc, std::ios::binary | std::ios::trunc) << text;
    }
    // A refused name gets no picture file, and one with "/" could not be a single file anyway. The
    // refusal has to come from the name in the document.
    if (!c.refusal) fs::copy_file(game / "game_preview.jpg", game / "images" / c.name);

    const authoring::CheckReport check = authoring::checkGame(game);
    authoring::PublishOptions o;
    o.games = {game};
    o.tree = web->tree();
    o.server = "names";
    const authoring::PublishResult published = authoring::publish(o);
    if (!c.refusal) {
      EXPECT_EQ(check.errors(), 0) << check.text();
      ASSERT_TRUE(published.ok) << published.error;
      ASSERT_TRUE(download("names", id));
      EXPECT_EQ(heard->ended, 1) << heard->failed;
      // The store's key is the name without its last four characters, here the dot and the
      // extension.
      const std::string key = c.name.substr(0, c.name.size() - 4);
      EXPECT_TRUE(Balance::imagesDict.count(key) && Balance::imagesDict.at(key));
      continue;
    }
    // Guards the access to the first finding, which would be out of range on an empty list.
    ASSERT_FALSE(check.findings.empty());
    EXPECT_EQ(check.findings[0].code, "document-field");
    EXPECT_NE(check.findings[0].message.find(c.refusal), std::string::npos) << check.text();
    EXPECT_FALSE(published.ok);
    // Put on the server by other means, the download refuses it before asking for it.
    const fs::path served = web->tree() / "Velmora/Servers/names" / id;
    fs::remove_all(served);
    fs::copy(game, served, fs::copy_options::recursive);
    // The log is emptied so that the reason found below comes from the download and not from the
    // check or the publishing before it.
    eng::Log::clearCapture();
    ASSERT_TRUE(download("names", id));
    EXPECT_EQ(heard->failed, "082_messageServer_5");
    EXPECT_TRUE(logged(c.refusal));
  }
  // The reader of games on this device takes the same names from the folder.
  for (int i = 0; i < n; ++i) {
    // The identifiers were numbered in the order of the list, so index i leads back to the name in
    // folder NAMES10000 + i.
    const Name& c = names[size_t(i)];
    if (c.refusal) continue;
    SCOPED_TRACE(c.name);
    session::PlayOptions o;
    // A path to the folder rather than SERVER/ID, so the game is read from disk without a
    // download.
    o.game = (work / ("NAMES" + std::to_string(10000 + i))).string();
    o.seats = {1, 1};
    const state::Status started = session::startPlay(o);
    ASSERT_TRUE(started) << started.failure().message();
    ASSERT_TRUE(
        runUntil([] { return session::playState().loaded || session::playState().failed; }, 20));
    // Play is ended before the expectations. The play state and the pictures in the store can
    // still be read after it.
    session::endPlay();
    EXPECT_FALSE(session::playState().failed) << session::playState().error;
    const std::string key = c.name.substr(0, c.name.size() - 4);
    EXPECT_TRUE(Balance::imagesDict.count(key) && Balance::imagesDict.at(key));
  }
}

TEST_F(LoadWWWTest, RefusedConnectionAndRefusedIdentifiersEndInTheMessage) {
  makeScene();
  const auto requestsBefore = eng::net::Client::get().started();
  // Identifiers that climb out, hold a slash, carry a query or are empty. Each would change the
  // address asked for, so each must be refused before a request is made.
  for (const std::string id : {"../Q73100002", "a/b", "Q7?x=1", ""}) {
    ASSERT_TRUE(download("srv", id)) << id;
    EXPECT_EQ(heard->failed, "082_messageServer_5") << id;
  }
  ASSERT_TRUE(download("../srv", "Q73100002"));
  EXPECT_EQ(heard->failed, "082_messageServer_5");
  // The counter covers all the loads above, the bad server name included.
  EXPECT_EQ(eng::net::Client::get().started(), requestsBefore) << "no request was made";

  // A port found free has nothing listening on it, so the connection itself is refused.
  Balance::myPatch = "https://127.0.0.1:" + std::to_string(serve::freePort()) + "/Velmora/Servers/";
  ASSERT_TRUE(download("srv", "Q73100002"));
  EXPECT_EQ(heard->failed, "082_messageServer_5");
  // Leaves out the first letter to match "Connect" as well as "connect".
  EXPECT_TRUE(logged("onnect"));
}

TEST_F(LoadWWWTest, AUserGameIsFetchedByIdentifierAndThePasswordIsNotKept) {
  publish("usergames", "Q73100003", "Q73100099");
  makeScene();
  // Started directly, not through download(), which would set the server and call the other start
  // method. Here the loader has to set the server to "usergames" itself.
  loader->startLoadWWWUser("Q73100099", "c2VjcmV0");
  EXPECT_EQ(label->text, "Download Data...");
  ASSERT_TRUE(runUntil([&] { return heard->ended > 0 || !heard->failed.empty(); }, 20));
  EXPECT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_TRUE(logged(Balance::myPatch + "usergames/Q73100099/game_xml_en.xml"));
  EXPECT_EQ(Balance::serverId, "usergames");
  EXPECT_EQ(Balance::gameID, "Q73100099");
  EXPECT_TRUE(loader->userPas.empty());
  // The password must appear nowhere in the log, which does hold the address of the document.
  EXPECT_FALSE(logged("c2VjcmV0"));
}

TEST_F(LoadWWWTest, LeavingTheSceneDropsTheDownloads) {
  makeScene();
  Balance::serverId = "srv";
  loader->startLoadWWW("Q73100002");
  // Waits until the load is partly done, so that leaving the scene really interrupts it.
  ASSERT_TRUE(runUntil([&] { return loader->onLoad_1; }, 10));
  const std::string before = Balance::GamePath;
  eng::scenes().registerScene("elsewhere", [](eng::Scene&) {});
  eng::loadScene("elsewhere");
  // The scene is left, so from here on the test uses neither the loader nor the listener nor the
  // label.
  step(2);
  EXPECT_EQ(eng::net::Client::get().running(), 0u);
  // Time for a late answer to arrive; if one were still handled, the path in the store would
  // change.
  runFor(2);
  EXPECT_EQ(Balance::GamePath, before);
}

TEST_F(LoadWWWTest, LocalModeReadsThePublishedTreeThroughFileAddresses) {
  config::Settings local;  // no host
  // Points the local mode at the folder the web server serves, where SetUp() has published the
  // games.
  local.tree = web->tree();
  config::setCurrent(local, true);
  makeScene();
  ASSERT_TRUE(download("srv", "Q73100003"));
  EXPECT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_TRUE(logged("file://"));
}

// The command line: SERVER/ID is downloaded through the same loader and played to a winner.
TEST_F(LoadWWWTest, ADownloadedGameIsPlayedToAWinner) {
  session::PlayOptions o;
  o.game = "srv/Q73100003";
  o.seats = {1, 1};
  o.lang = "en";
  // A fixed seed makes the play repeatable, so a failure can be run again.
  o.haveSeed = true;
  o.seed = 1;
  const state::Status started = session::startPlay(o);
  ASSERT_TRUE(started) << started.failure().message();
  // Ends on a failure too, so a broken load does not use up the whole limit of 4 hours on the
  // test's clock.
  const bool over = runUntil(
      [] { return session::playState().failed || session::playState().winner != 0; }, 4 * 3600);
  // Comes before the ASSERT, whose early return would otherwise leave the play running.
  session::endPlay();
  ASSERT_TRUE(over);
  EXPECT_FALSE(session::playState().failed) << session::playState().error;
  EXPECT_GT(session::playState().winner, 0);
  EXPECT_EQ(Balance::GamePath, "Q73100003");
}

// A game of a server this device does not hold is downloaded into the cache when its folder is
// asked for (check, report, host); one the server does not have says so.
TEST_F(LoadWWWTest, TheFolderOfAServersGameIsItsDownloadedCopy) {
  const auto folder = session::gameFolder("srv/Q73100003");
  ASSERT_TRUE(folder) << folder.failure().message();
  // The cache is laid out as server, game, language; "en" is the language chosen in SetUp().
  EXPECT_EQ(*folder, content::GameCache::root() / "srv/Q73100003/en");
  EXPECT_TRUE(fs::exists(*folder / "game_sprite.jpg"));
  const auto before = eng::net::Client::get().started();
  EXPECT_EQ(*session::gameFolder("srv/Q73100003"), *folder);
  EXPECT_EQ(eng::net::Client::get().started(), before) << "a held copy is not asked for again";
  const auto missing = session::gameFolder("srv/Q73100077");
  ASSERT_FALSE(missing);
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the text.
  EXPECT_EQ(missing.failure().message().rfind("srv/Q73100077: cannot be downloaded (", 0), 0u)
      << missing.failure().message();
}

// The offline cache: the folder of game `id` of "srv" in English.
fs::path cached(const std::string& id) {
  return content::GameCache::root() / "srv" / id / "en";
}

// Counts every regular file under the cache, indexes included, so the sums below measure what is
// really on disk.
std::uint64_t cacheBytes() {
  std::uint64_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(content::GameCache::root()))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

TEST_F(LoadWWWTest, ACachedGameIsCheckedWithConditionalRequestsAndChangedOrDamagedFilesComeAgain) {
  makeScene();
  ASSERT_TRUE(download("srv", "Q73100002"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_EQ(loader->unchangedFiles(), 0);
  ASSERT_TRUE(fs::exists(cached("Q73100002") / "index.txt"));
  // Document, board, 22 pictures, 4 sounds, quiz.
  constexpr int kFiles = 29;

  const auto before = eng::net::Client::get().started();
  ASSERT_TRUE(download("srv", "Q73100002"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  // A check costs one request for each file, even when nothing is sent again: 1 document, 1 board,
  // 22 pictures, 4 sounds and 1 quiz make 29.
  EXPECT_EQ(eng::net::Client::get().started() - before, std::uint64_t(kFiles));
  EXPECT_EQ(loader->unchangedFiles(), kFiles) << "every file answered 304";
  EXPECT_EQ(Balance::imagesDict.size(), 22u);
  EXPECT_EQ(Balance::soundDict.size(), 4u);
  EXPECT_TRUE(Balance::mapSprite);
  EXPECT_FALSE(loader->playedFromCache());

  // A picture changed on the server, another damaged in the cache: both are fetched again.
  const fs::path served = web->tree() / "Velmora/Servers/srv/Q73100002";
  // Another valid picture takes the place of the first, so the contents differ but the game still
  // loads.
  fs::copy_file(served / "images/pear.jpg", served / "images/apple.jpg",
                fs::copy_options::overwrite_existing);
  // HTTP dates count whole seconds. Moving the time on by an hour makes the file newer for the
  // server even when the copy falls in the same second.
  fs::last_write_time(served / "images/apple.jpg",
                      fs::last_write_time(served / "images/apple.jpg") + std::chrono::hours(1));
  std::ofstream(cached("Q73100002") / "images/pear.jpg", std::ios::trunc) << "damaged";
  const auto again = eng::net::Client::get().started();
  ASSERT_TRUE(download("srv", "Q73100002"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  // The server's pear.jpg has not changed, so the damage shows only when the cached bytes are
  // checked, and a second request fetches the file: 29 + 1 = 30.
  EXPECT_EQ(eng::net::Client::get().started() - again, std::uint64_t(kFiles + 1))
      << "the damaged file was asked for twice";
  // The changed and the damaged picture are both sent whole, which leaves 27 unchanged.
  EXPECT_EQ(loader->unchangedFiles(), kFiles - 2);
  EXPECT_EQ(testing_support::readBytes(cached("Q73100002") / "images/apple.jpg"),
            testing_support::readBytes(served / "images/apple.jpg"));
  EXPECT_EQ(testing_support::readBytes(cached("Q73100002") / "images/pear.jpg"),
            testing_support::readBytes(served / "images/pear.jpg"));
}

TEST_F(LoadWWWTest, WithTheServerUnreachableACachedGameIsPlayedFromTheCacheOnlyWhileItMatches) {
  makeScene();
  ASSERT_TRUE(download("srv", "Q73100003"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  const size_t pictures = Balance::imagesDict.size();
  // Puts another game in the store, so the first can only come back by the load from the cache
  // below.
  ASSERT_TRUE(download("srv", "Q73100002"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;

  Balance::myPatch = "https://127.0.0.1:" + std::to_string(serve::freePort()) + "/Velmora/Servers/";
  eng::Log::clearCapture();
  ASSERT_TRUE(download("srv", "Q73100003"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_TRUE(loader->playedFromCache());
  EXPECT_TRUE(logged("the stored copy of srv/Q73100003 is played"));
  EXPECT_EQ(label->text, "Server unreachable: playing the stored copy");
  EXPECT_EQ(Balance::GamePath, "Q73100003");
  EXPECT_EQ(Balance::imagesDict.size(), pictures);
  EXPECT_TRUE(Balance::mapSprite);
  EXPECT_FALSE(Balance::quizList.empty());

  // A damaged cached file is never used: offline, the load fails and the game stays.
  std::ofstream(cached("Q73100002") / "game_sprite.jpg", std::ios::trunc) << "damaged";
  ASSERT_TRUE(download("srv", "Q73100002"));
  EXPECT_EQ(heard->failed, "082_messageServer_5");
  EXPECT_EQ(Balance::GamePath, "Q73100003");
}

TEST_F(LoadWWWTest, TheCacheKeepsUnderItsLimitByEvictingTheLeastRecentlyUsedGame) {
  makeScene();
  ASSERT_TRUE(download("srv", "Q73100002"));
  ASSERT_TRUE(download("srv", "Q73100003"));
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  // Everything in the cache less the folder of Q73100003, which leaves the size of Q73100002. This
  // works because these two games are all the cache holds.
  const std::uint64_t a = cacheBytes() - [] {
    std::uint64_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(cached("Q73100003")))
      if (e.is_regular_file()) n += e.file_size();
    return n;
  }();
  const std::uint64_t b = cacheBytes() - a;
  // Room for either game, not for both.
  auto s = config::current();
  // The larger game and half the smaller: with 600 and 400 bytes the limit is 800, enough for
  // either but less than the 1000 of both.
  s.cacheBytes = std::max(a, b) + std::min(a, b) / 2;
  config::setCurrent(s, true);
  ASSERT_TRUE(download("srv", "Q73100002"));  // now the most recently used
  ASSERT_EQ(heard->ended, 1) << heard->failed;
  EXPECT_TRUE(fs::exists(cached("Q73100002")));
  EXPECT_FALSE(fs::exists(cached("Q73100003")));
  EXPECT_LE(cacheBytes(), s.cacheBytes);
  // The order of use is now reversed, so the other game has to go.
  ASSERT_TRUE(download("srv", "Q73100003"));
  EXPECT_FALSE(fs::exists(cached("Q73100002")));
  EXPECT_TRUE(fs::exists(cached("Q73100003")));
  EXPECT_LE(cacheBytes(), s.cacheBytes);

  // A game larger than the whole cache is played but not kept.
  s.cacheBytes = std::min(a, b) / 2;
  config::setCurrent(s, true);
  ASSERT_TRUE(download("srv", "Q73100002"));
  EXPECT_EQ(heard->ended, 1) << heard->failed;
  // The copy of Q73100003 has to go as well, or the total checked next would still be over the
  // limit.
  EXPECT_FALSE(fs::exists(cached("Q73100002")));
  EXPECT_LE(cacheBytes(), s.cacheBytes);
}

}  // namespace

// The packaged demo tree: every game of every server (and the user game) downloads in both
// languages in local mode, and one of them is played to a winner.
class DemoTreeTest : public LoadWWWTest {
 protected:
  void SetUp() override {
    LoadWWWTest::SetUp();
    // Must follow the base SetUp(), which chose the web server; these settings replace that
    // choice.
    config::setCurrent(config::Settings{}, true);  // no host: the packaged tree
  }
};

TEST_F(DemoTreeTest, EveryGameOfThePackagedTreeDownloadsInBothLanguages) {
  makeScene();
  const fs::path servers = config::localTree() / "Velmora/Servers";
  int games = 0;
  for (const auto& server : fs::directory_iterator(servers)) {
    if (!server.is_directory()) continue;
    for (const auto& game : fs::directory_iterator(server.path())) {
      if (!game.is_directory()) continue;
      for (const char* lang : {"ru", "en"}) {
        // Set before the download, because the language decides which document is asked for.
        Balance::setLanguage(lang);
        const std::string name =
            server.path().filename().string() + "/" + game.path().filename().string();
        ASSERT_TRUE(download(server.path().filename().string(), game.path().filename().string()))
            << name;
        EXPECT_EQ(heard->ended, 1) << name << " " << lang << ": " << heard->failed;
        EXPECT_FALSE(Balance::imagesDict.empty()) << name;
        EXPECT_FALSE(Balance::soundDict.empty()) << name;
      }
      // Counted once for both languages.
      ++games;
    }
  }
  // Without this an empty tree would pass, as the loops would have nothing to check.
  EXPECT_GE(games, 7);
}

TEST_F(DemoTreeTest, AUserGameOfThePackagedTreeIsPlayedToAWinner) {
  session::PlayOptions o;
  o.game = "usergames/Q73100099";
  o.seats = {1, 1, 1};
  o.lang = "ru";
  o.haveSeed = true;
  o.seed = 1;
  const state::Status started = session::startPlay(o);
  ASSERT_TRUE(started) << started.failure().message();
  const bool over = runUntil(
      [] { return session::playState().failed || session::playState().winner != 0; }, 4 * 3600);
  session::endPlay();
  ASSERT_TRUE(over);
  EXPECT_FALSE(session::playState().failed) << session::playState().error;
  // The wait stops at any winner other than 0, so this also rules out a negative one.
  EXPECT_GT(session::playState().winner, 0);
}
