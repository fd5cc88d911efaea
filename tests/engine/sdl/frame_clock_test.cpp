// The window's frame clock under a scripted clock: frame starts that jitter around 60 Hz, a
// dropped frame, a stall, frames sooner than the period, and the sleep's deadlines.
#include "engine/sdl/frame_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "support/fixture.h"

namespace {

constexpr double kPeriod = 1.0 / 60;

// Start times of frames paced to 60 Hz whose sleeps end up to 3 ms late or 1 ms early.
std::vector<double> jittered(int frames) {
  const double jitter[] = {0.0021, -0.0008, 0.0029, 0.0003, -0.0011, 0.0017, 0.0, 0.0026};
  std::vector<double> t;
  for (int i = 0; i < frames; ++i) t.push_back(1.0 + (i + 1) * kPeriod + jitter[i % 8]);
  return t;
}

eng::Routine waitFrameAfterFrame(std::vector<std::uint64_t>& resumed) {
  for (;;) {
    co_await eng::waitSeconds(eng::time().deltaTime);
    resumed.push_back(eng::time().frameCount);
  }
}

struct Host : eng::Component {};

using FrameClockTest = testing_support::HeadlessTest;

// Told the clock's steps, a routine that waits one frame's time at a time resumes on every
// frame; told the raw jittering frame times (as the window did), it misses frames.
TEST_F(FrameClockTest, WaitOfOneFrameEndsOnTheNextFrameDespiteJitter) {
  const std::vector<double> starts = jittered(240);
  for (bool paced : {true, false}) {
    auto& host = scene().create("host");
    std::vector<std::uint64_t> resumed;
    host.addComponent<Host>().startRoutine(waitFrameAfterFrame(resumed));
    eng::sdl::FrameClock clock(1.0);
    double last = 1.0;
    const std::uint64_t first = eng::time().frameCount + 1;
    for (double now : starts) {
      const double raw = now - last;
      last = now;
      engine().frame(float(paced ? clock.step(now, kPeriod) : raw));
    }
    int missed = 0;
    for (size_t i = 1; i < resumed.size(); ++i) missed += int(resumed[i] - resumed[i - 1]) - 1;
    if (paced) {
      EXPECT_EQ(missed, 0);
      ASSERT_GE(resumed.size(), starts.size() - 1);
      EXPECT_LE(resumed.front(), first + 1);
    } else {
      EXPECT_GT(missed, 20) << "the scripted jitter no longer shows the fault";
    }
    eng::destroy(host);
    step();
  }
}

// What the game is told follows the real clock: whole periods while frames keep the pace,
// two after a dropped frame, at most maxStep after a stall, and the real time of frames that
// come sooner than the period.
TEST_F(FrameClockTest, StepsAreWholePeriodsThatKeepRealTime) {
  eng::sdl::FrameClock clock(1.0);
  double told = 0;
  for (double now : jittered(600)) {
    const double dt = clock.step(now, kPeriod);
    EXPECT_EQ(dt, kPeriod);
    told += dt;
    EXPECT_LE(std::fabs(1.0 + told - now), kPeriod / 2);
  }
  double now = 1.0 + 600 * kPeriod;
  struct Case {
    const char* what;
    double after;  // since the frame before
    double step;
  };
  const Case cases[] = {
      {"on time", kPeriod, kPeriod},
      {"a frame dropped", 2 * kPeriod + 0.002, 2 * kPeriod},
      {"on time again", kPeriod - 0.002, kPeriod},
      {"a stall of 2.5 s", 2.5, 0.1},
      {"on time after the stall", kPeriod, kPeriod},
      {"sooner than the period", kPeriod / 3, kPeriod / 3},
      {"sooner again", kPeriod / 3, kPeriod / 3},
  };
  for (const Case& c : cases) {
    now += c.after;
    EXPECT_NEAR(clock.step(now, kPeriod), c.step, 1e-9) << c.what;
  }
}

TEST_F(FrameClockTest, DeadlinesAdvanceByWholePeriodsAndRestartAfterALongFrame) {
  eng::sdl::FrameClock clock(0);
  EXPECT_NEAR(clock.nextStart(0.004, kPeriod), kPeriod, 1e-12);
  // The sleep overshot: the next deadline still lies on the grid.
  EXPECT_NEAR(clock.nextStart(kPeriod + 0.005, kPeriod), 2 * kPeriod, 1e-12);
  // A frame that ran more than a period past its deadline starts the schedule from now.
  EXPECT_NEAR(clock.nextStart(5 * kPeriod, kPeriod), 5 * kPeriod, 1e-12);
  EXPECT_NEAR(clock.nextStart(5 * kPeriod + 0.003, kPeriod), 6 * kPeriod, 1e-12);
}

// A window that slept through frames is owed them as whole periods; once they are stepped over
// the frame after them is told one period, and the schedule goes on from there.
TEST_F(FrameClockTest, FramesSleptThroughAreOwedAsWholePeriods) {
  eng::sdl::FrameClock clock(0);
  EXPECT_NEAR(clock.step(kPeriod, kPeriod), kPeriod, 1e-12);
  EXPECT_EQ(clock.periodsOwed(kPeriod + 0.001, kPeriod), 0u);
  const double woke = 11 * kPeriod + 0.004;  // ten periods and a little
  EXPECT_EQ(clock.periodsOwed(woke, kPeriod), 10u);
  EXPECT_EQ(clock.periodsOwed(11.6 * kPeriod, kPeriod), 11u);  // rounded as step() rounds
  clock.skipped(9, kPeriod);
  EXPECT_EQ(clock.periodsOwed(woke, kPeriod), 1u);
  EXPECT_NEAR(clock.step(woke, kPeriod), kPeriod, 1e-12);
  EXPECT_NEAR(clock.nextStart(woke + 0.001, kPeriod), 12 * kPeriod, 1e-3);
}

}  // namespace
