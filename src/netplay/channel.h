// The transport of network play: one Channel per connection between the host and a device,
// whatever carries it (TCP on the local network, link.h; a room on an MQTT broker over the
// internet, mqtt_room.h), and the Listener through which a host receives the channels of the
// devices that join. Host and Client speak only to these, so a game is the same on both.
//
// Every channel keeps itself alive the same way: when it has sent nothing for a second it
// sends a ping, and one that has heard nothing for `silentAfter` closes as if the other side
// had gone (a frozen device, a lost Wi-Fi), so its seat or its host is dealt with in seconds.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "netplay/messages.h"

namespace netplay {

// How often an idle channel pings and how long a silent one stays open.
struct Keepalive {
  std::chrono::milliseconds every{1000};
  std::chrono::milliseconds silentAfter{6000};
};
// The values every channel uses (tests shorten them).
Keepalive& keepalive();

class Channel : public std::enable_shared_from_this<Channel> {
 public:
  Channel();
  virtual ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  // Starts reading and keeping alive; the callbacks must be set before.
  virtual void start() = 0;
  virtual void send(const Message& m) = 0;
  // Sends what is queued, then closes (a refusal reaches the other side before the close).
  virtual void closeAfterSending() = 0;
  // Closes at once; `why` goes to the log when not empty. onClosed is called once.
  virtual void close(const std::string& why) = 0;
  bool isOpen() const { return open_; }
  // Who is at the other end, for log lines.
  const std::string& peer() const { return peer_; }
  // Of an address on the local network; empty where the transport has none.
  const std::string& address() const { return address_; }

  std::function<void(const Message&)> onMessage;
  // A hello of another protocol version arrived (nothing else of it can be read).
  std::function<void()> onOtherVersion;
  std::function<void(const std::string& why)> onClosed;

  // Clears the callbacks (their owner is going away) and closes quietly.
  void detach();

 protected:
  // Implementations: a decoded frame (pings end here), a frame sent, the close done.
  void deliver(const Decoded& d);
  void sent() { lastSent_ = std::chrono::steady_clock::now(); }
  void beginKeepalive();
  // Marks the channel closed and calls onClosed once; false when it already was.
  bool markClosed(const std::string& why);
  std::string peer_ = "?";
  std::string address_;

 private:
  void tick();
  bool open_ = true;
  std::chrono::steady_clock::time_point lastSent_, lastHeard_;
  std::shared_ptr<asio::steady_timer> timer_;
};

// Where a host's devices come from: the port it listens on, or its room on a broker.
class Listener {
 public:
  virtual ~Listener() = default;
  // Starts listening; false with `error` when it cannot.
  virtual bool open(std::string& error) = 0;
  virtual void close() = 0;

  // A device has connected (its first frame follows once the host has set the callbacks).
  std::function<void(std::shared_ptr<Channel>)> onChannel;
  // The whole transport is gone (the broker went away): every channel closes after this.
  std::function<void(const std::string& why)> onLost;
};

}  // namespace netplay
