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

}  // namespace eng::sdl
