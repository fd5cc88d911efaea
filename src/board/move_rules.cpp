#include "board/move_rules.h"

#include "state/balance.h"

namespace board {

int wrapCarousel(int t, int n) {
  const size_t i = static_cast<size_t>(t);
  if (i >= Balance::onCarousel.size() || Balance::onCarousel[i] != 1) return n;
  const int c1 = Balance::carouselPoint_1[i], c2 = Balance::carouselPoint_2[i];
  const int length = c2 - c1 + 1;
  if (length <= 0) return n;
  // One subtraction of the loop length is enough for loops of six points or more; shorter
  // loops go round as often as the throw needs, so the token never leaves its loop.
  while (n > c2) n -= length;
  return n;
}

int moveTarget(int t) {
  const size_t i = static_cast<size_t>(t);
  return wrapCarousel(t, Balance::currentPos[i] + Balance::numKubicPoints);
}

}  // namespace board
