// An MQTT broker on this machine for internet play: Mosquitto on 127.0.0.1, TLS only, with
// the certificate of the local CA (makeCertificates), one user whose random password is kept
// in a private file, and access rules that let each client write only under its own
// identifier (a host its room, a device its own topic to a host). Like nginx it runs as a
// child of this process with its configuration, password files, pid file and log in a private
// folder, and it ends with this process.
//
//   serve::Broker broker;
//   if (auto err = broker.start({.port = 0, .dir = privateDir})) { print(*err); return 1; }
//   ... clients reach localhost:<broker.port()> trusting broker.caFile(), user
//   ... broker.username(), password read from broker.passwordFile()
//   broker.stop();
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace serve {

struct BrokerOptions {
  int port = 0;                        // 0: a free port is picked
  std::filesystem::path dir;           // private folder, made here (it must not exist)
  std::filesystem::path certificates;  // ca.pem, server.pem, server.key; made when missing
};

// The Mosquitto configuration text; `user` is set when running as root.
std::string mosquittoConfig(int port, const std::filesystem::path& dir,
                            const std::filesystem::path& certificates, const std::string& user);
// The access rules: rooms' announcements for all; a host's tree and a device's topics for
// the client whose identifier names them.
std::string brokerAccessRules();

class Broker {
 public:
  Broker() = default;
  Broker(const Broker&) = delete;
  Broker& operator=(const Broker&) = delete;
  ~Broker() { stop(); }

  // Starts Mosquitto and waits until it accepts connections. An error text on failure.
  std::optional<std::string> start(const BrokerOptions& o);
  // Stops it (SIGTERM, then kill after 5 s) and waits for it.
  void stop();
  bool running() const { return pid_ > 0; }
  // False once it has ended on its own (it is then reaped).
  bool alive();
  int port() const { return port_; }
  std::filesystem::path caFile() const { return certificates_ / "ca.pem"; }
  std::string username() const { return "velmora"; }
  // Holds the password alone, readable by this user only.
  std::filesystem::path passwordFile() const { return dir_ / "broker.password"; }
  std::filesystem::path logFile() const { return dir_ / "mosquitto.log"; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::filesystem::path dir_, certificates_;
};

}  // namespace serve
