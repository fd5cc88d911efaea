/*
 * Seats devices and keeps their games in step with the host's own. accept() wraps each connection
 * in a Peer, onHello() gives it a seat, and a nonzero Peer::seat then marks it as one that counts
 * in broadcasts and in the waits for ready, turn and finish. Events of joined seats queue in
 * pending_ until the bridge applies them, and only then are they relayed. listen() comes first;
 * update() must run after it, since events that had to wait are carried on from there.
 */
#include "netplay/host.h"

#include "engine/core/log.h"
#include "netplay/network.h"
#include "state/balance.h"

namespace netplay {

Host::Host(Config c) : config_(std::move(c)), acceptor_(io()) {
  for (SeatKind k : config_.seats) {
    Seat s;
    s.kind = k;
    s.computer = k == SeatKind::Computer;
    if (k == SeatKind::Host) s.name = config_.name;
    seats_.push_back(s);
  }
  // Seat numbers are 1-based, and every seat that waits for no device is played here: Host, Open,
  // Computer gives localSeats 1 and 3.
  for (size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].kind != SeatKind::Open) bridge_.localSeats.push_back(static_cast<int>(i) + 1);
  bridge_.outbox = [this](const Message& m) { broadcast(m); };
  bridge_.onBoundary = [this](std::uint32_t) { tryGo(); };
}

Host::~Host() {
  // A pending read or write keeps its Link alive beyond this object, and the callbacks capture
  // this and the Peer, so they are cleared here.
  for (auto& p : peers_) p->link->detach();
  asio::error_code ec;
  acceptor_.close(ec);
}

bool Host::listen(std::string& error) {
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(config_.bind, ec);
  if (ec) {
    error = "not an address to listen on: " + config_.bind;
    return false;
  }
  const asio::ip::tcp::endpoint at(address, config_.port);
  acceptor_.open(at.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
  if (!ec) acceptor_.bind(at, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " + config_.bind + ":" + std::to_string(config_.port) + ": " +
            ec.message();
    return false;
  }
  port_ = acceptor_.local_endpoint(ec).port();
  eng::log("netplay: hosting " + config_.game + " on " + config_.bind + ":" +
           std::to_string(port_));
  pollEveryFrame();
  accept();
  return true;
}

void Host::accept() {
  acceptor_.async_accept([this](asio::error_code ec, asio::ip::tcp::socket socket) {
    // Closing the acceptor aborts the accept, and the destructor does that too, so nothing of this
    // object may be touched here.
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      auto peer = std::make_unique<Peer>();
      peer->link = std::make_shared<Link>(std::move(socket));
      // The callbacks keep this raw pointer; it stays valid when peers_ grows because the vector
      // holds unique_ptrs.
      Peer* p = peer.get();
      p->link->onMessage = [this, p](const Message& m) { onMessage(*p, m); };
      p->link->onOtherVersion = [this, p] {
        refuse(*p, Refusal::OtherVersion, "it speaks another protocol version");
      };
      p->link->onClosed = [this, p](const std::string&) { onClosed(*p); };
      peers_.push_back(std::move(peer));
      p->link->start();
    }
    if (acceptor_.is_open()) accept();
  });
}

void Host::refuse(Peer& p, Refusal r, const std::string& why) {
  eng::log("netplay: refused " + p.link->peer() + ": " + why);
  p.link->onMessage = nullptr;
  p.link->onClosed = nullptr;
  p.link->send(Refuse{r});
  p.link->closeAfterSending();
}

