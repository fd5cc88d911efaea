// The game side of a network game: tells the transport what the seats played on this device
// chose (it is the scene's NetLink) and replays, through the network hooks of the turn
// controller, the die and the quiz, what was chosen on other devices, each event when the
// game has reached the point where it fits. Host and joined devices use it alike; the host
// also checks every event of another device against the running game before it relays it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/net_link.h"
#include "netplay/messages.h"

class GameLogic;
class MyKubic;
class CanvasQuiz;

namespace netplay {

class GameBridge : public NetLink {
 public:
  GameBridge();
  ~GameBridge() override;

  // Where the choices made on this device go (host: to every device; joined: to the host).
  std::function<void(const Message&)> outbox;
  // This device has reached turn boundary `turn` and waits for its go.
  std::function<void(std::uint32_t turn)> onBoundary;
  // A seat has won on this device.
  std::function<void(int seat)> onWon;

  // The seats of this device (1 in onPlayersBT), set whenever a game scene appears.
  std::vector<int> localSeats;

  // Looks for the game scene's components; false while there is no game scene.
  bool attach();
  bool boardBuilt() const;
  // Every device has built its board: the first turn may start (onSetDataBT).
  void startGame();
  bool started() const { return started_; }

  enum class Result { Wait, Applied, Refused };
  // Replays a throw, move, token switch, question or answer chosen on another device. Wait:
  // the game has not reached the point where it fits yet; Refused: it can never fit (`why`
  // says why) and nothing changed.
  Result apply(const Message& m, std::string& why);

  // The go of turn boundary `turn`: the next turn may start once this device has reached it.
  bool canGo(std::uint32_t turn) const { return boundary_ >= turn && turn == turn_ + 1; }
  void go(std::uint32_t turn);
  std::uint32_t turn() const { return turn_; }
  std::uint32_t boundary() const { return boundary_; }

  // The seat's device has left: its tokens turn grey and, on the host, its computer plays it
  // from the point the turn has reached.
  void seatLeft(int seat, bool hostTakesOver);

  bool won() const { return winner_ != 0; }
  // True when nothing can happen on this device until another device sends something.
  bool waitingForPeer() const;

  // NetLink.
  void throwMade(int seat, int value, int dclass, int variant) override;
  void moveChosen(int seat, int token, int point) override;
  void tokenSwitched(int seat) override;
  void questionChosen(int seat, int question) override;
  void answerGiven(int seat, int answer) override;
  void turnStarted() override;
  void moveAwaited() override;
  void turnBoundary() override;
  void gameWon(int seat) override;

 private:
  bool turnOpen() const { return opened_ && openedTurn_ == turn_; }
  Result checkTurn(std::uint32_t turn, int seat, std::string& why) const;
  void send(const Message& m);
  GameLogic* logic_ = nullptr;
  MyKubic* kubic_ = nullptr;
  CanvasQuiz* quiz_ = nullptr;
  void* scene_ = nullptr;  // the scene the components belong to
  bool started_ = false;
  std::uint32_t turn_ = 0;      // boundaries passed (the last go)
  std::uint32_t boundary_ = 0;  // boundaries reached on this device
  bool opened_ = false;         // a turn was opened (the die given) since the last boundary
  std::uint32_t openedTurn_ = 0;
  bool moveAwaited_ = false;  // the move of a remote seat is offered and not yet made
  int winner_ = 0;
};

}  // namespace netplay
