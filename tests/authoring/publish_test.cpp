/*
 * Publishes small games into an empty tree and compares what is on disk. The fixture gives each
 * test fresh folders for games and tree; game() writes a game, run() publishes a list of them to
 * the server authors, and file() or snapshot() reads the tree back. A publish adds to what earlier
 * ones left there, so several tests publish twice and look at what was kept and what was replaced.
 * Publishing at once is tested with forked processes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "authoring/game_package.h"
#include "authoring/mini_game.h"
#include "authoring/publisher.h"

namespace fs = std::filesystem;

namespace {

// Every file of the tree with its content.
std::map<std::string, std::string> snapshot(const fs::path& tree) {
  // Only regular files are recorded, by path relative to the tree, so two snapshots are equal when
  // names and contents agree; empty folders make no difference.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(tree))
    if (e.is_regular_file())
      files[fs::relative(e.path(), tree).generic_string()] = *authoring::readFile(e.path());
  return files;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Publish : ::testing::Test {
  // gtest makes a new fixture for each test, which runs these initialisers again and so empties
  // both folders.
  fs::path games = testing_support::freshFolder("publish_games");
  fs::path tree = testing_support::freshFolder("publish_tree");

  // struct3 is the type of point 3; an x there is not a number and makes the game fail the check.
  // Calling this again with the same id writes over the game.
  fs::path game(const std::string& id, const std::string& struct3 = "0") {
    testing_support::MiniGame g;
    g.structure[2] = struct3;
    g.write(games / id);
    return games / id;
  }
  authoring::PublishResult run(std::vector<fs::path> list, const std::string& name = "") {
    authoring::PublishOptions o;
    o.games = std::move(list);
    o.tree = tree;
    o.server = "authors";
    o.name = name;
    // A fixed date, or two runs either side of midnight could give different trees.
    o.date = "24.12.2026";
    return authoring::publish(o);
  }
  std::string file(const std::string& rel) { return *authoring::readFile(tree / rel); }
};

}  // namespace

TEST_F(Publish, TwiceGivesTheSameTree) {
  const auto a = game("GAMEA0001"), b = game("GAMEB0001");
  ASSERT_TRUE(run({a, b}, "Authors' corner").ok);
  const auto first = snapshot(tree);
  EXPECT_TRUE(first.count("Velmora/Servers/authors/GAMEA0001/game_xml_en.xml"));
  EXPECT_TRUE(first.count("Velmora/Servers/authors/server_preview.jpg"));
  for (const char* lang : {"ru", "en"}) {
    const std::string list = file(std::string("Velmora/Servers/wserverlist_") + lang + ".xml");
    EXPECT_NE(list.find("<servername>Authors' corner</servername>"), std::string::npos);
    EXPECT_NE(list.find("<servernumgames>2</servernumgames>"), std::string::npos);
    EXPECT_NE(list.find("<serverupdate>24.12.2026</serverupdate>"), std::string::npos);
  }
  // No name this time: the one from the first run has to survive for the snapshots to match.
  ASSERT_TRUE(run({a, b}).ok);
  EXPECT_TRUE(snapshot(tree) == first);  // nothing added, nothing left over, the name kept
}

TEST_F(Publish, ReplacingOneGameKeepsTheOthers) {
  const auto a = game("GAMEA0001"), b = game("GAMEB0001");
  ASSERT_TRUE(run({a, b}).ok);
  const std::string aDoc = file("Velmora/Servers/authors/GAMEA0001/game_xml_en.xml");
  game("GAMEB0001", "1");  // B now has an extra throw on point 3
  // Only B is in the list, yet A must stay in the tree, in the catalogue and in the count of
  // games.
  ASSERT_TRUE(run({b}).ok);
  EXPECT_EQ(file("Velmora/Servers/authors/GAMEA0001/game_xml_en.xml"), aDoc);
  EXPECT_NE(file("Velmora/Servers/authors/GAMEB0001/game_xml_en.xml").find("0;0;1;0;0;9;"),
            std::string::npos);
  const std::string catalogue = file("Velmora/Servers/authors/myList_xml_en.xml");
  EXPECT_EQ(count(catalogue, "<game>"), 2);
  EXPECT_NE(file("Velmora/Servers/wserverlist_ru.xml").find("<servernumgames>2<"),
            std::string::npos);
}

TEST_F(Publish, AGameWithAnErrorLeavesTheTreeAsItWas) {
  const auto a = game("GAMEA0001");
  ASSERT_TRUE(run({a}).ok);
  const auto before = snapshot(tree);
  const auto bad = game("GAMEC0001", "x");
  // B is good and listed before the bad game, yet nothing of it may be published: the call takes
  // all its games or none.
  const auto r = run({game("GAMEB0001"), bad});
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0].game, "GAMEC0001");
  EXPECT_TRUE(snapshot(tree) == before);

  authoring::PublishOptions o;
  o.games = {a};
  o.tree = tree;
  o.server = "../elsewhere";
  EXPECT_FALSE(authoring::publish(o).ok);
  EXPECT_TRUE(snapshot(tree) == before);
}

TEST_F(Publish, LeavesOutUnusedFilesAndAnswersTheAvailabilityCheck) {
  testing_support::MiniGame g;
  g.images = "fox.jpg";
  g.extraFiles = {"notes.txt", "images/old.png"};
  g.write(games / "GAMEA0001");
  const auto r = run({games / "GAMEA0001"});
  ASSERT_TRUE(r.ok) << r.error;
  // Paths start with the game's id, and the order is compared too. fox.jpg is not among them
  // because the game lists it.
  EXPECT_EQ(r.leftOut,
            (std::vector<std::string>{"GAMEA0001/images/old.png", "GAMEA0001/notes.txt"}));
  const auto files = snapshot(tree);
  EXPECT_TRUE(files.count("Velmora/Servers/authors/GAMEA0001/images/fox.jpg"));
  EXPECT_FALSE(files.count("Velmora/Servers/authors/GAMEA0001/images/old.png"));
  EXPECT_FALSE(files.count("Velmora/Servers/authors/GAMEA0001/notes.txt"));
  // Exactly the two letters the client takes for "available".
  EXPECT_EQ(file("Velmora/Scripts/statistic/v3_0/check.php"), "ok");
}

TEST_F(Publish, TheBlockIsTheOneAskedForOrTheGamesOwnNamedByItsTitle) {
  const auto a = game("GAMEA0001"), b = game("GAMEB0001");
  ASSERT_TRUE(run({a}).ok);
  std::string catalogue = file("Velmora/Servers/authors/myList_xml_en.xml");
  EXPECT_NE(catalogue.find("<blockid>block_GAMEA0001</blockid><blockname>Mini</blockname>"),
            std::string::npos)
      << catalogue;

  authoring::PublishOptions o;
  o.games = {b};
  o.tree = tree;
  o.server = "authors";
  o.block = "spring";
  o.blockName = "Spring games";
  ASSERT_TRUE(authoring::publish(o).ok);
  // The new game joins a block that already exists, so the expected list holds B and then C.
  o.games = {game("GAMEC0001")};
  o.blockName.clear();  // the block keeps its name
  ASSERT_TRUE(authoring::publish(o).ok);
  catalogue = file("Velmora/Servers/authors/myList_xml_ru.xml");
  EXPECT_NE(catalogue.find("<blockid>spring</blockid><blockname>Spring games</blockname>"
                           "<blockgames><game>GAMEB0001</game><game>GAMEC0001</game></blockgames>"),
            std::string::npos)
      << catalogue;
  o.block = "no/block";
  EXPECT_NE(authoring::publish(o).error.find("--block"), std::string::npos);
}

// A board picture that is a link passes check and is published with the contents check read.
TEST_F(Publish, ALinkedFileIsPublishedAsCheckReadIt) {
  const auto a = game("GAMEA0001");
  const fs::path shared = testing_support::freshFolder("publish_shared") / "board.jpg";
  // rename works only within one file system, which holds here as both folders lie in the same
  // temporary folder.
  fs::rename(a / "game_sprite.jpg", shared);
  fs::create_symlink(shared, a / "game_sprite.jpg");
  ASSERT_TRUE(run({a}).ok);
  const fs::path copy = tree / "Velmora/Servers/authors/GAMEA0001/game_sprite.jpg";
  EXPECT_FALSE(fs::is_symlink(copy));
  EXPECT_EQ(*authoring::readFile(copy), *authoring::readFile(shared));
}

// Publishes at once to one server take turns: every game ends in both catalogues.
TEST_F(Publish, PublishesAtOnceToOneServerKeepEveryGame) {
  std::vector<fs::path> list;
  // The games are written before the first fork, so the children have only to publish.
  for (int i = 0; i < 10; ++i) list.push_back(game("GAMEC000" + std::to_string(i)));
  std::vector<pid_t> children;
  for (const fs::path& g : list) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit skips the destructors, which would remove the parent's folder while other children
    // still work, and keeps the child from going on with the tests.
    if (pid == 0) _exit(run({g}).ok ? 0 : 1);
    children.push_back(pid);
  }
  // Waiting starts only after the last fork, so that the publishes can overlap.
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (const char* lang : {"ru", "en"}) {
    const std::string catalogue =
        file(std::string("Velmora/Servers/authors/myList_xml_") + lang + ".xml");
    // The angle brackets keep a block id such as block_GAMEC0000 from counting as a second hit.
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(count(catalogue, ">GAMEC000" + std::to_string(i) + "<"), 1) << lang << i;
    EXPECT_NE(file(std::string("Velmora/Servers/wserverlist_") + lang + ".xml")
                  .find("<servernumgames>10</servernumgames>"),
              std::string::npos);
  }
}
