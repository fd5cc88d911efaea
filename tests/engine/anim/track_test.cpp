// Sampling a keyframe track with a search hint must give exactly what a search from scratch
// gives, whatever the hint holds and in whatever order the times come.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"

TEST(TrackTest, HintedSamplingMatchesAFullSearch) {
  eng::Vec3Track track;
  // Uneven spacing, two keys on the same time and a long gap.
  for (float t : {0.f, 0.1f, 0.25f, 0.25f, 0.3f, 0.9f, 0.95f, 1.f, 2.5f})
    track.keys.push_back({t, {t * 3, -t, t * t}});
  const std::vector<float> times = {
      // forward in small steps, then jumps back and forth, outside the ends and on keys
      0.01f, 0.05f, 0.12f, 0.2f, 0.25f, 0.26f, 0.31f, 0.5f, 0.97f, 1.7f, 2.49f,
      0.02f, 2.4f,  0.25f, 0.1f, -1.f,  3.f,   0.3f,  0.6f, 0.9f,  1.f};
  for (size_t start : {size_t{0}, size_t{1}, size_t{5}, size_t{8}, size_t{9}, size_t{1000}}) {
    size_t cursor = start;
    for (float t : times) {
      SCOPED_TRACE(::testing::Message() << "hint " << start << " t " << t);
      EXPECT_EQ(track.sample(t, cursor), track.sample(t));
    }
  }
}
