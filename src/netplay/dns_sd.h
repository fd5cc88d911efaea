// DNS-SD over multicast DNS for the games of the local network: the wire form of a host's
// announcement (PTR _velmora._tcp.local -> instance, SRV with the port, TXT with the game, the
// host's name, free seats and protocol version, A with its address), of the question a device
// asks, and the pure reader of what arrives. The reader takes bytes from anyone on the
// network: names are read with a bounded number of compression jumps and never past the
// packet, counts and lengths are checked before anything is read, and every TXT value is
// checked for its range (fuzzed by fuzz/fuzz_dns_sd.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace netplay::dnssd {

inline constexpr const char* kService = "_velmora._tcp.local";
inline constexpr std::uint16_t kMdnsPort = 5353;
inline constexpr const char* kMdnsGroup = "224.0.0.251";
// Seconds an announcement is good for.
inline constexpr std::uint32_t kTtl = 120;
// Largest packet read or written.
inline constexpr size_t kMaxPacket = 1500;

// One open game as a host announces it.
struct Game {
  std::string game;  // identifier, or SERVER/ID
  std::string name;  // the host's name
  int freeSeats = 0;
  int version = 0;                        // protocol version
  std::array<std::uint8_t, 4> address{};  // IPv4
  std::uint16_t port = 0;
  bool goodbye = false;  // TTL 0: the game is no longer open
};

// The announcement of `g` (a goodbye with ttl 0).
std::vector<std::uint8_t> announcement(const Game& g, std::uint32_t ttl = kTtl);
// The question for every game of the service.
std::vector<std::uint8_t> question();

struct Packet {
  bool asksForGames = false;  // a question for the service
  std::vector<Game> games;    // complete announcements in it
};
// What a packet says; nullopt when it is not a DNS message that can be read.
std::optional<Packet> read(std::span<const std::uint8_t> bytes);

}  // namespace netplay::dnssd
