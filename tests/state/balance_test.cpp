// The shared store: initial values, fixed tables, first-use initialisation and SetReset.
#include "state/balance.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "support/fixture.h"

namespace {

using testing_support::HeadlessTest;

// Checks the static fields of Balance that the program shares: their starting values, the fixed
// lookup tables, first-use initialisation and what SetReset clears. The tests write straight into
// those fields and read them back, calling resetForTests or SetReset in between where a return to
// known values is the thing being checked. Nothing here undoes the writes afterwards, so a test
// that expects starting values depends on being handed a fresh store.
class BalanceTest : public HeadlessTest {};

TEST_F(BalanceTest, ArraysStartWithTheirLengthsAndContents) {
  // Slot 0 holds 0 while the eight slots after it start at 1. Comparing whole vectors pins the
  // length and that odd first entry together.
  EXPECT_EQ(Balance::currentPos, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 1, 1}));
  EXPECT_EQ(Balance::kubicTmp, (std::vector<int>{0, 1, 2, 3, 4}));
  // The loop goes over pointers, so it compares the store's own vectors and not copies of them.
  for (auto* seats : {&Balance::povtorEvents, &Balance::currentFishka, &Balance::onPlayersBT,
                      &Balance::onHodCheck, &Balance::onDisablePlayers})
    EXPECT_EQ(*seats, std::vector<int>(5, 0));
  for (auto* tokens : {&Balance::numWinDown, &Balance::onCarousel, &Balance::carouselPoint_1,
                       &Balance::carouselPoint_2})
    EXPECT_EQ(*tokens, std::vector<int>(9, 0));
  EXPECT_EQ(Balance::currentQuest, std::vector<int>(16, 0));
  EXPECT_EQ(Balance::hodArray.size(), 1000u);
  EXPECT_EQ(Balance::arrName.size(), 4u);
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_EQ(Balance::currentPlayer, 1);
  EXPECT_EQ(Balance::nVer, "3.08");
  EXPECT_EQ(Balance::GamePath, "Q73100001");
  EXPECT_EQ(Balance::serverId, "none");
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, 1.6f);
  EXPECT_EQ(Balance::transformSprite, myTransform{});
}

TEST_F(BalanceTest, ColoursPerSeatAndAnswers) {
  // Both lists are indexed by seat, with black in slot 0. The kubic shades are darker versions of
  // the fishka ones: seat 1 has red 220 against 255, seat 4 has 130 against 255 in red and blue.
  const std::vector<eng::Color> kubic = {
      {0, 0, 0, 255}, {220, 0, 0, 255}, {0, 0, 200, 255}, {0, 100, 0, 255}, {130, 0, 130, 255}};
  const std::vector<eng::Color> fishka = {
      {0, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 200, 0, 255}, {255, 0, 255, 255}};
  EXPECT_EQ(Balance::myColorKubic, kubic);
  EXPECT_EQ(Balance::myColorFishka, fishka);
  EXPECT_EQ(Balance::offSelectAnswer, (eng::Color{235, 235, 235, 255}));
  EXPECT_EQ(Balance::onSelectAnswer, (eng::Color{255, 255, 0, 255}));
  EXPECT_EQ(Balance::trueAnswer, (eng::Color{0, 255, 0, 255}));
  EXPECT_EQ(Balance::foulAnswer, (eng::Color{255, 0, 0, 255}));
}

