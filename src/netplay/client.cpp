/*
 * Joins a host's game and replays it here in the host's order. connect gets a channel, by TCP or
 * through a broker's room, and attach sends the hello on it; the answers then move the state from
 * Waiting to Seated to Playing. From there game messages go into pending_, and drain hands them to
 * bridge_ one at a time, stopping at the first one the game is not ready for. drain runs again
 * when a message arrives, at a turn boundary and from update.
 */
#include "netplay/client.h"

#include "engine/core/log.h"
#include "netplay/link.h"
#include "netplay/mqtt_room.h"
#include "netplay/network.h"
#include "state/balance.h"

namespace netplay {

namespace {
constexpr auto kConnectTimeout = std::chrono::seconds(5);
}

Client::Client(Config c) : config_(std::move(c)) {
  bridge_.outbox = [this](const Message& m) {
    if (link_ && link_->isOpen()) link_->send(m);
  };
  bridge_.onBoundary = [this](std::uint32_t turn) {
    if (link_ && link_->isOpen()) link_->send(TurnEnd{turn});
    drain();
  };
  // finishedSent_ keeps a repeated win from sending Finished twice, and Over makes a later close
  // or End by the host count as a normal finish, not a failure.
  bridge_.onWon = [this](int) {
    state_ = State::Over;
    if (link_ && link_->isOpen() && !finishedSent_) {
      finishedSent_ = true;
      link_->send(Finished{});
    }
  };
}

Client::~Client() {
  if (link_) link_->detach();
  join_.reset();
  if (timer_) timer_->cancel();
  if (connecting_) {
    asio::error_code ec;
    connecting_->close(ec);
  }
}

// The first failure decides the text shown: later calls return at once. The channel is detached
// before onFailed runs, so its own close is not reported as a second failure.
void Client::fail(const std::string& textKey, const std::string& why) {
  if (state_ == State::Failed) return;
  state_ = State::Failed;
  failure_ = textKey;
  eng::log("netplay: " + why);
  if (link_) link_->detach();
  if (onFailed) onFailed();
}

void Client::connect() {
  pollEveryFrame();
  if (config_.internet) {
    join_ = std::make_unique<MqttJoin>(*config_.internet, config_.room);
    join_->onJoined = [this](std::shared_ptr<Channel> c) { attach(std::move(c)); };
    join_->onFailed = [this](const std::string& why) { fail("072_messageBT_5", why); };
    join_->start();
    return;
  }
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(config_.address, ec);
  if (ec) return fail("072_messageBT_5", "not an IPv4 address: " + config_.address);
  connecting_ = std::make_shared<asio::ip::tcp::socket>(io());
  timer_ = std::make_shared<asio::steady_timer>(io(), kConnectTimeout);
  auto socket = connecting_;
  auto timer = timer_;
  // The timeout has no report of its own: closing the socket makes async_connect finish with an
  // error, and that handler calls fail.
  timer_->async_wait([socket](asio::error_code e) {
    if (e) return;
    asio::error_code ignored;
    socket->close(ignored);
  });
  const asio::ip::tcp::endpoint at(address, config_.port);
  const std::string where = config_.address + ":" + std::to_string(config_.port);
  socket->async_connect(at, [this, socket, timer, where](asio::error_code e) {
    timer->cancel();
    if (socket != connecting_) return;  // this client is gone
    if (e) return fail("072_messageBT_5", "cannot connect to " + where + ": " + e.message());
    connecting_.reset();
    attach(std::make_shared<Link>(std::move(*socket)));
  });
}

void Client::attach(std::shared_ptr<Channel> link) {
  link_ = std::move(link);
  link_->onMessage = [this](const Message& m) { onMessage(m); };
  // The state picks the text: a close while Playing means the host left a running game, a close
  // while Waiting or Seated means that joining failed.
  link_->onClosed = [this](const std::string& why) {
    if (state_ == State::Over) return;  // the game is over here: the host may go
    fail(state_ == State::Playing ? "075_messageBTStart_3" : "072_messageBT_5",
         "the host closed the connection" + (why.empty() ? std::string() : ": " + why));
  };
  state_ = State::Waiting;
  Hello h;
  h.version = config_.version;
  h.game = config_.game;
  h.hash = config_.hash;
  h.name = config_.name;
  h.computer = config_.computer;
  link_->send(h);
  link_->start();
}

void Client::onMessage(const Message& m) {
  if (const auto* r = std::get_if<Refuse>(&m))
    return fail(refusalText(r->reason), std::string("the host refused: ") + refusalText(r->reason));
  if (const auto* w = std::get_if<Welcome>(&m)) {
    if (state_ != State::Waiting) return;
    offeredGame_ = w->game;
    // Without a selected game the host's game is played when this device has the same one.
    std::optional<Hash> mine;
    // With game A selected, a host playing B leaves mine empty and is turned down, and a host
    // playing A still needs an equal hash. With none selected, hashOf looks up the host's game;
    // without hashOf the game counts as missing.
    if (!config_.game.empty())
      mine = w->game == config_.game ? std::optional<Hash>(config_.hash) : std::nullopt;
    else if (config_.hashOf)
      mine = config_.hashOf(w->game);
    if (!mine || *mine != w->hash)
      return fail("068_messageBT_1", mine ? "this device's document of " + w->game + " differs"
                                          : "this device has not got the game " + w->game);
    seat_ = w->seat;
    game_ = w->game;
    state_ = State::Seated;
    bridge_.localSeats = {seat_};
    eng::log("netplay: seated at seat " + std::to_string(seat_) + " for " + game_);
    return;
  }
  if (const auto* l = std::get_if<Lobby>(&m)) {
    seats_ = l->seats;
    // Seats count from 1: seat 3 needs a lobby of at least three seats and is read at index 2.
    if (state_ == State::Seated &&
        (static_cast<size_t>(seat_) > seats_.size() ||
         seats_[static_cast<size_t>(seat_ - 1)].kind != SeatKind::Joined))
      return fail("072_messageBT_5", "the host seated this device at seat " +
                                         std::to_string(seat_) + ", which its lobby has not got");
    if (onSeatsChanged) onSeatsChanged();
    return;
  }
  if (const auto* b = std::get_if<Begin>(&m)) {
    // A Begin is ignored before Welcome and after the first one, which has moved the state on to
    // Playing.
    if (state_ != State::Seated) return;
    if (seats_.empty()) return fail("072_messageBT_5", "the host began the game without a lobby");
    state_ = State::Playing;
    if (onBegin) onBegin(*b);
    return;
  }
  if (std::holds_alternative<End>(m)) {
    if (state_ == State::Over) return;  // the game is over here as well
    return fail("075_messageBTStart_3", "the host ended the game");
  }
  if (state_ != State::Playing && state_ != State::Over) return;
  if (pending_.size() >= kMaxWaiting)
    return fail("075_messageBTStart_3", "the host sent more than " + std::to_string(kMaxWaiting) +
                                            " messages ahead of the game");
  pending_.push_back(m);
  drain();
}

// A message leaves the queue once it has been handled, so an early return keeps it at the front
// for the next call and nothing behind it can overtake it.
void Client::drain() {
  if (!bridge_.attach()) return;
  while (!pending_.empty()) {
    const Message& m = pending_.front();
    if (std::holds_alternative<Start>(m)) {
      if (!bridge_.boardBuilt()) return;
      bridge_.startGame();
    } else if (const auto* g = std::get_if<Go>(&m)) {
      // With the bridge at turn 5, a go for 5 or less is logged and dropped, while a go for 6
      // stays queued until canGo agrees.
      if (g->turn <= bridge_.turn()) {
        eng::log("netplay: ignored a go for turn " + std::to_string(g->turn));
      } else {
        if (!bridge_.canGo(g->turn)) return;
        bridge_.go(g->turn);
      }
    } else if (const auto* s = std::get_if<SeatLeft>(&m)) {
      bridge_.seatLeft(s->seat, false);
    } else {
      std::string why;
      const GameBridge::Result r = bridge_.apply(m, why);
      if (r == GameBridge::Result::Wait) return;
      // The host's game made a choice this one cannot make: they are no longer the same game.
      // The game ends here; the host hears the connection close and plays the seat on.
      if (r == GameBridge::Result::Refused)
        return fail("E06_outOfStep", std::string("out of step with the host: refused a ") +
                                         messageName(m) + ": " + why);
    }
    pending_.pop_front();
  }
}

void Client::update() {
  if (state_ != State::Playing && state_ != State::Over) return;
  if (!bridge_.attach()) return;
  // Ready waits for the built board and goes out once. Start, in drain, waits for the same board,
  // so messages that come during loading stay queued.
  if (!readySent_ && bridge_.boardBuilt() && link_ && link_->isOpen()) {
    readySent_ = true;
    link_->send(Ready{});
  }
  drain();
}

}  // namespace netplay
