// A device that joins a network game: connects to the host, says hello (version, game,
// document hash, player name), takes the seat it is given, loads the game when the host
// begins it and replays the host's events in the order the host sent them.
#pragma once

#include <asio.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netplay/channel.h"
#include "netplay/game_bridge.h"
#include "netplay/messages.h"
#include "netplay/mqtt_session.h"

namespace netplay {

class Client {
 public:
  struct Config {
    std::string address;
    std::uint16_t port = 0;
    std::string game;  // empty: the host's game, when this device has it
    Hash hash{};
    std::string name;
    bool computer = false;  // the computer plays this device's seat
    std::uint16_t version = kProtocolVersion;
    // Hash of a game of this device, for a game the host names (empty: this device lacks it).
    std::function<std::optional<Hash>(const std::string& game)> hashOf;
    // Set: join the room with this code on the broker instead of connecting to the address.
    std::optional<BrokerSettings> internet;
    std::string room;
  };
  // Messages of the host waiting to be replayed; past it the host is left.
  static constexpr size_t kMaxWaiting = 4096;
  enum class State { Connecting, Waiting, Seated, Playing, Over, Failed };

  explicit Client(Config c);
  ~Client();

  void connect();
  // Once a frame: feeds the host's events to the game.
  void update();

  State state() const { return state_; }
  // The text key shown when the connection failed or was refused ("068".."072"), or
  // "075_messageBTStart_3" when the host left or ended the game, "E06_outOfStep" when the
  // games of this device and the host parted ways.
  const std::string& failureText() const { return failure_; }
  int seat() const { return seat_; }
  const std::string& game() const { return game_; }
  // The game the host's answer named, also when this device could not take it.
  const std::string& offeredGame() const { return offeredGame_; }
  const std::vector<Seat>& seats() const { return seats_; }
  GameBridge& bridge() { return bridge_; }

  std::function<void(const Begin&)> onBegin;
  std::function<void()> onSeatsChanged;
  // The connection failed, was refused, or the host left.
  std::function<void()> onFailed;

 private:
  void attach(std::shared_ptr<Channel> link);
  void onMessage(const Message& m);
  void fail(const std::string& textKey, const std::string& why);
  void drain();
  Config config_;
  std::string offeredGame_;
  State state_ = State::Connecting;
  std::string failure_;
  std::shared_ptr<Channel> link_;
  std::unique_ptr<class MqttJoin> join_;
  std::shared_ptr<asio::ip::tcp::socket> connecting_;
  std::shared_ptr<asio::steady_timer> timer_;
  int seat_ = 0;
  std::string game_;
  std::vector<Seat> seats_;
  std::deque<Message> pending_;
  GameBridge bridge_;
  bool readySent_ = false;
  bool finishedSent_ = false;
};

}  // namespace netplay
