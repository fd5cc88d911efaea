// The rule set as one value, its one writer into the store, the one seating, the one text
// look-up and the one identifier rule.
#include <gtest/gtest.h>

#include "state/balance.h"
#include "state/game_name.h"
#include "state/rule_set.h"
#include "state/text.h"
#include "support/fixture.h"

namespace {

class RulesTest : public testing_support::HeadlessTest {};

// played() turns a chosen rule set into the one in force, and store() writes that form, so
// stored() can differ from what was given. With modern on, the strict end is forced on and the
// automatic move off; without it the values pass unchanged.
TEST_F(RulesTest, ModernImpliesStrictEndAndNoAutomaticMoveWhereverTheRulesAreStored) {
  using state::RuleSet;
  const struct {
    RuleSet given, played;
  } cases[] = {
      {{false, false, false}, {false, false, false}},
      {{false, true, true}, {false, true, true}},
      {{true, false, false}, {true, true, false}},
      {{true, false, true}, {true, true, false}},  // only the automatic move goes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.given.played(), c.played);
    c.given.store();
    EXPECT_EQ(RuleSet::stored(), c.played);
    EXPECT_EQ(Balance::optOnTwoPg, c.played.modern);
  }
}

TEST_F(RulesTest, SeatsAreNumberedFromOneAndAFifthIsNotSeated) {
  state::seatPlayers({false, true, true, false});
  EXPECT_EQ(Balance::numPlayers, 4);
  // The result has five slots, with slot 0 unused: four seats given as 0, 1, 1, 0 land in slots 1
  // to 4.
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 0, 1, 1, 0}));
  state::seatPlayers({true, true, false, true, true});
  // The fifth seat is dropped and the list does not grow.
  EXPECT_EQ(Balance::onAI, (std::vector<int>{0, 1, 1, 0, 1}));
}

TEST_F(RulesTest, ATextMissingFromTheTablesShowsItsKeyOrNothing) {
  Balance::setLanguage("en");
  EXPECT_EQ(state::text("082_messageServer_5"), "Download Error");
  EXPECT_EQ(state::textOrEmpty("082_messageServer_5"), "Download Error");
  // The look-ups differ only in how they report a missing key: text() returns the key itself,
  // textOrEmpty() an empty string and findText() a null pointer.
  EXPECT_EQ(state::text("999_none"), "999_none");
  EXPECT_EQ(state::textOrEmpty("999_none"), "");
  EXPECT_EQ(state::findText("999_none"), nullptr);
}

TEST_F(RulesTest, AnIdentifierIsPlainAsciiUpToSixtyFourCharacters) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"Q73100001", true},
      {"a_b-C9", true},
      {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
      {"", false},
      {"a.b", false},
      {"a b", false},
      {"\xc3\xa9t\xc3\xa9", false},  // letters of another script
  };
  // The length limit is inclusive: 64 characters pass and 65 fail.
  for (const auto& c : cases) EXPECT_EQ(state::validIdentifier(c.name), c.valid) << c.name;
  const auto served = state::parseGameName("adventure/W20001");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->server, "adventure");
  EXPECT_EQ(served->text(), "adventure/W20001");
  // A name without a slash has no server. With one, both sides must be valid identifiers, and a
  // second slash is refused.
  EXPECT_EQ(state::parseGameName("Q1")->server, "");
  for (const char* bad : {"a/b/c", "/W1", "srv/", "../W1", "srv/W.1"})
    EXPECT_FALSE(state::parseGameName(bad)) << bad;
}

}  // namespace
