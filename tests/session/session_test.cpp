// The session below the command line: a game is found before anything changes, a game folder
// reads only its own files, and one reset takes back every process-wide hook and cache.
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "content/game_cache.h"
#include "engine/core/engine.h"
#include "scenes/game_scene.h"
#include "session/record_writer.h"
#include "state/balance.h"
#include "state/build_cache.h"
#include "state/config.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

class SessionTest : public testing_support::HeadlessTest {
 protected:
  // Starts the game and runs until it has been read (or failed).
  bool load(const std::string& game) {
    session::PlayOptions o;
    o.game = game;
    o.seats = {1, 1};
    o.haveSeed = true;
    o.seed = 3;
    o.quiet = true;
    if (!session::startPlay(o)) return false;
    return runUntil([] { return session::playState().loaded || session::playState().failed; }, 30);
  }
};

TEST_F(SessionTest, ABadGameIsRefusedBeforeAnythingChanges) {
  fs::create_directories(dataDir / "bad name");
  const fs::path root = engine().resources.root();
  Balance::gameID = "EARLIER";
  const std::vector<std::string> games = {"a/b/c", "../b", "", "x;y",
                                          (dataDir / "bad name").string()};
  for (const std::string& game : games) {
    const auto found = session::findGame(game);
    EXPECT_FALSE(found) << game;
    EXPECT_FALSE(found.failure().what.empty()) << game;
    session::PlayOptions o;
    o.game = game;
    o.seats = {1, 1};
    EXPECT_FALSE(session::startPlay(o)) << game;
  }
  EXPECT_EQ(engine().resources.root(), root);
  EXPECT_EQ(Balance::gameID, "EARLIER");
}

// Every way of naming a game comes to one reference; a game of a server has a folder on this
// device only in the packaged tree (local mode) or as a whole, matching offline copy.
TEST_F(SessionTest, FolderIdentifierAndServerGameResolveToOneReference) {
  const fs::path folder = dataDir / "mine" / "G7";
  fs::create_directories(folder);
  const fs::path cache = dataDir / "cache";
  content::GameCache::setRoot(cache);
  struct Case {
    std::string game;
    bool remote;
    std::string name;
    fs::path folder;
  };
  config::Settings remote;
  remote.serverHost = "games.example.org";
  const Case cases[] = {
      {"Q73100001", false, "Q73100001", engine().resources.root() / "Q73100001"},
      {folder.string(), false, "G7", folder},
      {"adventure/W20001", false, "adventure/W20001",
       config::Settings{}.serverFolder() / "adventure/W20001"},
      {"usergames/Q73100099", false, "usergames/Q73100099",
       config::Settings{}.serverFolder() / "usergames/Q73100099"},
      {"srv/G1", true, "srv/G1", {}},
  };
  for (const Case& c : cases) {
    config::setCurrent(c.remote ? remote : config::Settings{}, true);
    const auto found = session::findGame(c.game);
    ASSERT_TRUE(found) << c.game << ": " << found.failure().message();
    EXPECT_EQ(found->name(), c.name);
    EXPECT_EQ(found->folder, c.folder) << c.game;
  }
  // A whole cached copy is the folder until one of its files no longer matches.
  content::GameCache copy("srv", "G1", "en");
  content::GameCache::File doc;
  doc.bytes = {'<', 'g', '/', '>'};
  ASSERT_EQ(copy.store({{"game_xml_en.xml", doc}}, 1 << 20), "");
  EXPECT_EQ(session::findGame("srv/G1")->folder, copy.folder());
  std::ofstream(copy.folder() / "game_xml_en.xml") << "<changed/>";
  EXPECT_TRUE(session::findGame("srv/G1")->folder.empty());
  EXPECT_FALSE(session::findGame("adventure/W20001/x"));
  config::setCurrent(config::Settings{}, true);
  content::GameCache::setRoot({});
}

// A folder named like a game of the collection takes nothing from that game: an empty one
// cannot be read, one without its pictures and sounds plays without them.
TEST_F(SessionTest, AGameFolderReadsOnlyItsOwnFiles) {
  const fs::path shipped = eng::defaultAssetsDir() / "Resources" / "Q73100001";
  const fs::path empty = dataDir / "empty" / "Q73100001";
  fs::create_directories(empty);
  EXPECT_TRUE(load(empty.string()));
  EXPECT_TRUE(session::playState().failed);
  EXPECT_EQ(Balance::GamePath, "Q73100001") << "the initial value, not a new game";

  const fs::path bare = dataDir / "bare" / "Q73100001";
  fs::create_directories(bare);
  for (const char* f : {"game_xml_en.xml", "game_xml_ru.xml"}) fs::copy_file(shipped / f, bare / f);
  ASSERT_TRUE(load(bare.string()));
  ASSERT_FALSE(session::playState().failed) << session::playState().error;
  EXPECT_EQ(Balance::mapSprite, nullptr);
  ASSERT_FALSE(Balance::imagesDict.empty());
  for (const auto& [key, picture] : Balance::imagesDict) EXPECT_EQ(picture, nullptr) << key;
  ASSERT_FALSE(Balance::soundDict.empty());
  for (const auto& [key, clip] : Balance::soundDict) EXPECT_EQ(clip, nullptr) << key;
  EXPECT_TRUE(logged("picture not found: Q73100001/game_sprite"));
}

