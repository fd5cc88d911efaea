// Internet play through an MQTT broker (room.h has the topics): the channel between the
// host and one device, the host's room, and a device's way into a room by its code.
#pragma once

#include <asio.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "netplay/channel.h"
#include "netplay/mqtt_session.h"

namespace netplay {

// Frames to one topic, from another; an empty payload ends the channel either way.
class MqttChannel : public Channel {
 public:
  // `ownsSession`: the session is this channel's alone and ends with it (a joined device's).
  MqttChannel(std::shared_ptr<MqttSession> session, std::string outTopic, std::string peer,
              bool ownsSession);
  ~MqttChannel() override;
  void start() override;
  void send(const Message& m) override;
  void closeAfterSending() override;
  void close(const std::string& why) override;
  // A payload from the other side.
  void receive(const std::vector<std::uint8_t>& payload);
  // The broker is gone: closes without a goodbye.
  void lose(const std::string& why);

 private:
  std::shared_ptr<MqttSession> session_;
  std::string out_;
  bool ownsSession_;
};

// The host's room: announces the code, hears the devices' topics and makes a channel for
// each device that speaks first.
class MqttRoom : public Listener {
 public:
  explicit MqttRoom(BrokerSettings broker);
  ~MqttRoom() override;
  bool open(std::string& error) override;
  void close() override;
  const std::string& code() const { return code_; }
  // The code is announced: devices can join.
  bool ready() const { return ready_; }
  std::function<void()> onReady;

 private:
  void onMessage(const std::string& topic, const std::vector<std::uint8_t>& payload);
  BrokerSettings broker_;
  std::string code_, hostId_;
  std::shared_ptr<MqttSession> session_;
  int subscription_ = -1;
  bool ready_ = false;
  // Every device heard from; a device whose channel has ended stays out.
  std::map<std::string, std::weak_ptr<MqttChannel>> devices_;
};

// A device joining a room by its code: finds the room, then hands over the channel to its host.
class MqttJoin {
 public:
  MqttJoin(BrokerSettings broker, std::string code);
  ~MqttJoin();
  void start();
  std::function<void(std::shared_ptr<Channel>)> onJoined;
  std::function<void(const std::string& why)> onFailed;

 private:
  void fail(const std::string& why);
  void onMessage(const std::string& topic, const std::vector<std::uint8_t>& payload);
  BrokerSettings broker_;
  std::string code_, deviceId_, hostId_;
  std::shared_ptr<MqttSession> session_;
  std::shared_ptr<MqttChannel> channel_;  // until joined; then the caller's
  std::weak_ptr<MqttChannel> joined_;
  std::shared_ptr<asio::steady_timer> timer_;
  int codeSubscription_ = -1, hostSubscription_ = -1;
  bool done_ = false;
};

}  // namespace netplay
