/*
 * Turns each channel from a listener into a peer, gives it a seat once it has said hello, and
 * keeps one game in step across the devices. The callbacks set in accept() lead to onMessage():
 * ready, turn end and finished are only noted on the peer, while choices join pending_, from which
 * drain() feeds them to the bridge in order of arrival and relays those that fitted. update()
 * retries once a frame whatever had to wait: the start, the queue, the next turn. A peer's seat, 0
 * for none, decides whether it is sent to and waited for, and onClosed() takes it away.
 */
#include "netplay/host.h"

#include "engine/core/log.h"
#include "netplay/link.h"
#include "netplay/mqtt_room.h"
#include "netplay/network.h"
#include "state/balance.h"

namespace netplay {

Host::Host(Config c) : config_(std::move(c)) {
  for (SeatKind k : config_.seats) {
    Seat s;
    s.kind = k;
    s.computer = k == SeatKind::Computer;
    if (k == SeatKind::Host) s.name = config_.name;
    seats_.push_back(s);
  }
  // Every seat that is not Open is played on this device. The bridge counts seats from 1, so Host,
  // Open, Computer gives localSeats 1 and 3.
  for (size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].kind != SeatKind::Open) bridge_.localSeats.push_back(static_cast<int>(i) + 1);
  bridge_.outbox = [this](const Message& m) { broadcast(m); };
  bridge_.onBoundary = [this](std::uint32_t) { tryGo(); };
}

Host::~Host() {
  for (const auto& [why, n] : refusals_)
    eng::log("netplay: refused " + std::to_string(n) + (n == 1 ? " time: " : " times: ") + why);
  // The handlers set in accept() hold this and a bare Peer pointer, and a link can outlive the
  // host because it is shared.
  for (auto& p : peers_) p->link->detach();
  if (listener_) listener_->close();
}

bool Host::listen(std::string& error) {
  pollEveryFrame();
  if (config_.internet) {
    auto room = std::make_unique<MqttRoom>(*config_.internet);
    MqttRoom* r = room.get();
    listener_ = std::move(room);
    listener_->onChannel = [this](std::shared_ptr<Channel> c) { accept(std::move(c)); };
    listener_->onLost = [this](const std::string&) {
      // Nobody can reach anybody: the game is over everywhere, no seat is taken over.
      lost_ = true;
      ended_ = true;
    };
    if (!r->open(error)) return false;
    room_ = r->code();
    eng::log("netplay: hosting " + config_.game + " in room " + room_);
    return true;
  }
  auto tcp = std::make_unique<TcpListener>(config_.bind, config_.port);
  TcpListener* t = tcp.get();
  listener_ = std::move(tcp);
  // The handler has to be in place before open(), which begins accepting connections.
  listener_->onChannel = [this](std::shared_ptr<Channel> c) { accept(std::move(c)); };
  if (!t->open(error)) return false;
  // Read back from the listener, since a configured port of 0 lets the system choose one.
  port_ = t->port();
  eng::log("netplay: hosting " + config_.game + " on " + config_.bind + ":" +
           std::to_string(port_));
  return true;
}

bool Host::open() const {
  if (!listener_) return false;
  if (const auto* r = dynamic_cast<const MqttRoom*>(listener_.get())) return r->ready();
  return true;
}

void Host::accept(std::shared_ptr<Channel> link) {
  size_t open = 0, fromThere = 0;
  for (const auto& p : peers_) {
    if (!p->link->isOpen()) continue;
    ++open;
    // A link without an address cannot be compared with others, so it counts only towards the
    // overall limit.
    if (!link->address().empty() && p->link->address() == link->address()) ++fromThere;
  }
  if (open >= kMaxConnections || fromThere >= kMaxPerAddress) {
    refused(Peer{link}, open >= kMaxConnections
                            ? "a connection past the limit of " + std::to_string(kMaxConnections)
                            : "a connection past the limit of " + std::to_string(kMaxPerAddress) +
                                  " from one address");
    link->detach();
    return;
  }
  auto peer = std::make_unique<Peer>();
  peer->link = std::move(link);
  Peer* p = peer.get();
  // The bare pointer stays good while peers_ grows, because the vector holds unique_ptrs and the
  // Peer itself does not move. The handlers are set and the peer stored before start(), so the
  // first message already finds both.
  p->link->onMessage = [this, p](const Message& m) { onMessage(*p, m); };
  p->link->onOtherVersion = [this, p] {
    // A seated device that changes its version mid-game leaves its seat like any that goes.
    if (p->seat != 0)
      return p->link->close("netplay: closed " + p->link->peer() +
                            ": a frame of another protocol version");
    refuse(*p, Refusal::OtherVersion, "it speaks another protocol version");
  };
  p->link->onClosed = [this, p](const std::string&) { onClosed(*p); };
  peers_.push_back(std::move(peer));
  p->link->start();
}

