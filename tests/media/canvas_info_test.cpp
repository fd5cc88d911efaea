// Info symbols: which picture flashes, with which count, and for how long.
#include "media/canvas_info.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "media/canvas_media.h"
#include "scenes/game/parts.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Drives the info panel through setSymbol and setSymbolMove and reads the outcome back from the
// active flags in arrObj and the texts in arrText. The fixture builds the canvases and runs one
// frame before each test, and simulated time then moves only through runFor, so waits are chosen
// just short of and just past each end.
class CanvasInfoTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    buildMediaCanvases(scene());
    info = eng::find("CanvasInfo")->getComponent<CanvasInfo>();
    step();
  }
  // Number of the one symbol shown, 0 for none, -1 for several.
  int shownSymbol() const {
    // Symbols are numbered from 1. With 2 and 5 both active the result goes 0, 2, -1, and a third
    // one leaves it at -1.
    int shown = 0;
    for (int n = 1; n <= 8; ++n)
      if (info->arrObj[size_t(n)]->activeSelf()) shown = shown ? -1 : n;
    return shown;
  }
  CanvasInfo* info = nullptr;
};

TEST_F(CanvasInfoTest, SymbolFlashesForASecond) {
  EXPECT_FALSE(info->showing());
  EXPECT_FLOAT_EQ(info->timeReset, 1);
  info->setSymbol(1);
  EXPECT_TRUE(info->showing());
  EXPECT_EQ(shownSymbol(), 1);
  runFor(0.9f);
  EXPECT_TRUE(info->showing());
  runFor(0.15f);
  EXPECT_FALSE(info->showing());
  EXPECT_EQ(shownSymbol(), 0);

  info->setSymbol(0);
  EXPECT_FALSE(info->showing());
  // With this option off, both ways of showing a symbol do nothing.
  Balance::optInfor = false;
  info->setSymbol(2);
  info->setSymbolMove("w3");
  EXPECT_FALSE(info->showing());
}

TEST_F(CanvasInfoTest, ANewSymbolReplacesTheShownOneAndRestartsItsTime) {
  info->setSymbol(1);
  runFor(0.8f);
  info->setSymbol(2);
  // At 1.2 s the first symbol's second is over, but the new one runs until 1.8 s; the next wait
  // reaches 1.85 s.
  runFor(0.4f);
  EXPECT_TRUE(info->showing());
  EXPECT_EQ(shownSymbol(), 2);
  runFor(0.65f);
  EXPECT_FALSE(info->showing());
}

TEST_F(CanvasInfoTest, MoveSymbolsShowTheirPictureAndCountForOneAndAHalfSeconds) {
  struct Case {
    const char* type;
    int symbol;  // -1: the panel does not show at all
    const char* count;
  } cases[] = {{"w3", 5, "3"}, {"s6", 4, "6"}, {"a2", 6, "2"}, {"d9", 7, "9"}, {"w12", 0, ""},
               {"x3", 0, ""},  {"7", 0, ""},   {"0", -1, ""},  {"", -1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    info->setSymbolMove(c.type);
    if (c.symbol < 0) {
      EXPECT_FALSE(info->showing());
      continue;
    }
    EXPECT_TRUE(info->showing());
    EXPECT_EQ(shownSymbol(), c.symbol);
    if (c.symbol > 0) {
      // Symbol 0 means the panel is up without a picture, so there is no count to compare.
      EXPECT_EQ(info->arrText[size_t(c.symbol)]->text, c.count);
    }
    runFor(1.4f);
    EXPECT_TRUE(info->showing());
    runFor(0.15f);
    EXPECT_FALSE(info->showing());
    // Hiding also empties the counts, so none is left for the next symbol.
    for (int n = 4; n <= 7; ++n) EXPECT_EQ(info->arrText[size_t(n)]->text, "");
  }
}

}  // namespace
