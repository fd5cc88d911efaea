/*
 * Holds what the transports share: passing on decoded frames, the keepalive and the single close.
 * A decoded frame enters through deliver, which notes when it was heard and hands it to the
 * owner's callback, while the timer begun by beginKeepalive reruns tick to ping or give up. A
 * transport finishes its close through markClosed, which stops the timer and tells the owner.
 */
#include "netplay/channel.h"

#include "engine/core/log.h"
#include "netplay/network.h"

namespace netplay {

Keepalive& keepalive() {
  static Keepalive k;
  return k;
}

Channel::Channel()
    : lastSent_(std::chrono::steady_clock::now()), lastHeard_(std::chrono::steady_clock::now()) {}

Channel::~Channel() {
  if (timer_) timer_->cancel();
}

void Channel::detach() {
  onClosed = nullptr;
  onMessage = nullptr;
  onOtherVersion = nullptr;
  close("");
}

// onClosed runs from a local copy after open_ is false and the members are empty, so an owner that
// closes the channel again from inside it gets no second call.
bool Channel::markClosed(const std::string& why) {
  if (!open_) return false;
  open_ = false;
  if (timer_) timer_->cancel();
  if (!why.empty()) eng::log(why);
  auto closed = std::move(onClosed);
  onClosed = nullptr;
  onMessage = nullptr;
  onOtherVersion = nullptr;
  if (closed) closed(why);
  return true;
}

void Channel::deliver(const Decoded& d) {
  if (!open_) return;
  lastHeard_ = std::chrono::steady_clock::now();
  if (d.otherVersion) {
    if (onOtherVersion)
      onOtherVersion();
    else
      close("netplay: closed the connection from " + peer_ + ": " + d.error);
    return;
  }
  if (!d.message) {
    close("netplay: closed the connection from " + peer_ + ": " + d.error);
    return;
  }
  if (std::holds_alternative<Ping>(*d.message)) return;
  if (onMessage) onMessage(*d.message);
}

void Channel::beginKeepalive() {
  lastHeard_ = lastSent_ = std::chrono::steady_clock::now();
  timer_ = std::make_shared<asio::steady_timer>(io());
  tick();
}

void Channel::tick() {
  if (!open_ || !timer_) return;
  const auto now = std::chrono::steady_clock::now();
  const Keepalive& k = keepalive();
  if (now - lastHeard_ >= k.silentAfter) {
    close("netplay: closed the connection with " + peer_ + ": nothing heard for " +
          std::to_string(k.silentAfter.count()) + " ms");
    return;
  }
  if (now - lastSent_ >= k.every) send(Ping{});
  // Wakes at the next ping, or sooner when the silence limit is nearer.
  const auto nextPing = lastSent_ + k.every, giveUp = lastHeard_ + k.silentAfter;
  // The 10 ms floor matters when nextPing is already past because send has not moved lastSent_
  // yet: without it the timer would expire at once, over and over.
  timer_->expires_at(std::max(std::min(nextPing, giveUp), now + std::chrono::milliseconds(10)));
  // The wait holds a weak reference, so a pending timer does not keep a dropped channel alive.
  std::weak_ptr<Channel> self = weak_from_this();
  timer_->async_wait([self](asio::error_code ec) {
    if (ec) return;
    if (auto s = self.lock()) s->tick();
  });
}

}  // namespace netplay