TEST_F(BalanceTest, DieTables) {
  // Indices count from 0 but the numbers in the names count from 1, so row 1, column 2 holds
  // napr_002_003.
  EXPECT_EQ(Balance::arrNameAnim[0][0], "napr_001_001");
  EXPECT_EQ(Balance::arrNameAnim[1][2], "napr_002_003");
  EXPECT_EQ(Balance::arrNameAnim[4][7], "napr_005_008");
  // A set drops duplicates, so 40 entries, five rows of eight, means that no name occurs twice.
  std::set<std::string> names;
  for (auto& row : Balance::arrNameAnim) names.insert(row.begin(), row.end());
  EXPECT_EQ(names.size(), 40u);

  EXPECT_EQ(Balance::arrWinAnim[0], (std::array<int, 8>{5, 6, 4, 4, 5, 4, 1, 1}));
  EXPECT_EQ(Balance::arrWinAnim[4], (std::array<int, 8>{1, 3, 2, 1, 2, 2, 1, 3}));
  for (auto& row : Balance::arrWinAnim)
    for (int face : row) EXPECT_TRUE(face >= 1 && face <= 6) << face;

  // The table is indexed by face numbers 1 to 6, with row and column 0 as zero filler. The
  // diagonal is zero because going from a face to itself needs no turn.
  for (int f = 0; f < 7; ++f) {
    EXPECT_EQ(Balance::reKubic[f][f], eng::Vec3{}) << f;
    EXPECT_EQ(Balance::reKubic[0][f], eng::Vec3{}) << f;
    EXPECT_EQ(Balance::reKubic[f][0], eng::Vec3{}) << f;
  }
  // One unit is a quarter turn: 1 to 2 is a single step about y, while 6 to 1, opposite faces,
  // takes two steps about x.
  EXPECT_EQ(Balance::reKubic[1][2], (eng::Vec3{0, -1, 0}));
  EXPECT_EQ(Balance::reKubic[3][5], (eng::Vec3{0, 0, 1}));
  EXPECT_EQ(Balance::reKubic[6][1], (eng::Vec3{2, 0, 0}));
  // Opposite faces differ by a half turn, in both directions.
  for (auto [a, b] : {std::pair{1, 6}, {2, 5}, {3, 4}}) {
    // The axis may differ from pair to pair, so only the sum of the absolute components is
    // compared. For 6 to 1 that is 2 + 0 + 0 = 2.
    const eng::Vec3 ab = Balance::reKubic[a][b], ba = Balance::reKubic[b][a];
    EXPECT_FLOAT_EQ(std::abs(ab.x) + std::abs(ab.y) + std::abs(ab.z), 2) << a << b;
    EXPECT_FLOAT_EQ(std::abs(ba.x) + std::abs(ba.y) + std::abs(ba.z), 2) << a << b;
  }
}

TEST_F(BalanceTest, GroupsAreTheGroupListsThemselves) {
  // Slot 0 is null so that a group's number is also its index. A loop over qGroups has to start at
  // 1 or test for null.
  EXPECT_EQ(Balance::qGroups[0], nullptr);
  // One write goes through the named list and one through the pointer table, and each is read back
  // the other way. Copies in the table would fail both checks.
  Balance::qGroup_7.push_back(12);
  Balance::qGroups[3]->push_back(4);
  EXPECT_EQ(*Balance::qGroups[7], std::vector<int>{12});
  EXPECT_EQ(Balance::qGroup_3, std::vector<int>{4});
  EXPECT_EQ(Balance::qGroups[15], &Balance::qGroup_15);
}

TEST_F(BalanceTest, LanguageFromTheDevice) {
  // Russian is the one language here that selects Russian texts; the others, an unknown or empty
  // name included, fall back to English.
  const struct {
    const char* system;
    const char* prefix;
    const char* loading;
  } cases[] = {{"English", "en", "Loading ..."},
               {"German", "en", "Loading ..."},
               {"Unknown", "en", "Loading ..."},
               {"", "en", "Loading ..."},
               {"Russian", "ru", "Загрузка ..."}};
  for (const auto& c : cases) {
    // The device language has to be set before the reset, because the reset is what picks the
    // prefix and the text table from it.
    eng::platform().setSystemLanguage(c.system);
    Balance::resetForTests();
    EXPECT_EQ(Balance::prefix, c.prefix) << c.system;
    EXPECT_EQ(Balance::textGame.at("000_loadingText"), c.loading) << c.system;
  }
  EXPECT_TRUE(eng::platform().keepScreenOn);
}

