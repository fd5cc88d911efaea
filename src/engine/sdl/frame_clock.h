// Frame pacing of the window: when each frame starts and what time step it tells the game.
// Frames are paced to whole periods of the target rate and the game is told whole periods
// too: a frame that starts a little late or early (a sleep's jitter) still counts as one
// period, so a wait of one frame's time (`waitSeconds(time().deltaTime)`) ends on the next
// frame instead of the one after. What the game is told stays within half a period of the real
// clock; a stall is told as at most `maxStep` and the rest of it forgotten.
#pragma once

#include <cstdint>

namespace eng::sdl {

class FrameClock {
 public:
  // `start`: the real time (seconds) the first frame's step is counted from.
  explicit FrameClock(double start, double maxStep = 0.1);

  // The time step of the frame starting at `now`, for a target frame period `period`.
  double step(double now, double period);
  // When the next frame should start, for a frame that ended at `now`. Deadlines advance by
  // whole periods, so rounding in the sleep does not drift the rate; after a long frame the
  // schedule restarts from now.
  double nextStart(double now, double period);
  // Whole periods of real time not yet told to the game at `now` (rounded as step() rounds).
  std::uint64_t periodsOwed(double now, double period) const;
  // `frames` periods were told to the game without step() (frames stepped over while the
  // window slept); the schedule goes on from there.
  void skipped(std::uint64_t frames, double period);

 private:
  double told_;  // real time the game has been told about
  double due_;   // when the next frame should start
  double maxStep_;
};

}  // namespace eng::sdl
