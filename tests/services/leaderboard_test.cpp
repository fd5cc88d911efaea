// The desktop leaderboard: scores kept per leaderboard in SQLite, the ten best first, the
// signed-in player remembered, and a database that cannot be used switching the service off.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "services/desktop_services.h"
#include "services/sqlite_leaderboard.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

using services::ScoreEntry;
using services::SqliteLeaderboard;

// Tests either open a leaderboard directly on dbFile() or start the whole set of services.
// TearDown stops the services before the base fixture is torn down.
class LeaderboardTest : public testing_support::HeadlessTest {
 protected:
  void TearDown() override {
    services::stopServices();
    HeadlessTest::TearDown();
  }
  std::filesystem::path dbFile() const { return dataDir / SqliteLeaderboard::fileName; }
};

// Turns the callback into a return value. This relies on reportScore() answering before it
// returns; an answer that had not come by then would read as false.
bool report(SqliteLeaderboard& board, const ScoreEntry& e) {
  bool result = false;
  board.reportScore(e, [&](bool ok) { result = ok; });
  return result;
}

TEST_F(LeaderboardTest, KeepsTheTenBestOfEachBoardFewestTurnsFirst) {
  {
    // The block closes this board before the same file is opened again below, so what is read
    // there came from the database and not from memory.
    SqliteLeaderboard board(dbFile());
    ASSERT_TRUE(board.isOn());
    EXPECT_FALSE(board.signedIn());
    // Not signed in: nothing is stored.
    EXPECT_FALSE(report(board, {"lb_a", "ann", 30, "red", "Classic", "2026-01-01"}));
    bool signed_ = false;
    board.signIn("ann", [&](bool ok) { signed_ = ok; });
    ASSERT_TRUE(signed_);
    // Twelve results for ten places: sorted, they run from 12 to 70, and 60 and 70 drop out. Both
    // 12s stay, so equal results of one player are not merged.
    const int turns[] = {40, 12, 33, 12, 25, 60, 18, 45, 19, 22, 50, 70};
    for (int t : turns)
      ASSERT_TRUE(report(board, {"lb_a", "ann", t, "green", "Modern", "2026-12-23"}));
    // One turn would lead the other leaderboard if the two were mixed. The entry names bob while
    // ann is signed in, and it is stored all the same.
    ASSERT_TRUE(report(board, {"lb_b", "bob", 1, "blue", "Classic", "2026-12-23"}));
  }
  // A fresh run reads the same database: the player is still signed in.
  SqliteLeaderboard board(dbFile());
  ASSERT_TRUE(board.isOn());
  EXPECT_TRUE(board.signedIn());
  EXPECT_EQ(board.userName(), "ann");
  // The 0 is the seat count. The entries above never set theirs, and they are found under 0.
  const auto top = board.top({"lb_a", "Modern", 0}, 10);
  ASSERT_EQ(top.size(), 10u);
  std::vector<std::int64_t> got;
  for (const auto& e : top) got.push_back(e.turns);
  EXPECT_EQ(got, (std::vector<std::int64_t>{12, 12, 18, 19, 22, 25, 33, 40, 45, 50}));
  EXPECT_EQ(top[0].player, "ann");
  EXPECT_EQ(top[0].seatColour, "green");
  EXPECT_EQ(top[0].rules, "Modern");
  EXPECT_EQ(top[0].date, "2026-12-23");
  EXPECT_EQ(board.top({"lb_b", "Classic", 0}, 10).size(), 1u);
  EXPECT_TRUE(board.top({"lb_none", "Classic", 0}, 10).empty());
}

