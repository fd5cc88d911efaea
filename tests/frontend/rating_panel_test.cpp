// The leaderboard panel of the win panel in real games: a person's win signs in and sends its
// score; a computer's win, a game without a leaderboard and an unusable database show no
// score button, and the game still ends.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "frontend/rating_gp_button.h"
#include "frontend/top_ten_panel.h"
#include "services/desktop_services.h"
#include "services/game_services.h"
#include "services/game_to_the_end.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

using RatingPanelTest = services_test::GameToTheEnd;

TEST_F(RatingPanelTest, APersonsWinSignsInOnceAndStoresItsScore) {
  services::startDesktopServices(dataDir);
  ASSERT_TRUE(Balance::onGoogle);
  playToTheEnd({0, 0});
  RatingGPbutton* rating = panel();
  ASSERT_NE(rating, nullptr);
  ASSERT_TRUE(shown("SendGPButton"));
  EXPECT_TRUE(rating->buttonSendRecord->interactable);  // sending signs in first
  EXPECT_TRUE(shown("signIn"));
  EXPECT_FALSE(shown("rating"));

  // "Send Results" before signing in asks the name (the system user name proposed; a
  // 12-letter name is kept as its first 10), then sends.
  const int winner = Balance::currentPlayer;
  const int turns = Balance::numHod;
  press(eng::find("SendGPButton"));
  ASSERT_TRUE(shown("signInPanel"));
  EXPECT_FALSE(logged("результат отправлен"));
  EXPECT_EQ(rating->nameInput->text(), RatingGPbutton::checkEng(services::systemUserName()));
  rating->nameInput->setText("Александрина");
  press(eng::find("signInPanel")->child("confirm"));
  EXPECT_TRUE(Balance::onLogin);
  EXPECT_EQ(Balance::namePlayerGoogle, "Александри");
  EXPECT_TRUE(logged("результат отправлен"));
  EXPECT_TRUE(rating->messageObject->activeSelf());
  EXPECT_EQ(rating->messageText->text, Balance::textGame["060_textsend"]);
  EXPECT_FALSE(rating->buttonSendRecord->interactable);  // one score per game
  runFor(2.1f);
  step();
  EXPECT_FALSE(rating->messageObject->activeSelf());
  EXPECT_FALSE(rating->loading->activeSelf());
  EXPECT_TRUE(shown("rating"));

  const auto top = services::gameServices().top({"lb_Q73100001", "Classic", 2}, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].player, "Александри");
  EXPECT_EQ(top[0].turns, turns);
  EXPECT_EQ(top[0].seatColour, services::seatColourName(winner));
  EXPECT_EQ(top[0].rules, "Classic");
  EXPECT_EQ(top[0].date, services::todayUtc());

  // The leaderboard picture opens the top ten.
  press(eng::find("rating"));
  ASSERT_TRUE(shown("topTenPanel"));
  auto* topPanel = eng::find("topTenPanel")->getComponent<TopTenPanel>();
  EXPECT_NE(topPanel->rows[0].player->text.find("Александри"), std::string::npos);
  EXPECT_EQ(topPanel->rows[0].turns->text, std::to_string(turns));
  EXPECT_FALSE(topPanel->rows[1].player->gameObject().activeSelf());
}

TEST_F(RatingPanelTest, NoScoreButtonWhenNoScoreCanBeSent) {
  struct Case {
    const char* name;
    std::vector<int> seats;
    bool unusableDatabase;
    bool dropLeaderboard;
  };
  const Case cases[] = {
      {"a computer won", {1, 1}, false, false},
      {"the game has no leaderboard", {0, 0}, false, true},
      {"the data folder cannot hold the database", {0, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::filesystem::path folder = dataDir;
    if (c.unusableDatabase) {
      std::ofstream(dataDir / "file") << "x";
      folder = dataDir / "file" / "velmora";
    }
    services::startDesktopServices(folder);
    playToTheEnd(c.seats, [&] {
      if (c.dropLeaderboard) Balance::liderboard.clear();
    });
    EXPECT_NE(session::playState().winner, 0);
    EXPECT_TRUE(shown("canvasWin"));
    EXPECT_FALSE(shown("SendGPButton"));
  }
}

}  // namespace
