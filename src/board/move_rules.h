// Move arithmetic shared by the turn controller, the token and the computer player.
#pragma once

namespace board {

// Point number n as reached on token t's carousel loop: a number past the loop's last point
// comes round to its start. Unchanged when the token rides no carousel.
int wrapCarousel(int t, int n);
// Target of token t for the current die value, wrapped on a carousel loop.
int moveTarget(int t);

}  // namespace board
