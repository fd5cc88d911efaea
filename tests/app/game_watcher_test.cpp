/*
 * Edits a game's document while the game is running and checks that the watcher restarts it, with
 * a band on screen for as long as the document is faulty. The test plays a copy in the data
 * directory, so the assets stay untouched. It calls reload() once, to start; after each edit it
 * only lets time run, so the later restarts must come from the watcher.
 */
#include "app/game_watcher.h"

#include <fstream>

#include "app/scenes.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

class GameWatcherTest : public testing_support::HeadlessTest {};

// The text in from must occur in the file: otherwise find returns npos and replace throws
// std::out_of_range.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text.replace(text.find(from), from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST_F(GameWatcherTest, AChangeRestartsTheGameAndAFaultIsShownUntilItIsMended) {
  const fs::path folder = dataDir / "Q73100003";
  fs::copy(eng::defaultAssetsDir() / "Resources/Q73100003", folder, fs::copy_options::recursive);
  velmora::registerScenes();
  session::PlayOptions o;
  o.game = folder.string();
  o.seats = {1, 1};
  velmora::GameWatcher& w = velmora::watchGame(folder, o);
  w.reload();
  ASSERT_TRUE(runUntil([] { return session::playState().loaded; }, 10));
  EXPECT_FALSE(w.band->gameObject().activeSelf());
  runFor(2);

  // A point type that is not a number: the game stops with the checker's line on screen.
  replaceIn(folder / "game_xml_en.xml", "<struct>0;", "<struct>x;");
  runFor(0.6f);
  EXPECT_EQ(w.restarts, 2);
  EXPECT_TRUE(w.band->gameObject().activeSelf());
  EXPECT_NE(w.message->text.find("<struct> point 1: point type \"x\" is not a number"),
            std::string::npos)
      << w.message->text;

  // Mended: the game starts again, at the same seats, within a second.
  replaceIn(folder / "game_xml_en.xml", "<struct>x;", "<struct>0;");
  runFor(0.6f);
  // Mending the file adds exactly one restart to the 2 counted after the fault.
  EXPECT_EQ(w.restarts, 3);
  EXPECT_FALSE(w.band->gameObject().activeSelf());
  ASSERT_TRUE(runUntil([] { return session::playState().loaded; }, 10));
  EXPECT_EQ(Balance::numPlayers, 2);
  session::endPlay();
}
