#include "board/turn_script.h"

#include "state/balance.h"

namespace board {

namespace {

void giveSeatsBack(const std::array<int, 5>& seats) {
  for (std::size_t s = 0; s < seats.size(); ++s) Balance::onAI[s] = seats[s];
}

}  // namespace

void TurnScript::begin(std::deque<TurnChoices> turns) {
  clear();
  s_.turns = std::move(turns);
  if (s_.turns.empty()) return;
  // Every seat plays as the computer: it throws and chooses without waiting for a hand, and
  // the file's choices take the place of the computer's.
  for (std::size_t s = 0; s < s_.seats.size(); ++s) s_.seats[s] = Balance::onAI[s];
  for (int s = 1; s <= Balance::numPlayers && s < 5; ++s) Balance::onAI[static_cast<size_t>(s)] = 1;
}

int TurnScript::die(int drawn) {
  s_.drawnDie = drawn;
  return active() ? current().die : drawn;
}

namespace {

// The script's next entry of `list` (counted by `next`) in place of `drawn`.
int scripted(const std::vector<int>& list, std::size_t& next, int drawn, bool& overrun,
             bool& differs) {
  int v = drawn;
  if (next < list.size())
    v = list[next];
  else
    overrun = true;
  ++next;
  differs = differs || v != drawn;
  return v;
}

}  // namespace

int TurnScript::question(int drawn) {
  const int q =
      active() ? scripted(current().questions, s_.question, drawn, s_.overrun, s_.choiceDiffers)
               : drawn;
  s_.heard.questions.push_back(q);
  return q;
}

int TurnScript::answer(int drawn) {
  const int a = active()
                    ? scripted(current().answers, s_.answer, drawn, s_.overrun, s_.choiceDiffers)
                    : drawn;
  s_.heard.answers.push_back(a);
  return a;
}

void TurnScript::turnEnded() {
  s_.heard = TurnChoices{};
  s_.question = s_.answer = 0;
  s_.drawnDie = 0;
  s_.overrun = s_.choiceDiffers = false;
  if (s_.turns.empty()) return;
  const TurnChoices ended = s_.turns.front();
  s_.turns.pop_front();
  // A person's seat starts its next turn with the token it moved, as it would have.
  const std::size_t seat = static_cast<std::size_t>(Balance::currentPlayer);
  if (seat < s_.seats.size() && s_.seats[seat] != 1 && ended.token > 0)
    Balance::currentFishka[seat] = ended.token > 4 ? 1 : 0;
  if (s_.turns.empty()) giveSeatsBack(s_.seats);
}

void TurnScript::clear() {
  // A script left before its end gives the seats back as they were.
  if (!s_.turns.empty()) giveSeatsBack(s_.seats);
  s_ = State{};
}

}  // namespace board
