// One connection to an MQTT broker (libmosquitto, MQTT 5, always over TLS with the broker's
// certificate checked against the system's CAs and the configured one, its name against the
// broker's host name). libmosquitto runs it on a thread of its own; everything it reports
// reaches the callbacks on the main thread, through the process's asio context (network.h),
// so the callers never see that thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;

namespace netplay {

// Where the broker is and how to be let in ([online] of the configuration file).
struct BrokerSettings {
  std::string host;
  int port = 8883;
  std::string caFile;    // trusted besides the system's CAs; empty: the system's only
  std::string username;  // empty: none
  std::string password;  // never logged
};
// "host:port" (or a bare host for port 8883); false when it is not one.
bool readBroker(const std::string& text, std::string& host, int& port);

class MqttSession : public std::enable_shared_from_this<MqttSession> {
 public:
  // Published by the broker when this session ends without saying goodbye.
  struct Will {
    std::string topic;
    std::vector<std::uint8_t> payload;
    bool retain = false;
  };
  static std::shared_ptr<MqttSession> create(const BrokerSettings& broker, std::string clientId,
                                             std::optional<Will> will = std::nullopt);
  ~MqttSession();
  MqttSession(const MqttSession&) = delete;
  MqttSession& operator=(const MqttSession&) = delete;

  // Connects in the background: onConnected, or onLost with the reason, follows.
  void start();
  // Message identifiers of the request, or -1 when it could not be queued.
  int subscribe(const std::string& topic);
  int publish(const std::string& topic, std::span<const std::uint8_t> payload, bool retain = false);
  // Says goodbye (what was published before goes first) and ends the thread.
  void stop();
  bool connected() const { return connected_; }
  const std::string& clientId() const { return clientId_; }
  const std::string& where() const { return where_; }

  std::function<void()> onConnected;
  std::function<void(int mid)> onSubscribed;
  std::function<void(const std::string& topic, const std::vector<std::uint8_t>& payload)> onMessage;
  // The broker's answer to a publish: MQTT 5 reason code, 0 for accepted.
  std::function<void(int mid, int reason)> onPublished;
  // Could not connect, was refused, or the connection is gone; called once.
  std::function<void(const std::string& why)> onLost;

 private:
  MqttSession(const BrokerSettings& broker, std::string clientId);
  // On libmosquitto's thread: hands `f` to the main thread while this session lives.
  void post(std::function<void(MqttSession&)> f);
  void lost(const std::string& why);
  void run();
  static void connected(mosquitto*, void*, int, int, const mqtt5__property*);
  static void disconnected(mosquitto*, void*, int, const mqtt5__property*);
  static void message(mosquitto*, void*, const mosquitto_message*, const mqtt5__property*);
  static void subscribed(mosquitto*, void*, int, int, const int*, const mqtt5__property*);
  static void published(mosquitto*, void*, int, int, const mqtt5__property*);

  BrokerSettings broker_;
  std::string clientId_, where_;
  mosquitto* m_ = nullptr;
  std::thread thread_;
  // Keeps the main thread's waits (network.h) waiting for what this session's thread posts.
  std::shared_ptr<void> work_;
  std::weak_ptr<MqttSession> self_;
  std::atomic<bool> stopping_{false};
  bool connected_ = false;
  bool lostSent_ = false;
};

}  // namespace netplay
