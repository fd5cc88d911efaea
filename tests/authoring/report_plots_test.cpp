/*
 * Checks the axis arithmetic behind the report's plots and the files a whole report is drawn into.
 * The first test gives niceStep ranges with tick counts and tickText values with their step, and
 * compares exact results. The second fills in a BalanceReport by hand over a small game written to
 * disk, then reads back what writePlots returns.
 */
#include "authoring/report_plots.h"

#include <gtest/gtest.h>

#include "authoring/game_package.h"
#include "authoring/mini_game.h"
#include "engine/core/texture.h"

TEST(ReportPlots, TicksFallOnOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double range;
    int count;
    double step;
  };
  // The raw step, range / count, is raised to the next allowed one: 130 / 8 = 16.25 gives 20, 5 /
  // 5 stays at 1, and 5.01 / 5 = 1.002 already needs 2.
  for (const Case& c : {Case{0.06, 5, 0.02}, Case{130, 8, 20}, Case{1, 4, 0.5}, Case{5, 5, 1},
                        Case{5.01, 5, 2}, Case{0.0049, 1, 0.005}, Case{700, 5, 200}}) {
    SCOPED_TRACE(c.range);
    EXPECT_DOUBLE_EQ(authoring::niceStep(c.range, c.count), c.step);
  }
  EXPECT_EQ(authoring::tickText(0.06, 0.02, true), "6 %");
  // A share is shown times 100, and its label has no trailing zero although the step is 0.25 %.
  EXPECT_EQ(authoring::tickText(0.005, 0.0025, true), "0.5 %");
  EXPECT_EQ(authoring::tickText(120, 20, false), "120");
  EXPECT_EQ(authoring::tickText(0.25, 0.05, false), "0.25");
}

TEST(ReportPlots, EachPictureIsWrittenAsPngAndSvg) {
  testing_support::MiniGame g;
  const auto folder = testing_support::freshFolder("PLOTS0001");
  g.write(folder);
  const authoring::PackageDocument doc = authoring::readPackageDocument(folder, "en");
  ASSERT_TRUE(doc.board);
  authoring::BalanceReport r;
  r.game = "PLOTS0001";
  r.options.seats = 2;
  r.exact.available = true;
  r.exact.win = {0.6, 0.4};
  r.exact.turns = {0, 0.2, 0.5, 0.3};
  r.exact.stops = {0, 1, 0.5, 0.4, 0.3, 0.2, 1};
  std::string error;
  const auto files = authoring::writePlots(folder / "plots", r, *doc.board,
                                           folder / "game_sprite.jpg", 0, error, "ru");
  EXPECT_EQ(error, "");
  ASSERT_EQ(files.size(), 6u);
  for (const auto& f : files) {
    SCOPED_TRACE(f);
    if (f.extension() == ".png") {
      ASSERT_TRUE(eng::Texture::load(f));
    } else {
      const auto text = authoring::readFile(f);
      ASSERT_TRUE(text);
      EXPECT_NE(text->find("<svg"), std::string::npos);
    }
  }
  // The heat map is the board's width, with the title's band above it.
  const auto stops = eng::Texture::load(folder / "plots/stops.png");
  EXPECT_EQ(stops->width(), g.pictureWidth);
  EXPECT_EQ(stops->height(), g.pictureHeight + 56);
}
