#include <gtest/gtest.h>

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
      std::string error;
      return authoring::sessionRunner(folder.string(), 3, {}, 40, error, fairDie);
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
