// The multicast DNS reader of the games heard on the local network: any packet is read or
// refused, and every game it reads writes back to an announcement that reads to the same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "netplay/dns_sd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto packet = netplay::dnssd::read(std::span<const std::uint8_t>(data, size));
  if (!packet) return 0;
  for (const netplay::dnssd::Game& g : packet->games) {
    const auto back = netplay::dnssd::read(netplay::dnssd::announcement(g, g.goodbye ? 0 : 120));
    if (!back || back->games.size() != 1) std::abort();
    const netplay::dnssd::Game& r = back->games[0];
    if (r.game != g.game || r.name != g.name || r.freeSeats != g.freeSeats ||
        r.version != g.version || r.port != g.port || r.address != g.address ||
        r.goodbye != g.goodbye)
      std::abort();
  }
  return 0;
}
