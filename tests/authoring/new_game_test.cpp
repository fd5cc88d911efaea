/*
 * Holds makeNewGame to two promises: a game it makes passes the checker without even a warning,
 * and a request it refuses leaves no folder in the parent. Both tests work on real folders and
 * look at the result on disk.
 */
#include "authoring/new_game.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/checker.h"
#include "authoring/game_package.h"
#include "authoring/mini_game.h"

namespace fs = std::filesystem;

TEST(NewGame, EveryShapeChecksWithNoFinding) {
  struct Case {
    int points;
    bool quiz;
    std::vector<std::string> langs;
  };
  const fs::path dir = testing_support::freshFolder("new_games");
  int n = 0;
  for (const Case& c : {Case{20, true, {"ru", "en"}}, Case{2, false, {"en"}},
                        Case{200, true, {"ru"}}, Case{10, false, {"en", "ru"}}}) {
    SCOPED_TRACE(c.points);
    authoring::NewGameOptions o;
    // Each case needs its own id, as all of them go into one parent and an existing folder is
    // refused.
    o.id = "HNEW0000" + std::to_string(++n);
    o.parent = dir;
    o.points = c.points;
    o.quiz = c.quiz;
    o.langs = c.langs;
    const authoring::NewGameResult r = authoring::makeNewGame(o);
    ASSERT_TRUE(r.ok) << r.error;
    const authoring::CheckReport check = authoring::checkGame(r.folder);
    EXPECT_TRUE(check.findings.empty()) << check.text();
    EXPECT_EQ(fs::exists(r.folder / "quiz_xml_ru.xml"), c.quiz);
    // One note for each of the two languages not asked for: one for {en}, none for both.
    EXPECT_EQ(r.notes.size(), 2 - c.langs.size());
    // A language not asked for carries the first one's texts.
    const std::string ru = *authoring::readFile(r.folder / "game_xml_ru.xml");
    // Without ru in the list the Russian document must hold the English name, and with ru it must
    // not.
    EXPECT_EQ(ru.find("<gamename>New game") != std::string::npos,
              std::count(c.langs.begin(), c.langs.end(), "ru") == 0);
  }
}

TEST(NewGame, RefusesWhatItCannotMakeAndLeavesNothingBehind) {
  const fs::path dir = testing_support::freshFolder("new_refused");
  authoring::NewGameOptions o;
  o.parent = dir;
  o.id = "HNEW00001";
  for (int points : {authoring::kNewGameMinPoints - 1, authoring::kNewGameMaxPoints + 1}) {
    o.points = points;
    const auto r = authoring::makeNewGame(o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("--points: 2 to 200, not " + std::to_string(points)), std::string::npos);
  }
  o.points = authoring::kNewGameMaxPoints;
  ASSERT_TRUE(authoring::makeNewGame(o).ok);
  const auto again = authoring::makeNewGame(o);
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.error.find("already exists"), std::string::npos);
  o.id = "no/such";
  EXPECT_FALSE(authoring::makeNewGame(o).ok);
  // Only the folder of the one successful call may be there; a part left by a refused one would
  // raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
