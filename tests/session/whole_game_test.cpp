// Whole games between computer seats on the games of the collection, read as the catalogue
// reads them and played by the real game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, so
// callers that compare texts check for that first.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs games to their end and hands back the record. play() stops on a win as well as on a
// failure, so each test looks at playState() to learn which it was.
class WholeGame : public testing_support::HeadlessTest {
 protected:
  // Plays one game; returns the record file's text.
  std::string play(session::PlayOptions o) {
    // Options come by value, so these defaults never reach the caller, who can play the same
    // options again.
    if (o.seats.empty()) o.seats = {1, 1, 1, 1};
    if (!o.haveSeed) {
      o.haveSeed = true;
      o.seed = 7;
    }
    o.record = (dataDir / "record.jsonl").string();
    const state::Status started = session::startPlay(o);
    EXPECT_TRUE(started) << started.failure().message();
    EXPECT_TRUE(runUntil(
        [] { return session::playState().failed || session::playState().winner != 0; }, 7200));
    // playState() keeps its winner, error and turn count after this call; the tests read them once
    // play() has returned.
    session::endPlay();
    return slurp(o.record);
  }
};

// Only folders with an English document count as games. Directory order is unspecified, so the
// sort makes front() the same game on each call.
std::vector<std::string> collection() {
  std::vector<std::string> ids;
  for (auto& e : std::filesystem::directory_iterator(eng::defaultAssetsDir() / "Resources"))
    if (e.is_directory() && std::filesystem::exists(e.path() / "game_xml_en.xml"))
      ids.push_back(e.path().filename().string());
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(WholeGame, FourComputerSeatsFinishEveryGameInBothRuleSets) {
  const auto ids = collection();
  ASSERT_FALSE(ids.empty());
  for (const std::string& id : ids)
    for (bool modern : {false, true}) {
      SCOPED_TRACE(id + (modern ? " Modern" : " Classic"));
      // The test framework sets a fixture up once per test; doing it by hand gives each game and
      // rule set a fresh start.
      TearDown();
      SetUp();
      session::PlayOptions o;
      o.game = id;
      o.lang = "en";
      o.rules.modern = modern;
      // Modern play implies the strict end anyway, so this changes only the Classic runs.
      o.rules.strict = true;
      const std::string record = play(o);
      const auto& st = session::playState();
      ASSERT_FALSE(st.failed) << st.error;
      ASSERT_GE(st.winner, 1);
      EXPECT_LE(st.winner, 4);
      // A seat wins with either token: for seat 2 that is position 2 or 6.
      EXPECT_EQ(Balance::currentPos[st.winner] == Balance::numpointsEnd ||
                    Balance::currentPos[st.winner + 4] == Balance::numpointsEnd,
                true);
      // One line per turn, the last naming the winner.
      const size_t lines = static_cast<size_t>(std::count(record.begin(), record.end(), '\n'));
      EXPECT_EQ(lines, static_cast<size_t>(st.turns));
      // The brace and newline make the winner the last field of its line and keep 1 from matching
      // the start of a longer number.
      EXPECT_NE(record.rfind("\"winner\":" + std::to_string(st.winner) + "}\n"), std::string::npos);
    }
}

// Equal seeds must give byte-equal records from two fresh set-ups. The third run, with another
// seed, shows that the seed really steers the game.
TEST_F(WholeGame, TheSameSeedGivesTheSameRecord) {
  session::PlayOptions o;
  o.game = collection().front();
  o.lang = "ru";
  o.seed = 12345;
  o.haveSeed = true;
  o.seats = {1, 1, 1};
  const std::string first = play(o);
  TearDown();
  SetUp();
  const std::string second = play(o);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  TearDown();
  SetUp();
  o.seed = 54321;
  EXPECT_NE(play(o), first);
}

TEST_F(WholeGame, ScriptedDiceAreThrownInOrder) {
  session::PlayOptions o;
  o.game = collection().front();
  o.seats = {1, 1};
  o.dice = {6, 5, 4, 3};
  const std::string record = play(o);
  std::istringstream lines(record);
  std::string line;
  // The first four turns use up the script, one die per record line. The comma after the number
  // makes the match cover the whole value.
  for (int die : {6, 5, 4, 3}) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_NE(line.find("\"die\":" + std::to_string(die) + ","), std::string::npos) << line;
  }
}

// A well-formed name without a game is accepted by startPlay() and fails while being read; a name
// with a path in it is refused by startPlay() itself.
TEST_F(WholeGame, AGameThatCannotBeReadFails) {
  session::PlayOptions o;
  o.game = "Q00000000";
  play(o);
  EXPECT_TRUE(session::playState().failed);
  EXPECT_EQ(session::playState().winner, 0);
  o.game = "../etc";
  EXPECT_FALSE(session::startPlay(o));
}

TEST_F(WholeGame, AFolderIsPlayedFromWhereItIs) {
  session::PlayOptions o;
  o.game = (eng::defaultAssetsDir() / "Resources" / collection().front()).string();
  o.seats = {1, 1};
  play(o);
  EXPECT_FALSE(session::playState().failed) << session::playState().error;
  EXPECT_NE(session::playState().winner, 0);
}

}  // namespace

namespace {

// Works on a copy in the data folder, so the collection stays untouched.
TEST_F(WholeGame, ABoardWithoutAFinalPointCannotBePlayed) {
  const auto source = eng::defaultAssetsDir() / "Resources" / "Q73100002";
  const auto game = dataDir / "Broken01";
  std::filesystem::copy(source, game, std::filesystem::copy_options::recursive);
  // No language is chosen below, so both documents are changed and the result does not depend on
  // which one is read.
  for (const char* lang : {"en", "ru"}) {
    const auto doc = game / (std::string("game_xml_") + lang + ".xml");
    std::string text = slurp(doc);
    const size_t a = text.find("<struct>"), b = text.find("</struct>");
    ASSERT_NE(a, std::string::npos);
    std::string structure = text.substr(a, b - a);
    // With each 9 in the structure turned into 0 the board has no final point. The length stays
    // the same and the text outside the element is left alone.
    std::replace(structure.begin(), structure.end(), '9', '0');
    text.replace(a, b - a, structure);
    std::ofstream(doc, std::ios::binary) << text;
  }
  session::PlayOptions o;
  o.game = game.string();
  o.seats = {1, 1};
  play(o);
  EXPECT_TRUE(session::playState().failed);
  EXPECT_NE(session::playState().error.find("no final point"), std::string::npos)
      << session::playState().error;
}

}  // namespace
