/*
 * Lets hosts and searching devices on one network find each other over multicast. Announcer and
 * Browser each own an MdnsSocket, which joins the group on its interfaces and renews its own read.
 * A Browser's question makes an Announcer answer with its game, which it also announces unasked
 * every two seconds; the Browser files what it hears by address and port. Both depend on regular
 * calls of update for the repeats, and the Browser for forgetting old games.
 */
#include "netplay/discovery.h"

#include <algorithm>

#include "engine/core/log.h"
#include "netplay/local_addresses.h"
#include "netplay/messages.h"
#include "netplay/network.h"

namespace netplay {

namespace {

using Clock = std::chrono::steady_clock;
// How often a lobby announces itself and a browser asks; how long a game not heard is kept.
constexpr auto kRepeat = std::chrono::seconds(2);
// A game heard at 0 s survives lost announcements at 2 s and 4 s if the one at 6 s arrives; with
// that lost too it is dropped before 8 s.
constexpr auto kForget = std::chrono::seconds(7);

}  // namespace

MdnsSocket::MdnsSocket(std::vector<std::string> interfaces, std::uint16_t port)
    : socket_(io()), group_(asio::ip::make_address_v4(dnssd::kMdnsGroup), port), port_(port) {
  asio::error_code ec;
  socket_.open(asio::ip::udp::v4(), ec);
  if (ec) return;
  // Set before bind, so that the port can be shared with another program on this machine that uses
  // mDNS.
  socket_.set_option(asio::ip::udp::socket::reuse_address(true), ec);
  socket_.set_option(asio::ip::multicast::enable_loopback(true), ec);
  socket_.set_option(asio::ip::multicast::hops(255), ec);
  socket_.bind({asio::ip::address_v4::any(), port}, ec);
  if (ec) {
    eng::log("discovery: cannot listen on the mDNS port: " + ec.message());
    return;
  }
  // An interface that is malformed or cannot join the group is left out; one that joins is enough
  // for ok_, and with none no read is started.
  for (const std::string& i : interfaces) {
    const asio::ip::address_v4 at = asio::ip::make_address_v4(i, ec);
    if (ec) continue;
    asio::error_code join;
    socket_.set_option(asio::ip::multicast::join_group(group_.address().to_v4(), at), join);
    if (!join) interfaces_.push_back(at);
  }
  ok_ = !interfaces_.empty();
  if (ok_) readNext();
}

// One socket serves the interfaces in turn, so the outgoing one is set anew before each send.
void MdnsSocket::sendOn(const asio::ip::address_v4& at, const std::vector<std::uint8_t>& bytes) {
  asio::error_code ec;
  socket_.set_option(asio::ip::multicast::outbound_interface(at), ec);
  if (!ec) socket_.send_to(asio::buffer(bytes), group_, 0, ec);
}

void MdnsSocket::send(const std::vector<std::uint8_t>& bytes) {
  for (const auto& at : interfaces_) sendOn(at, bytes);
}

void MdnsSocket::receive(
    std::function<void(std::span<const std::uint8_t>, const asio::ip::address_v4&)> heard) {
  heard_ = std::move(heard);
}

// A closed socket ends the loop through operation_aborted; after other errors reading goes on.
// buffer_ is reused, so the span given to heard_ is valid only during the call.
void MdnsSocket::readNext() {
  socket_.async_receive_from(asio::buffer(buffer_), from_, [this](asio::error_code ec, size_t n) {
    if (ec == asio::error::operation_aborted) return;
    if (!ec && heard_ && from_.address().is_v4())
      heard_(std::span<const std::uint8_t>(buffer_.data(), n), from_.address().to_v4());
    readNext();
  });
}

std::vector<std::string> discoveryInterfaces(const std::string& bind) {
  if (!bind.empty() && bind != "0.0.0.0") return {bind};
  std::vector<std::string> all = localAddresses();
  all.push_back("127.0.0.1");
  return all;
}

Announcer::Announcer(dnssd::Game game, std::vector<std::string> interfaces, std::uint16_t port)
    : game_(std::move(game)), socket_(std::make_unique<MdnsSocket>(std::move(interfaces), port)) {
  pollEveryFrame();
  if (!socket_->ok()) return;
  socket_->receive([this](std::span<const std::uint8_t> bytes, const asio::ip::address_v4&) {
    const auto p = dnssd::read(bytes);
    // Announcements read as not asking, so hosts do not answer one another.
    if (p && p->asksForGames && !stopped_) announce(dnssd::kTtl);
  });
  announce(dnssd::kTtl);
}

Announcer::~Announcer() {
  stop();
}

void Announcer::announce(std::uint32_t ttl) {
  if (!ok()) return;
  for (const auto& at : socket_->interfaces()) {
    dnssd::Game g = game_;
    g.address = at.to_bytes();
    socket_->sendOn(at, dnssd::announcement(g, ttl));
  }
  next_ = Clock::now() + kRepeat;
}

void Announcer::setFreeSeats(int free) {
  if (free == game_.freeSeats || stopped_) return;
  game_.freeSeats = free;
  announce(dnssd::kTtl);
}

void Announcer::update() {
  if (!stopped_ && Clock::now() >= next_) announce(dnssd::kTtl);
}

void Announcer::stop() {
  if (stopped_) return;
  // A TTL of 0 is read as a goodbye, which removes the game from a browser at once instead of
  // after kForget.
  announce(0);
  stopped_ = true;
}

Browser::Browser(std::vector<std::string> interfaces, std::uint16_t port)
    : socket_(std::move(interfaces), port) {
  pollEveryFrame();
  socket_.receive([this](std::span<const std::uint8_t> bytes, const asio::ip::address_v4& from) {
    if (const auto p = dnssd::read(bytes))
      for (const dnssd::Game& g : p->games) heard(g, from);
  });
  update();
}

void Browser::heard(const dnssd::Game& g, const asio::ip::address_v4& from) {
  dnssd::Game game = g;
  // An announcement without its address record is answered from where it came.
  if (game.address == std::array<std::uint8_t, 4>{}) game.address = from.to_bytes();
  // Address and port identify a game, so a changed name or seat count replaces the old entry, and
  // a host heard under two addresses is listed twice. A goodbye ends after the removal.
  auto same = [&](const Heard& h) {
    return h.game.address == game.address && h.game.port == game.port;
  };
  games_.erase(std::remove_if(games_.begin(), games_.end(), same), games_.end());
  if (game.goodbye) return;
  games_.insert(games_.begin(), Heard{game, Clock::now()});
}

void Browser::update() {
  const auto now = Clock::now();
  games_.erase(std::remove_if(games_.begin(), games_.end(),
                              [&](const Heard& h) { return now - h.when > kForget; }),
               games_.end());
  // next_ starts at the clock's zero, so the constructor's call asks at once.
  if (now >= next_ && socket_.ok()) {
    socket_.send(dnssd::question());
    next_ = now + kRepeat;
  }
}

std::string hostLine(const dnssd::Game& g) {
  const asio::ip::address_v4 at(g.address);
  return at.to_string() + ":" + std::to_string(g.port) + " " + g.game + " " + g.name + ", " +
         std::to_string(g.freeSeats) + " free seats";
}

}  // namespace netplay