TEST_F(SessionTest, OneResetTakesBackEveryHookAndCache) {
  ASSERT_TRUE(load("Q73100001"));
  ASSERT_TRUE(runUntil([] { return eng::find("kubic") != nullptr; }, 30));
  MyKubic::scriptedValues = {4};
  EXPECT_TRUE(GameLogic::turnObserver && GameLogic::boardRefusedHandler);
  int made = 0;
  state::BuildCache::get<int>("probe", "", [&made] { return ++made; });
  session::resetForTests();
  EXPECT_FALSE(GameLogic::turnObserver);
  EXPECT_FALSE(GameLogic::boardRefusedHandler);
  EXPECT_TRUE(MyKubic::scriptedValues.empty());
  EXPECT_FALSE(session::playState().loaded);
  state::BuildCache::get<int>("probe", "", [&made] { return ++made; });
  EXPECT_EQ(made, 2);
}

TEST_F(SessionTest, AReplayPlaysTheReadGameAgainWithNewSeats) {
  ASSERT_TRUE(load("Q73100001"));
  ASSERT_TRUE(session::runHeadless(7200));
  session::PlayOptions o;
  o.seats = {1, 1, 1, 1};
  o.rules.modern = true;
  o.haveSeed = true;
  o.seed = 9;
  int turns = 0;
  o.onTurn = [&turns](const GameLogic::TurnRecord&) { ++turns; };
  session::replay(o);
  ASSERT_TRUE(session::runHeadless(7200)) << session::playState().error;
  EXPECT_EQ(Balance::numPlayers, 4);
  EXPECT_TRUE(Balance::optOnTwoPg);
  EXPECT_EQ(turns, session::playState().turns);
}

// Games one after another enter the game scene as it was built instead of building it: each
// plays frame for frame as in a scene built for it, after a game won, one cut off in the
// middle of a turn, and a change of rules.
TEST_F(SessionTest, GamesInTheSceneAsBuiltPlayAsInAFreshScene) {
  struct Game {
    std::string id;
    std::uint64_t seed;
    bool modern;
    float cutAfter;  // simulated seconds; 0: to the win
  };
  const std::vector<Game> games = {
      {"Q73100002", 1, false, 0},     {"Q73100002", 2, true, 37.3f}, {"Q73100002", 3, true, 0},
      {"Q73100002", 4, false, 61.1f}, {"Q73100002", 5, false, 0},    {"Q73100003", 6, false, 0},
      {"Q73100003", 7, true, 0},
  };
  // Every turn's record line and the frame it ended in, counted from the replay.
  auto play = [this](const Game& g, std::uint64_t* logic) {
    std::vector<std::string> lines;
    session::PlayOptions o;
    o.seats = {1, 1, 1};
    o.rules.modern = g.modern;
    o.haveSeed = true;
    o.seed = g.seed;
    const std::uint64_t from = engine().time.frameCount;
    o.onTurn = [&lines, from](const GameLogic::TurnRecord& r) {
      lines.push_back(std::to_string(eng::time().frameCount - from) + " " +
                      session::recordFields(r));
    };
    session::replay(o);
    headless.step(2);
    *logic = eng::find("GameLogic")->id();
    if (g.cutAfter > 0)
      runFor(g.cutAfter);
    else
      EXPECT_TRUE(session::runHeadless(7200)) << g.id << " " << g.seed;
    session::endPlay();
    return lines;
  };
  std::vector<std::vector<std::string>> asBuilt, fresh;
  std::vector<std::uint64_t> logics[2];
  for (int pass = 0; pass < 2; ++pass) {
    // Both passes from a fresh process state; the second builds the scene for every game.
    if (pass == 1) {
      TearDown();
      SetUp();
      eng::scenes().registerScene(scene::game, buildGameScene);
    }
    std::string loaded;
    for (const Game& g : games) {
      if (g.id != loaded) {
        ASSERT_TRUE(load(loaded = g.id));
      }
      std::uint64_t logic = 0;
      (pass == 0 ? asBuilt : fresh).push_back(play(g, &logic));
      logics[pass].push_back(logic);
    }
  }
  ASSERT_EQ(asBuilt.size(), fresh.size());
  for (size_t i = 0; i < games.size(); ++i) {
    EXPECT_FALSE(asBuilt[i].empty()) << i;
    EXPECT_EQ(asBuilt[i], fresh[i]) << games[i].id << " seed " << games[i].seed;
  }
  // The first pass entered one scene again within each game's run of games; the second built
  // a new one each time.
  EXPECT_EQ(logics[0][1], logics[0][2]);
  EXPECT_EQ(logics[0][5], logics[0][6]);
  EXPECT_NE(logics[1][1], logics[1][2]);
}

}  // namespace