void Host::onHello(Peer& p, const Hello& h) {
  if (begun_) return refuse(p, Refusal::Started, "the game has started");
  // An empty game means that the device has selected none; it passes and learns the game from the
  // Welcome. Otherwise identifier and hash must both match.
  if (!h.game.empty() && (h.game != config_.game || h.hash != config_.hash))
    return refuse(p, Refusal::OtherGame,
                  h.game != config_.game ? "it has selected " + h.game
                                         : "its document of " + h.game + " differs");
  for (size_t i = 0; i < seats_.size(); ++i) {
    Seat& s = seats_[i];
    if (s.kind != SeatKind::Open) continue;
    s.kind = SeatKind::Joined;
    s.name = h.name;
    s.computer = h.computer;
    // Set before sendLobby(), whose broadcast skips peers without a seat. Welcome is queued first,
    // so the device knows its seat when the lobby arrives.
    p.seat = static_cast<int>(i) + 1;
    eng::log("netplay: " + h.name + " (" + p.link->peer() + ") takes seat " +
             std::to_string(p.seat));
    p.link->send(Welcome{static_cast<std::uint8_t>(p.seat), config_.game, config_.hash});
    sendLobby();
    return;
  }
  refuse(p, Refusal::SeatsFull, "every seat is taken");
}

void Host::onMessage(Peer& p, const Message& m) {
  if (const auto* h = std::get_if<Hello>(&m)) {
    if (p.seat != 0) return p.link->close("netplay: closed " + p.link->peer() + ": a second hello");
    return onHello(p, *h);
  }
  if (p.seat == 0)
    return p.link->close("netplay: closed " + p.link->peer() + ": a " + messageName(m) +
                         " before its hello");
  const std::string from = "seat " + std::to_string(p.seat) + " (" + p.link->peer() + ")";
  if (std::holds_alternative<Ready>(m)) {
    p.ready = true;
    return;
  }
  if (const auto* t = std::get_if<TurnEnd>(&m)) {
    // Only a higher turn counts, so a repeated or late TurnEnd cannot take back an
    // acknowledgement: after 5, a 4 leaves acked at 5.
    if (t->turn > p.acked) p.acked = t->turn;
    return tryGo();
  }
  if (std::holds_alternative<Finished>(m)) {
    p.finished = true;
    return;
  }
  // Gives 0 for kinds that no joined device may send; decoding admits only seats 1 to 4, so 0
  // cannot be a real seat.
  auto seatOf = [](const Message& e) -> int {
    if (const auto* x = std::get_if<Throw>(&e)) return x->seat;
    if (const auto* x = std::get_if<Move>(&e)) return x->seat;
    if (const auto* x = std::get_if<Switch>(&e)) return x->seat;
    if (const auto* x = std::get_if<Question>(&e)) return x->seat;
    if (const auto* x = std::get_if<Answer>(&e)) return x->seat;
    return 0;
  };
  const int seat = seatOf(m);
  if (seat == 0) {
    eng::log(std::string("netplay: ignored a ") + messageName(m) + " from " + from +
             ": only the host sends it");
    return;
  }
  // The comparison with p.seat comes first: it makes seat - 1 a valid index into seats_, even when
  // a message names seat 4 in a game of two.
  if (seat != p.seat || seats_[static_cast<size_t>(seat - 1)].kind != SeatKind::Joined) {
    eng::log(std::string("netplay: refused a ") + messageName(m) + " for seat " +
             std::to_string(seat) + " from " + from + ": the seat is not the sender's");
    return;
  }
  if (!bridge_.started()) {
    eng::log(std::string("netplay: refused a ") + messageName(m) + " from " + from +
             ": the game has not started");
    return;
  }
  pending_.push_back({&p, m});
  drain();
}

// Takes events strictly from the front. One that must wait holds back all behind it, so they are
// relayed in the order in which this game applied them; a refused one is logged and dropped so
// that it blocks nothing. The relay leaves out the sender, where the choice was made.
void Host::drain() {
  while (!pending_.empty()) {
    Pending& e = pending_.front();
    std::string why;
    const GameBridge::Result r = bridge_.apply(e.message, why);
    if (r == GameBridge::Result::Wait) return;
    if (r == GameBridge::Result::Applied)
      broadcast(e.message, e.from);
    else
      eng::log(std::string("netplay: refused a ") + messageName(e.message) + " from seat " +
               std::to_string(e.from->seat) + ": " + why);
    pending_.pop_front();
  }
}

