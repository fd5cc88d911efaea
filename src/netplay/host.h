// The host of a network game: listens on one TCP port or opens a room on an MQTT broker,
// seats the devices that join (checking version, game, document and free seats), starts the
// game when the seats are taken, then orders every event: it replays each event of a joined
// device on its own game, checked against the running game, relays it to the other devices,
// lets every turn start only when every device has finished the one before, and plays the
// seat of a device that leaves (or falls silent) with its own computer.
//
// What one device can make it hold is bounded: connections overall and per address, seconds
// to say hello, events waiting for their turn; refused events are counted, not logged one by
// one.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netplay/channel.h"
#include "netplay/game_bridge.h"
#include "netplay/messages.h"
#include "netplay/mqtt_session.h"
#include "state/rule_set.h"

namespace netplay {

class Host {
 public:
  struct Config {
    std::string game;
    Hash hash{};
    std::vector<SeatKind> seats;  // Open for a seat that waits for a device
    std::string name;             // the host's player name
    state::RuleSet rules;
    std::string bind = "0.0.0.0";
    std::uint16_t port = 0;  // 0: any free port
    // Seconds the lobby stays open after the last seat is taken (0: start at once).
    double lobbySeconds = 0;
    // With false the game starts only by start(); seats still open are played by the computer.
    bool startWhenFull = true;
    // Set: a room on this broker instead of the port.
    std::optional<BrokerSettings> internet;
  };
  // Connections at once, in all and from one address; seconds a connection has to say hello;
  // events of one device waiting for their turn (past it the device is dropped).
  static constexpr size_t kMaxConnections = 16, kMaxPerAddress = 4, kMaxWaiting = 64;
  static constexpr double kHelloSeconds = 5;
  explicit Host(Config c);
  ~Host();

  // Opens the port (or the room); false with `error` when it cannot be opened.
  bool listen(std::string& error);
  std::uint16_t port() const { return port_; }
  // The room's code on the broker; empty on the local network.
  const std::string& room() const { return room_; }
  // Devices can find the game: the port is open, or the room is announced.
  bool open() const;
  // The broker went away: the game is over on every device.
  bool lost() const { return lost_; }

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
    std::shared_ptr<Channel> link;
    int seat = 0;        // 0 until welcomed
    bool ready = false;  // its board is built
    std::uint32_t acked = 0;
    bool finished = false;
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    size_t waiting = 0;  // its events in pending_
  };
  struct Pending {
    Peer* from;
    Message message;
  };
  void accept(std::shared_ptr<Channel> c);
  // A refused event: counted, and logged only for the first few of each device.
  void refused(const Peer& p, const std::string& what);
  void onMessage(Peer& p, const Message& m);
  void onHello(Peer& p, const Hello& h);
  void onClosed(Peer& p);
  void refuse(Peer& p, Refusal r, const std::string& why);
  // A seated device whose event the running game refused: told, let go, its seat taken over.
  void outOfStep(Peer& p);
  void broadcast(const Message& m, const Peer* except = nullptr);
  void sendLobby();
  void releaseDeparted();
  void begin();
  void tryStart();
  void tryGo();
  void drain();
  void dropClosed();
  Config config_;
  std::unique_ptr<Listener> listener_;
  std::uint16_t port_ = 0;
  std::string room_;
  bool lost_ = false;
  std::map<std::string, size_t> refusals_;  // why -> how many, for the summary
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
