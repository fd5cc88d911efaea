#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "authoring/balance_report.h"

namespace {

// A report whose played mean turns lie `shift` away from the exact 40.
authoring::BalanceReport report(double shift, bool fairDie) {
  authoring::BalanceReport r;
  r.game = "G";
  r.options.seats = 2;
  r.options.games = 1000;
  r.options.fairDie = fairDie;
  r.exact.available = true;
  r.exact.turnsMean = 40;
  r.exact.win = {0.5, 0.5};
  r.played.games = 1000;
  r.played.turnsMean = 40 + shift;
  r.played.turnsCi95 = {39.5 + shift, 40.5 + shift};
  r.played.win = {0.5, 0.5};
  r.played.winCi95 = {{0.47, 0.53}, {0.47, 0.53}};
  return r;
}

}  // namespace

TEST(ReportText, SaysWhichDiePlayedAndWhyTheGamesOwnMovesTheAnswer) {
  struct Case {
    double shift;
    bool fair;
    const char* die;
    bool why;
  };
  // 0.5 is the edge of the interval: the exact mean still lies inside it.
  for (const Case& c :
       {Case{0, false, "the game's own die", false}, Case{0.5, false, "the game's own die", false},
        Case{0.6, false, "the game's own die", true}, Case{0.6, true, "a fair die", false}}) {
    SCOPED_TRACE(c.shift);
    const authoring::BalanceReport r = report(c.shift, c.fair);
    const std::string text = r.text();
    EXPECT_NE(text.find("As played (1000 games, " + std::string(c.die) + ","), std::string::npos)
        << text;
    EXPECT_EQ(text.find("keeps a repeat of the last value only 3 times in 10") != std::string::npos,
              c.why)
        << text;
    const auto j = nlohmann::json::parse(r.json());
    EXPECT_EQ(j["played"]["die"], c.fair ? "fair" : "game");
    EXPECT_EQ(j["played"].contains("die_note"), c.why);
  }
  // A seat's chance out of its interval is reason enough.
  authoring::BalanceReport r = report(0, false);
  r.exact.win = {0.54, 0.46};
  EXPECT_FALSE(r.dieNote().empty());
}
