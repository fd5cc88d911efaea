// The host of a network game: listens on one TCP port, seats the devices that join (checking
// version, game, document and free seats), starts the game when the seats are taken, then
// orders every event: it replays each event of a joined device on its own game, checked
// against the running game, relays it to the other devices, lets every turn start only when
// every device has finished the one before, and plays the seat of a device that leaves with
// its own computer.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netplay/game_bridge.h"
#include "netplay/link.h"
#include "netplay/messages.h"

namespace netplay {

class Host {
 public:
  struct Config {
    std::string game;
    Hash hash{};
    std::vector<SeatKind> seats;  // Open for a seat that waits for a device
    std::string name;             // the host's player name
    bool modern = false, strict = false, autoMove = false;
    std::string bind = "0.0.0.0";
    std::uint16_t port = 0;  // 0: any free port
    // Seconds the lobby stays open after the last seat is taken (0: start at once).
    double lobbySeconds = 0;
    // With false the game starts only by start(); seats still open are played by the computer.
    bool startWhenFull = true;
  };
  explicit Host(Config c);
  ~Host();

  // Opens the port; false with `error` when it cannot be opened.
  bool listen(std::string& error);
  std::uint16_t port() const { return port_; }

  // Once a frame: starts the game when its time has come, feeds events to the game.
  void update();
  // Starts the game now (the host's start button).
  void start();

  const std::vector<Seat>& seats() const { return seats_; }
  bool begun() const { return begun_; }
  // The game is over here and every device has said so or left.
  bool finished() const;
  GameBridge& bridge() { return bridge_; }

  // Called when the game begins: the application loads the game with these rules.
  std::function<void(const Begin&)> onBegin;
  // Called whenever the seats change (lobby lists).
  std::function<void()> onSeatsChanged;

  // Ends the game on every device (the host leaves).
  void end();

 private:
  struct Peer {
    std::shared_ptr<Link> link;
    int seat = 0;        // 0 until welcomed
    bool ready = false;  // its board is built
    std::uint32_t acked = 0;
    bool finished = false;
  };
  struct Pending {
    Peer* from;
    Message message;
  };
  void accept();
  void onMessage(Peer& p, const Message& m);
  void onHello(Peer& p, const Hello& h);
  void onClosed(Peer& p);
  void refuse(Peer& p, Refusal r, const std::string& why);
  void broadcast(const Message& m, const Peer* except = nullptr);
  void sendLobby();
  void begin();
  void tryStart();
  void tryGo();
  void drain();
  void dropClosed();
  Config config_;
  asio::ip::tcp::acceptor acceptor_;
  std::uint16_t port_ = 0;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::vector<Seat> seats_;
  std::deque<Pending> pending_;
  GameBridge bridge_;
  bool begun_ = false;
  bool startSent_ = false;
  bool ended_ = false;
  std::optional<std::chrono::steady_clock::time_point> fullSince_;
};

}  // namespace netplay
