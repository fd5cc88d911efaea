#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "authoring/exact_answer.h"
#include "authoring/game_package.h"
#include "authoring/mini_game.h"
#include "authoring/played_answer.h"
#include "authoring/session_runner.h"
#include "session/session.h"
#include "support/fixture.h"

namespace {

class Played : public testing_support::HeadlessTest {
 protected:
  void TearDown() override {
    session::endPlay();
    HeadlessTest::TearDown();
  }

  // A 40-point race with jumps forward and back, nothing else. Long enough for the game's own
  // die, whose first throws follow the computer's fixed timing, to wash out.
  std::filesystem::path jumpBoard() {
    testing_support::MiniGame g;
    g.numpoints = 40;
    g.structure.assign(40, "0");
    g.eventsmove.assign(40, "0");
    for (auto [from, to] : {std::pair{3, 9}, {12, 5}, {17, 24}, {26, 19}, {31, 37}, {38, 33}}) {
      g.structure[size_t(from - 1)] = "3";
      g.eventsmove[size_t(from - 1)] = std::to_string(to);
    }
    g.structure[39] = "9";
    for (int i = 0; i < 40; ++i)
      g.pointpos.push_back(std::to_string(-9 + (i % 10) * 2) + "|" +
                           std::to_string(-4 + (i / 10) * 2));
    g.pictureWidth = 2000;
    g.pictureHeight = 1000;
    const auto folder = testing_support::freshFolder("JUMP00001");
    g.write(folder);
    return folder;
  }

  authoring::PlayedAnswer play(const std::filesystem::path& folder, int games, int jobs,
                               std::uint64_t seed, bool fairDie = false) {
    return authoring::playedAnswer(games, jobs, seed, 3, 40, 1, [&] {
      return authoring::sessionRunner(folder.string(), 3, {}, 40, fairDie);
    });
  }
};

}  // namespace

TEST_F(Played, AgreesWithTheExactAnswerOnAJumpBoard) {
  const auto folder = jumpBoard();
  const auto doc = authoring::readPackageDocument(folder, "en");
  ASSERT_TRUE(doc.board.has_value());
  const auto exact = authoring::exactAnswer(*doc.board, 3, false, false);
  ASSERT_TRUE(exact.available) << exact.reason;

  // The real game code thrown with a fair die plays what the chain computes; the game's own
  // die (its counter and repeat filter) makes games a little shorter, so only the seats'
  // chances are held to the exact answer there.
  for (bool fair : {true, false}) {
    SCOPED_TRACE(fair ? "fair die" : "the game's own die");
    const auto played = play(folder, 600, 3, 7, fair);
    ASSERT_TRUE(played.error.empty()) << played.error;
    EXPECT_EQ(played.games, 600);
    EXPECT_EQ(played.capped, 0);
    if (fair) {
      EXPECT_GE(exact.turnsMean, played.turnsCi95.first);
      EXPECT_LE(exact.turnsMean, played.turnsCi95.second);
    }
    for (size_t s = 0; s < 3; ++s) {
      EXPECT_GE(exact.win[s], played.winCi95[s].first) << "seat " << s + 1;
      EXPECT_LE(exact.win[s], played.winCi95[s].second) << "seat " << s + 1;
    }
  }
}

TEST_F(Played, SameSeedAndJobsGiveTheSameFigures) {
  const auto folder = jumpBoard();
  const auto a = play(folder, 40, 2, 11), b = play(folder, 40, 2, 11), c = play(folder, 40, 2, 12);
  ASSERT_TRUE(a.error.empty()) << a.error;
  EXPECT_EQ(a.lengths, b.lengths);
  EXPECT_EQ(a.win, b.win);
  EXPECT_EQ(a.stops, b.stops);
  EXPECT_NE(a.lengths, c.lengths);
}

namespace {

// Five scripted games, known by their seeds: game i is won by seat i % 2 + 1 in 10 + i turns
// and ends on point i % 4; game 4 hits the turn cap. `failing` games cannot be played.
authoring::GameRunner scripted(std::uint64_t seed, std::set<int> failing = {}) {
  std::map<std::uint64_t, int> index;
  for (int i = 0; i < 5; ++i) index[authoring::gameSeed(seed, i)] = i;
  return [index, failing](std::uint64_t s) {
    const int i = index.at(s);
    authoring::PlayedGame g;
    g.failed = failing.count(i) > 0;
    g.capped = i == 4;
    g.winner = g.capped ? 0 : i % 2 + 1;
    g.turns = 10 + i;
    g.stops.assign(4, 0);
    g.stops[size_t(i % 4)] = 1;
    return g;
  };
}

}  // namespace

// Each figure has its one value, whatever the number of workers: capped games count in the
// lengths and the chances but not in the mean of the turns.
TEST(PlayedFigures, EveryFigureHasItsValueForAnyNumberOfWorkers) {
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    const auto a = authoring::playedAnswer(5, jobs, 7, 2, 3, 1, [] { return scripted(7); });
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_EQ(a.capped, 1);
    EXPECT_EQ(a.longest, 14);
    EXPECT_EQ(a.lengths, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(a.turnsMean, 11.5);
    const double half = 1.96 * std::sqrt((5.0 / 3) / 4);  // sample variance of 10..13
    EXPECT_DOUBLE_EQ(a.turnsCi95.first, 11.5 - half);
    EXPECT_DOUBLE_EQ(a.turnsCi95.second, 11.5 + half);
    EXPECT_EQ(a.win, (std::vector<double>{0.4, 0.4}));
    const double h = 1.96 * std::sqrt(0.4 * 0.6 / 5);
    EXPECT_DOUBLE_EQ(a.winCi95[0].first, 0.0);  // 0.4 - 0.43 is cut at 0
    EXPECT_DOUBLE_EQ(a.winCi95[0].second, 0.4 + h);
    EXPECT_EQ(a.stops, (std::vector<double>{0.2, 0.1, 0.1, 0.1}));
  }
}

// The failure names the first game in order that could not be played, whichever worker
// reported first.
TEST(PlayedFigures, AFailureNamesTheFirstFailedGame) {
  const auto a = authoring::playedAnswer(5, 2, 7, 2, 3, 1, [] { return scripted(7, {2, 4}); });
  EXPECT_EQ(a.error, "game 3 could not be played");
}

// At most a worker a core and as many as the memory holds, and never none.
TEST(PlayedFigures, WorkersAreBoundedByCoresAndMemory) {
  const std::uint64_t gb = 1ull << 30;
  const struct {
    int asked;
    unsigned cores;
    std::uint64_t available;
    int workers;
  } cases[] = {
      {8, 4, 10 * gb, 4},  {8, 16, 3 * gb, 3},  {8, 16, 3 * gb - 1, 2},
      {3, 16, 10 * gb, 3}, {0, 16, 10 * gb, 1}, {8, 16, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(authoring::boundedJobs(c.asked, c.cores, c.available, gb), c.workers)
        << c.asked << " " << c.cores << " " << c.available;
}
