// What the game scene tells a network transport about a network game (Balance::onBluetooth):
// the choices made on this device for the seats played here (Balance::onPlayersBT), and the
// points where the game waits for the transport. The transport replays what other devices
// chose through the network hooks of GameLogic, MyKubic and CanvasQuiz. Outside network play
// nothing is called.
#pragma once

class NetLink {
 public:
  virtual ~NetLink() = default;

  // Choices made on this device for the seat on turn.
  virtual void throwMade(int seat, int value, int dclass, int variant) = 0;
  virtual void moveChosen(int seat, int token, int point) = 0;
  virtual void tokenSwitched(int seat) = 0;
  virtual void questionChosen(int seat, int question) = 0;
  virtual void answerGiven(int seat, int answer) = 0;

  // The die was given to the seat on turn (a turn has started).
  virtual void turnStarted() = 0;
  // The move of a seat played elsewhere is offered; its device will choose it.
  virtual void moveAwaited() = 0;
  // The next turn waits until Balance::pauseHod is cleared.
  virtual void turnBoundary() = 0;
  // A seat has won; the game is over on this device.
  virtual void gameWon(int seat) = 0;

  // The transport of the running network game, if any.
  static inline NetLink* current = nullptr;

  // True in a network game with a transport when the seat is played on another device.
  static bool remoteSeat(int seat);
  // The transport to tell about a choice made for `seat`: only in a network game, and only
  // for a seat played on this device; null otherwise.
  static NetLink* forLocalSeat(int seat);
};