// One leaderboard ranks Classic and Modern games, and games of each seat count, apart; a
// database kept before seat counts were stored opens with its results at 0 seats.
TEST_F(LeaderboardTest, RulesAndSeatCountsRankApart) {
  {
    // The table is written by hand in the older layout, without a seat count, and closed before
    // the leaderboard opens it and has to bring it up to date.
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(dbFile().c_str(), &old), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(old,
                           "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard TEXT NOT NULL,"
                           " player TEXT NOT NULL, turns INTEGER NOT NULL, seat_colour TEXT NOT"
                           " NULL, rules TEXT NOT NULL, played_on TEXT NOT NULL);"
                           "INSERT INTO scores VALUES (1, 'lb', 'old', 9, 'red', 'Classic',"
                           " '2026-01-01')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(old);
  }
  SqliteLeaderboard board(dbFile());
  ASSERT_TRUE(board.isOn());
  // An empty callback is allowed when the result is not needed.
  board.signIn("ann", {});
  // The 3-seat result of 10 and the Modern one of 15 both beat the 2-seat Classic 20 and 30. A
  // query that ignored seats or rules would therefore put one of them in the wrong list.
  struct Row {
    const char* rules;
    int players;
    int turns;
  } rows[] = {{"Classic", 2, 20}, {"Classic", 3, 10}, {"Modern", 2, 15}, {"Classic", 2, 30}};
  for (const Row& r : rows) {
    ScoreEntry e{"lb", "ann", r.turns, "red", r.rules, "2026-12-23"};
    e.players = r.players;
    ASSERT_TRUE(report(board, e));
  }
  auto turnsOf = [&](const char* rules, int players) {
    std::vector<std::int64_t> got;
    for (const auto& e : board.top({"lb", rules, players}, 10)) got.push_back(e.turns);
    return got;
  };
  EXPECT_EQ(turnsOf("Classic", 2), (std::vector<std::int64_t>{20, 30}));
  EXPECT_EQ(turnsOf("Classic", 3), (std::vector<std::int64_t>{10}));
  EXPECT_EQ(turnsOf("Modern", 2), (std::vector<std::int64_t>{15}));
  // The old row shows up only here: its 9 turns would have come first in the 2-seat and 3-seat
  // Classic lists above.
  EXPECT_EQ(turnsOf("Classic", 0), (std::vector<std::int64_t>{9}));
}

TEST_F(LeaderboardTest, StoresTextAsDataNotAsStatements) {
  SqliteLeaderboard board(dbFile());
  // Pasted into a statement, the quote would end the text and the rest would run as SQL. The
  // leaderboard's name carries a quote as well, so both the insert and the query are tried.
  board.signIn("x'); DROP TABLE scores; --", {});
  ASSERT_TRUE(report(board, {"lb'a", board.userName(), 5, "red", "Classic", "2026-12-23"}));
  const auto top = board.top({"lb'a", "Classic", 0}, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].player, "x'); DROP TABLE scores; --");
}

TEST_F(LeaderboardTest, ADatabaseThatCannotBeUsedTurnsTheServiceOffForTheRun) {
  struct Case {
    const char* name;
    // Spoils the case's own folder and returns the path the services are to start with, which need
    // not be that folder.
    std::function<std::filesystem::path(const std::filesystem::path&)> prepare;
  };
  // Declared outside the cases because the connection has to stay open while the services start;
  // closing it would release the lock.
  sqlite3* holder = nullptr;
  const Case cases[] = {
      {"data folder cannot be made",
       [](const std::filesystem::path& dir) {
         std::ofstream(dir / "plain-file") << "x";
         // Nothing can be created beneath a plain file, so making this folder fails whatever the
         // user's rights.
         return dir / "plain-file" / "velmora";
       }},
      {"not a database",
       [](const std::filesystem::path& dir) {
         // The bytes lack the header every SQLite file begins with, so the file is refused when it
         // is read.
         std::ofstream(dir / SqliteLeaderboard::fileName) << std::string(4096, 'z');
         return dir;
       }},
      {"locked by another program",
       [&holder](const std::filesystem::path& dir) {
         const auto file = dir / SqliteLeaderboard::fileName;
         EXPECT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
         // The table is created before the transaction starts. The exclusive transaction is then
         // left open on purpose, which keeps other connections from using the database.
         EXPECT_EQ(
             sqlite3_exec(holder, "CREATE TABLE t (x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
         return dir;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = dataDir / c.name;
    std::filesystem::create_directories(dir);
    const auto folder = c.prepare(dir);
    // The log is cleared for each case, so the message found below cannot come from the one
    // before.
    eng::Log::clearCapture();
    services::startDesktopServices(folder);
    EXPECT_FALSE(Balance::onGoogle);
    EXPECT_FALSE(services::gameServices().isOn());
    EXPECT_TRUE(logged("Leaderboard off for this run"));
    // Asking a service that is off for its results is allowed and gives an empty list, so callers
    // need no check of their own.
    EXPECT_TRUE(services::gameServices().top({"lb", "Classic", 2}, 10).empty());
    services::stopServices();
  }
  sqlite3_close(holder);
  // A usable folder turns it on.
  services::startDesktopServices(dataDir / "fine");
  // The failures must not stick: a later start in the same process turns the flag on again.
  EXPECT_TRUE(Balance::onGoogle);
}

}  // namespace