void Host::refused(const Peer& p, const std::string& what) {
  // The first few of each kind are worth a line; the rest are only counted.
  constexpr size_t kLogged = 3;
  // Counted by text, so devices refused for the same reason share one count: the first three are
  // logged, and the destructor logs the total.
  const size_t n = ++refusals_[what];
  if (n <= kLogged)
    eng::log("netplay: refused " + what + " from " + p.link->peer() +
             (n == kLogged ? " (further ones are counted)" : ""));
}

// Turns away a device that has no seat. The handlers are cleared first, so nothing more it sends
// is acted on. The peer keeps seat 0, so update() still closes the link if the refusal has not
// gone out by the hello limit.
void Host::refuse(Peer& p, Refusal r, const std::string& why) {
  eng::log("netplay: refused " + p.link->peer() + ": " + why);
  p.link->onMessage = nullptr;
  p.link->onClosed = nullptr;
  p.link->send(Refuse{r});
  p.link->closeAfterSending();
}

void Host::onHello(Peer& p, const Hello& h) {
  if (begun_) return refuse(p, Refusal::Started, "the game has started");
  // A device that names no game accepts whatever the host plays and learns it from the Welcome.
  // One that names a game must match in both name and hash.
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
    p.seat = static_cast<int>(i) + 1;
    eng::log("netplay: " + h.name + " (" + p.link->peer() + ") takes seat " +
             std::to_string(p.seat));
    // The Welcome goes first, so the device knows its own seat before it gets the lobby. As p.seat
    // is already set, sendLobby() reaches this device too.
    p.link->send(Welcome{static_cast<std::uint8_t>(p.seat), config_.game, config_.hash});
    sendLobby();
    return;
  }
  refuse(p, Refusal::SeatsFull, "every seat is taken");
}

// The order of the checks matters: a hello is valid only without a seat, everything after it only
// with one, so the code further down can rely on p.seat being a real seat.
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
    // Only ever raised: with 5 acknowledged, a late or repeated TurnEnd for 3 changes nothing.
    if (t->turn > p.acked) p.acked = t->turn;
    return tryGo();
  }
  if (std::holds_alternative<Finished>(m)) {
    p.finished = true;
    return;
  }
  auto seatOf = [](const Message& e) -> int {
    if (const auto* x = std::get_if<Throw>(&e)) return x->seat;
    if (const auto* x = std::get_if<Move>(&e)) return x->seat;
    if (const auto* x = std::get_if<Switch>(&e)) return x->seat;
    if (const auto* x = std::get_if<Question>(&e)) return x->seat;
    if (const auto* x = std::get_if<Answer>(&e)) return x->seat;
    return 0;
  };
  const int seat = seatOf(m);
  if (seat == 0)
    return refused(p, std::string("a ") + messageName(m) + " of seat " + std::to_string(p.seat) +
                          ": only the host sends it");
  // The comparison with p.seat comes first and keeps the index in range, because p.seat was handed
  // out by onHello().
  if (seat != p.seat || seats_[static_cast<size_t>(seat - 1)].kind != SeatKind::Joined)
    return refused(p, std::string("a ") + messageName(m) + " for seat " + std::to_string(seat) +
                          " from seat " + std::to_string(p.seat) +
                          ": the seat is not the sender's");
  if (!bridge_.started())
    return refused(p, std::string("a ") + messageName(m) + " of seat " + std::to_string(p.seat) +
                          ": the game has not started");
  // With 64 events already queued, the 65th closes the link.
  if (p.waiting >= kMaxWaiting)
    return p.link->close("netplay: closed " + from + ": more than " + std::to_string(kMaxWaiting) +
                         " events waiting for their turn");
  pending_.push_back({&p, m});
  ++p.waiting;
  drain();
}

// Stops at the first event that has to wait, even if a later one would fit, so that the host and
// the other devices see the same order. It runs again with each new event and each frame, as the
// game may have moved on.
void Host::drain() {
  while (!pending_.empty()) {
    Pending& e = pending_.front();
    std::string why;
    const GameBridge::Result r = bridge_.apply(e.message, why);
    if (r == GameBridge::Result::Wait) return;
    // The sender and the text are taken now, since e is gone after pop_front() and outOfStep()
    // sets the sender's seat to 0.
    Peer* from = e.from;
    const std::string what = std::string("a ") + messageName(e.message) + " of seat " +
                             std::to_string(from->seat) + ": " + why;
    if (r == GameBridge::Result::Applied) broadcast(e.message, from);
    --from->waiting;
    pending_.pop_front();
    if (r == GameBridge::Result::Refused) {
      refused(*from, what);
      outOfStep(*from);
    }
  }
}

