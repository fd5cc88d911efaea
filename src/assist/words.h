// The words of the narration in the current language (Balance::prefix): seat names, the turn
// banner, the line for what just happened, the spoken lines and the winner.
#pragma once

#include <string>

#include "board/play_events.h"

namespace assist {

// Who the lines speak of: "you" when exactly one seat is a person and it is this seat.
enum class Voice { You, Named, Computer };
Voice voiceOf(int seat);
// More than one person shares the device (the mouse goes from hand to hand).
bool hotSeat();

// "Red" / "красные" (as the seat's side, plural in Russian).
std::string seatName(int seat);
// The seat's mark drawn on its token, on the die and in the banner: its number.
std::string seatMark(int seat);

// "Your turn", "Blue's turn", "Red's turn (computer)", extra throws said as such.
std::string turnLine(int seat, bool extraThrow);
// Hot-seat play: whose hand the mouse goes to; empty otherwise.
std::string handLine(int seat);
// The line shown for what just happened on a special point (and a skipped turn or a quiz
// answer); empty for events that show no line.
std::string eventLine(const play::Event& e);
// Every event said in words, for the spoken feedback; empty for none.
std::string spokenLine(const play::Event& e);
// "You won!", "Blue won", "Red (computer) won".
std::string winLine(int seat);

// Russian plural forms by number: one (1, 21), few (2-4, 22-24), many (5-20, 25, ...).
const char* pluralRu(int n, const char* one, const char* few, const char* many);

}  // namespace assist
