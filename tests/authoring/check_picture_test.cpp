#include "authoring/check_picture.h"

#include <gtest/gtest.h>

#include "authoring/mini_game.h"
#include "engine/core/texture.h"

TEST(CheckPicture, AFindingIsDrawnWhereItsPointIsAndTheCanvasGrowsToShowIt) {
  testing_support::MiniGame g;
  g.complete();
  g.pointpos[3] = "20|0";  // 2000 pixels right of the centre of a 1000-pixel-wide picture
  const auto folder = testing_support::freshFolder("PICTURE01");
  g.write(folder);
  const authoring::CheckReport r = authoring::checkGame(folder);
  const auto file = folder.parent_path() / "PICTURE01.png";
  const authoring::FindingsPicture p = authoring::drawFindings(folder, r, file);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_DOUBLE_EQ(p.at.at(4).first - p.at.at(3).first, 2000 - (-4 + 1.5 * 2) * 100);
  const auto picture = eng::Texture::load(file);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), p.width);
  EXPECT_GT(p.width, 1000 + 1500);
  // The error's ring, red, beside the point off the picture; none beside a point without one.
  auto ring = [&](int point) {
    const auto [x, y] = p.at.at(point);
    return picture->at(int(x + 22 + 7), int(y));
  };
  const std::uint8_t* off = ring(4);
  EXPECT_GT(off[0], 180);
  EXPECT_LT(off[1], 90);
  const std::uint8_t* fine = ring(2);
  EXPECT_FALSE(fine[0] > 180 && fine[1] < 90);
}
