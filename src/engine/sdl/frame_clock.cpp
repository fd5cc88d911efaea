#include "engine/sdl/frame_clock.h"

#include <cmath>

namespace eng::sdl {

FrameClock::FrameClock(double start, double maxStep)
    : told_(start), due_(start), maxStep_(maxStep) {}

double FrameClock::step(double now, double period) {
  double owed = now - told_;
  if (owed > maxStep_) {  // a stall (a dragged window, a breakpoint): continue, do not jump
    told_ = now - maxStep_;
    owed = maxStep_;
  }
  // Whole periods, rounded: jitter of less than half a period is carried to the next frame.
  // A frame sooner than half a period (the rate was raised, the first frame) is told as it is.
  const double periods = period > 0 ? std::floor(owed / period + 0.5) : 0;
  const double dt = periods >= 1 ? periods * period : std::fmax(0.0, owed);
  told_ += dt;
  return dt;
}

double FrameClock::nextStart(double now, double period) {
  due_ += period;
  if (now > due_ + period) due_ = now;
  return due_;
}

std::uint64_t FrameClock::periodsOwed(double now, double period) const {
  if (period <= 0 || now <= told_) return 0;
  return std::uint64_t(std::floor((now - told_) / period + 0.5));
}

void FrameClock::skipped(std::uint64_t frames, double period) {
  told_ += double(frames) * period;
  // The frame about to run is the one after them.
  if (due_ < told_ + period) due_ = told_ + period;
}

}  // namespace eng::sdl