void Host::outOfStep(Peer& p) {
  // The device made a choice this game cannot make: its game is no longer this one, and
  // nothing it sends can fit again. It is told so and let go; its seat goes to the computer.
  eng::log("netplay: seat " + std::to_string(p.seat) + " (" + p.link->peer() +
           ") is out of step with the game");
  p.link->onMessage = nullptr;
  p.link->onClosed = nullptr;
  p.link->send(Refuse{Refusal::OutOfStep});
  p.link->closeAfterSending();
  onClosed(p);
}

void Host::onClosed(Peer& p) {
  // Events of the device that never got their turn go with it.
  std::erase_if(pending_, [&p](const Pending& e) { return e.from == &p; });
  p.waiting = 0;
  const int seat = p.seat;
  // Cleared before anything is sent, so the broadcasts below skip this device and a second call
  // for the same peer stops at the next line.
  p.seat = 0;
  if (seat == 0 || ended_) return;
  Seat& s = seats_[static_cast<size_t>(seat - 1)];
  // Before the game begins the seat is simply reset, and the lobby wait starts over once the seats
  // are full again.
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
  // The device that left may have been the last one whose turn end was missing, in which case the
  // turn can go on now.
  tryGo();
}

// Reaches seated devices with an open link. `except` is the device an event came from, which has
// already made that choice in its own game.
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
  // Comes before the loop, so a seat whose device has just gone is open again and falls to the
  // computer with the others.
  releaseDeparted();
  for (size_t i = 0; i < seats_.size(); ++i)
    if (seats_[i].kind == SeatKind::Open) {
      seats_[i].kind = SeatKind::Computer;
      seats_[i].computer = true;
      bridge_.localSeats.push_back(static_cast<int>(i) + 1);
    }
  begin();
}

void Host::releaseDeparted() {
  // A seat is held only by a device still there: one that has gone gives it up now.
  for (auto& p : peers_)
    if (p->seat != 0 && !p->link->isOpen()) onClosed(*p);
}

void Host::begin() {
  // Set before anything is sent or called back: from here on a hello is refused, and a call to
  // start() from a callback does nothing.
  begun_ = true;
  eng::log("netplay: the game begins");
  sendLobby();
  const Begin b{config_.rules.played()};
  broadcast(b);
  if (onBegin) onBegin(b);
}

void Host::tryStart() {
  if (startSent_ || !bridge_.attach() || !bridge_.boardBuilt()) return;
  for (auto& p : peers_)
    if (p->seat != 0 && p->link->isOpen() && !p->ready) return;
  startSent_ = true;
  // Sent before the bridge starts, so that whatever the bridge then sends out comes after the
  // Start.
  broadcast(Start{});
  bridge_.startGame();
}

// Lets the next turn begin when this device and every connected seat have reached its boundary.
// With turn() at 4, the host must be at boundary 5 and each device must have acknowledged 5; then
// Go 5 is sent. Calling it too early or twice does no harm, as canGo() accepts only the turn right
// after the current one.
void Host::tryGo() {
  const std::uint32_t next = bridge_.turn() + 1;
  if (!bridge_.canGo(next)) return;
  for (auto& p : peers_)
    if (p->seat != 0 && p->link->isOpen() && p->acked < next) return;
  broadcast(Go{next});
  bridge_.go(next);
}

void Host::update() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& p : peers_)
    if (p->seat == 0 && p->link->isOpen() &&
        std::chrono::duration<double>(now - p->since).count() > kHelloSeconds)
      p->link->close("netplay: closed " + p->link->peer() + ": no hello within " +
                     std::to_string(static_cast<int>(kHelloSeconds)) + " s");
  dropClosed();
  if (!begun_ && config_.startWhenFull) {
    releaseDeparted();
    bool full = true;
    for (const Seat& s : seats_) full = full && s.kind != SeatKind::Open;
    if (!full) {
      fullSince_.reset();
    } else {
      // Remembers when the seats became full. With lobbySeconds 0 the game begins in this same
      // frame, with 10 about ten seconds later, provided nobody leaves meanwhile.
      if (!fullSince_) fullSince_ = now;
      if (std::chrono::duration<double>(now - *fullSince_).count() >= config_.lobbySeconds) begin();
    }
  }
  if (!begun_) return;
  if (!bridge_.attach()) return;
  tryStart();
  drain();
  tryGo();
}

// Peers are erased here and nowhere else. onClosed() only clears the seat, so a link that closes
// while peers_ is being walked leaves the loop valid. A peer still named in pending_ is kept,
// because the queue holds bare pointers.
void Host::dropClosed() {
  std::erase_if(peers_, [this](const std::unique_ptr<Peer>& p) {
    if (p->link->isOpen()) return false;
    const Peer* raw = p.get();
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
  // Must come before closeAfterSending(), after which a link takes no more messages. onClosed is
  // cleared below so that these closings do not count as devices leaving.
  broadcast(End{});
  for (auto& p : peers_) {
    p->link->onClosed = nullptr;
    p->link->closeAfterSending();
  }
}

}  // namespace netplay
