// The window's game kept as it is played: a game the menu starts writes every finished turn to
// the data folder; after the program stops mid-game the menu can continue it, and the game
// goes on at the same turn with the same positions, its file whole.
#include "session/kept_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/turn_script.h"
#include "session/session.h"
#include "state/balance.h"
#include "state/rule_set.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class KeptGameTest : public testing_support::HeadlessTest {
 protected:
  // The game read as the catalogue reads it, then started from the menu with two computers.
  void startFromMenu(const std::string& game) {
    session::PlayOptions o;
    o.game = game;
    o.seats = {1, 1};
    o.quiet = true;
    ASSERT_TRUE(session::startPlay(o));
    ASSERT_TRUE(runUntil([] { return session::playState().loaded; }, 30));
    session::endPlay();
    state::seatPlayers({true, true});
    Balance::SetReset();
    eng::loadScene(scene::game);
  }
};

}  // namespace

TEST_F(KeptGameTest, AGameLeftMidwayContinuesAtTheSameTurnWithItsFileWhole) {
  startFromMenu("Q73100002");
  const auto kept = session::keptGamePath();
  ASSERT_TRUE(runUntil([&] { return Balance::numHod >= 8; }, 600));
  const std::string before = slurp(kept);
  int positions[9];
  for (int t = 1; t <= 8; ++t) positions[t] = Balance::currentPos[static_cast<size_t>(t)];
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 9);
  EXPECT_TRUE(session::canContinue("Q73100002"));
  EXPECT_FALSE(session::canContinue("Q73100001"));

  // The program stops here; the menu continues the game.
  ASSERT_TRUE(session::continueKeptGame());
  EXPECT_TRUE(board::TurnScript::active());
  ASSERT_TRUE(runUntil([] { return !board::TurnScript::active(); }, 600));
  EXPECT_FALSE(session::playState().failed) << session::playState().error;
  EXPECT_EQ(Balance::numHod, 8);
  for (int t = 1; t <= 8; ++t)
    EXPECT_EQ(Balance::currentPos[static_cast<size_t>(t)], positions[t]) << t;
  EXPECT_EQ(slurp(kept), before);
  // It goes on, and once won moves into the history.
  ASSERT_TRUE(runUntil([] { return session::playState().winner != 0; }, 3600));
  step(2);
  EXPECT_FALSE(std::filesystem::exists(kept));
  const std::string last = slurp(session::lastFinishedGame());
  EXPECT_EQ(last.rfind(before, 0), 0u);
  EXPECT_NE(last.find("\"winner\":"), std::string::npos);
}