TEST_F(BalanceTest, InitialisationRunsOnce) {
  // The starting player count is 3, so a second init that did its work again would show up as a
  // lost 2.
  Balance::numPlayers = 2;
  Balance::prefix = "ru";
  Balance::init();
  EXPECT_EQ(Balance::numPlayers, 2);
  EXPECT_EQ(Balance::prefix, "ru");
}

TEST_F(BalanceTest, ResetForTestsRestoresEveryKindOfField) {
  // One field of each sort is changed: number, flag, string, list element, map, group list and
  // transform.
  Balance::numPlayers = 4;
  Balance::optOnTwoPg = true;
  Balance::gamename = "x";
  Balance::onAI[2] = 0;
  // A null value is enough here, since the later check is on whether the map has entries and not
  // on what they hold.
  Balance::imagesDict["a"] = nullptr;
  Balance::qGroup_2.push_back(1);
  Balance::transformGameGeneral.localScale = eng::Vec3::one();
  Balance::resetForTests();
  EXPECT_EQ(Balance::numPlayers, 3);
  EXPECT_FALSE(Balance::optOnTwoPg);
  EXPECT_EQ(Balance::gamename, "");
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 1, 1}));
  EXPECT_TRUE(Balance::imagesDict.empty());
  EXPECT_TRUE(Balance::qGroup_2.empty());
  EXPECT_EQ(Balance::transformGameGeneral, myTransform{});
}

TEST_F(BalanceTest, SetResetClearsTheGameButKeepsOptionsAndSeats) {
  // Each value set here differs from its starting value, so the checks below can tell a cleared
  // field from one that was left alone.
  Balance::currentPos = {0, 5, 9, 3, 1, 7, 2, 1, 4};
  Balance::numWinDown[6] = 3;
  Balance::onCarousel[2] = 1;
  Balance::carouselPoint_1[2] = 4;
  Balance::carouselPoint_2[2] = 8;
  Balance::povtorEvents[1] = 1;
  Balance::povtorEvents[2] = 2;
  Balance::onPlayersBT[1] = 1;
  Balance::onDisablePlayers[3] = 1;
  Balance::numHod = 17;
  Balance::onZoom = true;
  Balance::numPlayers = 2;
  Balance::onAI = {0, 0, 1, 0, 0};
  Balance::currentPlayer = 2;
  Balance::currentFishka[1] = 1;
  Balance::numStep = 3;
  Balance::optEndStrictly = true;
  Balance::optSpeedKubic = 3;
  Balance::prefix = "ru";
  // Copied before the reset, so the later comparison shows that SetReset did not touch the seats.
  const std::vector<int> heldSeats = Balance::onAI;

  Balance::SetReset();

  // Positions go back to 1 and not to 0, unlike the other token lists.
  EXPECT_EQ(Balance::currentPos, (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 1}));
  for (auto* tokens : {&Balance::numWinDown, &Balance::onCarousel, &Balance::carouselPoint_1,
                       &Balance::carouselPoint_2})
    EXPECT_EQ(*tokens, std::vector<int>(9, 0));
  for (auto* seats : {&Balance::povtorEvents, &Balance::onPlayersBT, &Balance::onDisablePlayers})
    EXPECT_EQ(*seats, std::vector<int>(5, 0));
  EXPECT_EQ(Balance::numHod, 0);
  EXPECT_FALSE(Balance::onZoom);

  EXPECT_EQ(Balance::numPlayers, 2);
  EXPECT_EQ(Balance::onAI, heldSeats);
  EXPECT_EQ(Balance::currentPlayer, 2);
  // currentFishka has five entries like the lists cleared above, yet it survives the reset, as do
  // currentPlayer and numStep.
  EXPECT_EQ(Balance::currentFishka, (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_EQ(Balance::numStep, 3);
  EXPECT_TRUE(Balance::optEndStrictly);
  EXPECT_FLOAT_EQ(Balance::optSpeedKubic, 3);
  EXPECT_EQ(Balance::prefix, "ru");
  // The table is still English although prefix says "ru": assigning prefix does not reload the
  // texts, and neither does SetReset.
  EXPECT_EQ(Balance::textGame.at("000_loadingText"), "Loading ...");
}

}  // namespace
