// Finding games on the local network without typing an address, answered by Velmora itself
// (no daemon): a host's lobby announces itself by multicast DNS (dns_sd.h) while it is open,
// answers the questions it hears and says goodbye when the game starts; a browser asks, hears
// the announcements and keeps the games heard, newest first, forgetting a game not heard for a
// while or gone. Both run on the process's network context (network.h), polled every frame.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "netplay/dns_sd.h"

namespace netplay {

// A socket on the mDNS port joined to the group on each interface given (IPv4 addresses);
// sends go out on each of them.
class MdnsSocket {
 public:
  MdnsSocket(std::vector<std::string> interfaces, std::uint16_t port);
  bool ok() const { return ok_; }
  // Sends `bytes` to the group on every interface.
  void send(const std::vector<std::uint8_t>& bytes);
  // Calls `heard` with every packet received, and the sender's IPv4 address.
  void receive(
      std::function<void(std::span<const std::uint8_t>, const asio::ip::address_v4&)> heard);
  const std::vector<asio::ip::address_v4>& interfaces() const { return interfaces_; }
  // Sends `bytes` on one interface.
  void sendOn(const asio::ip::address_v4& at, const std::vector<std::uint8_t>& bytes);

 private:
  void readNext();
  asio::ip::udp::socket socket_;
  std::vector<asio::ip::address_v4> interfaces_;
  asio::ip::udp::endpoint group_, from_;
  std::array<std::uint8_t, dnssd::kMaxPacket> buffer_{};
  std::function<void(std::span<const std::uint8_t>, const asio::ip::address_v4&)> heard_;
  std::uint16_t port_;
  bool ok_ = false;
};

// The interfaces to announce on and listen to: the one a host is bound to, or every local
// IPv4 interface and the loopback.
std::vector<std::string> discoveryInterfaces(const std::string& bind);

class Announcer {
 public:
  // Announces `game` (its port, name, free seats) on the interfaces; each announcement
  // carries the address of the interface it goes out on.
  Announcer(dnssd::Game game, std::vector<std::string> interfaces,
            std::uint16_t port = dnssd::kMdnsPort);
  ~Announcer();
  bool ok() const { return socket_ && socket_->ok(); }
  // A change of free seats is announced at once.
  void setFreeSeats(int free);
  // Once a frame: announces again every couple of seconds.
  void update();
  // Says goodbye and stops (the game has started).
  void stop();
  bool stopped() const { return stopped_; }

 private:
  void announce(std::uint32_t ttl);
  dnssd::Game game_;
  std::unique_ptr<MdnsSocket> socket_;
  std::chrono::steady_clock::time_point next_{};
  bool stopped_ = false;
};

class Browser {
 public:
  struct Heard {
    dnssd::Game game;
    std::chrono::steady_clock::time_point when;
  };
  explicit Browser(std::vector<std::string> interfaces = discoveryInterfaces(""),
                   std::uint16_t port = dnssd::kMdnsPort);
  bool ok() const { return socket_.ok(); }
  // Once a frame: asks again every couple of seconds, forgets games not heard for a while.
  void update();
  // The games heard, newest first.
  const std::vector<Heard>& games() const { return games_; }

 private:
  void heard(const dnssd::Game& g, const asio::ip::address_v4& from);
  MdnsSocket socket_;
  std::vector<Heard> games_;
  std::chrono::steady_clock::time_point next_{};
};

// "ADDRESS:PORT GAME_ID name, N free seats"
std::string hostLine(const dnssd::Game& g);

}  // namespace netplay
