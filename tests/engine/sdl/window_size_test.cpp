// A window size kept in the window file is cut to the largest display.
#include <gtest/gtest.h>

#include "engine/sdl/window.h"

namespace {

TEST(WindowSize, IsCutToTheLargestDisplay) {
  using eng::sdl::fitToDisplays;
  const std::vector<std::pair<int, int>> two = {{1920, 1080}, {2560, 1440}};
  const struct {
    int w, h;
    std::vector<std::pair<int, int>> displays;
    std::pair<int, int> size;
  } cases[] = {
      {1280, 720, two, {1280, 720}},
      {2560, 1440, two, {2560, 1440}},
      {2561, 1441, two, {2560, 1440}},
      {16384, 16384, two, {2560, 1440}},
      {3000, 500, two, {2560, 500}},
      {16384, 16384, {}, {16384, 16384}},
      {0, -5, two, {1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fitToDisplays(c.w, c.h, c.displays), c.size) << c.w << "x" << c.h;
}

}  // namespace