void Host::onClosed(Peer& p) {
  // Events of the device that never got their turn go with it.
  std::erase_if(pending_, [&p](const Pending& e) { return e.from == &p; });
  const int seat = p.seat;
  p.seat = 0;
  if (seat == 0 || ended_) return;
  Seat& s = seats_[static_cast<size_t>(seat - 1)];
  if (!begun_) {
    eng::log("netplay: " + s.name + " left seat " + std::to_string(seat));
    s = Seat{};
    fullSince_.reset();
    sendLobby();
    return;
  }
  eng::log("netplay: the device of seat " + std::to_string(seat) +
           " left; the computer plays the seat");
  s.kind = SeatKind::Left;
  s.computer = true;
  bridge_.seatLeft(seat, true);
  broadcast(SeatLeft{static_cast<std::uint8_t>(seat)});
  sendLobby();
  // The departed device may have been the last one whose TurnEnd was missing.
  tryGo();
}

void Host::broadcast(const Message& m, const Peer* except) {
  for (auto& p : peers_)
    if (p.get() != except && p->seat != 0 && p->link->isOpen()) p->link->send(m);
}

void Host::sendLobby() {
  broadcast(Lobby{seats_});
  if (onSeatsChanged) onSeatsChanged();
}

void Host::start() {
  if (begun_) return;
  for (size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].kind == SeatKind::Open) {
      seats_[i].kind = SeatKind::Computer;
      seats_[i].computer = true;
      bridge_.localSeats.push_back(static_cast<int>(i) + 1);
    }
  begin();
}

void Host::begin() {
  begun_ = true;
  eng::log("netplay: the game begins");
  sendLobby();
  const Begin b{config_.modern, config_.strict, config_.autoMove};
  broadcast(b);
  if (onBegin) onBegin(b);
}

void Host::tryStart() {
  if (startSent_ || !bridge_.attach() || !bridge_.boardBuilt()) return;
  for (auto& p : peers_)
    if (p->seat != 0 && p->link->isOpen() && !p->ready) return;
  // Start is queued before startGame() runs, so it precedes any event that the first turn sends
  // through the outbox.
  startSent_ = true;
  broadcast(Start{});
  bridge_.startGame();
}

// Passes the next boundary once this device and each connected seat have reached it. With turn() 4
// the next is 5: acknowledgements of 5 and 4 still wait, and the second TurnEnd 5 releases Go 5. A
// call that comes too early does nothing.
void Host::tryGo() {
  const std::uint32_t next = bridge_.turn() + 1;
  if (!bridge_.canGo(next)) return;
  for (auto& p : peers_)
    if (p->seat != 0 && p->link->isOpen() && p->acked < next) return;
  broadcast(Go{next});
  bridge_.go(next);
}

void Host::update() {
  dropClosed();
  if (!begun_ && config_.startWhenFull) {
    bool full = true;
    for (const Seat& s : seats_) full = full && s.kind != SeatKind::Open;
    if (!full) {
      fullSince_.reset();
    } else {
      const auto now = std::chrono::steady_clock::now();
      if (!fullSince_) fullSince_ = now;
      if (std::chrono::duration<double>(now - *fullSince_).count() >= config_.lobbySeconds) begin();
    }
  }
  if (!begun_) return;
  if (!bridge_.attach()) return;
  tryStart();
  // Retries an event that had to wait, as the game may have moved on since the last frame.
  drain();
  tryGo();
}

void Host::dropClosed() {
  std::erase_if(peers_, [this](const std::unique_ptr<Peer>& p) {
    if (p->link->isOpen()) return false;
    const Peer* raw = p.get();
    // Pending::from points at the Peer, so it may go only when no queued event names it.
    return std::none_of(pending_.begin(), pending_.end(),
                        [raw](const Pending& e) { return e.from == raw; });
  });
}

bool Host::finished() const {
  if (!bridge_.won()) return false;
  for (const auto& p : peers_)
    if (p->seat != 0 && p->link->isOpen() && !p->finished) return false;
  return true;
}

void Host::end() {
  if (ended_) return;
  ended_ = true;
  broadcast(End{});
  for (auto& p : peers_) {
    // The closes that follow are the host's own doing and must not hand seats to the computer.
    p->link->onClosed = nullptr;
    p->link->closeAfterSending();
  }
}

}  // namespace netplay
