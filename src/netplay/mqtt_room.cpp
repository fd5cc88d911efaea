/*
 * Runs a room over the topics of an MQTT broker. The host subscribes to its devices' topics and
 * then publishes its client id under the room code as a retained message. A joining device reads
 * that id, subscribes to the topic the host will send to it on, and gets its channel once that is
 * granted. From then on each frame is one payload, and an empty payload is a goodbye. The steps
 * are driven by the session's events, so their order lies in the callbacks rather than in start or
 * open.
 */
#include "netplay/mqtt_room.h"

#include "engine/core/log.h"
#include "netplay/network.h"
#include "netplay/room.h"

namespace netplay {

namespace {

// A room's announcement arrives right after the subscription is granted; this is plenty.
constexpr auto kRoomWait = std::chrono::seconds(3);
// Reaching the broker and the room, in all.
constexpr auto kJoinWait = std::chrono::seconds(8);
// Devices a room keeps track of; beyond them new device topics are not heard.
constexpr size_t kMaxDevicesHeard = 256;

}  // namespace

MqttChannel::MqttChannel(std::shared_ptr<MqttSession> session, std::string outTopic,
                         std::string peer, bool ownsSession)
    : session_(std::move(session)), out_(std::move(outTopic)), ownsSession_(ownsSession) {
  peer_ = std::move(peer);
}

MqttChannel::~MqttChannel() {
  // Covers a channel dropped without close(). After a close() the session is already stopped and
  // this second stop returns at once.
  if (ownsSession_ && session_) session_->stop();
}

void MqttChannel::start() {
  beginKeepalive();
}

void MqttChannel::send(const Message& m) {
  if (!isOpen()) return;
  session_->publish(out_, encode(m));
  sent();
}

void MqttChannel::closeAfterSending() {
  // The broker keeps one sender's messages in order: the goodbye goes after what was sent.
  close("");
}

void MqttChannel::close(const std::string& why) {
  if (!isOpen()) return;
  // The goodbye must be queued before the session stops: stopping sends what is queued and then
  // disconnects.
  session_->publish(out_, {});
  if (ownsSession_) session_->stop();
  markClosed(why);
}

void MqttChannel::lose(const std::string& why) {
  if (!isOpen()) return;
  // An owned session is left running here and stops with the destructor.
  markClosed(why);
}

void MqttChannel::receive(const std::vector<std::uint8_t>& payload) {
  if (!isOpen()) return;
  if (payload.empty()) {
    // The other side has said goodbye. Going through close() would publish a goodbye back to it.
    markClosed("");
    return;
  }
  deliver(room::decodePayload(payload));
}

MqttRoom::MqttRoom(BrokerSettings broker) : broker_(std::move(broker)) {}

MqttRoom::~MqttRoom() {
  close();
}

// True means only that the session was started. The room can be joined once onReady has come; a
// broker that cannot be reached is reported later through onLost.
bool MqttRoom::open(std::string& error) {
  code_ = room::newCode();
  hostId_ = room::newClientId();
  if (code_.empty() || hostId_.empty()) {
    error = "cannot read the system's random source for a room code";
    return false;
  }
  // When the host goes without saying so, the broker takes the room down for it.
  session_ =
      MqttSession::create(broker_, hostId_, MqttSession::Will{room::codeTopic(code_), {}, true});
  session_->onConnected = [this] {
    subscription_ = session_->subscribe(room::everyDeviceTopic(hostId_));
  };
  session_->onSubscribed = [this](int mid) {
    // The code is announced only after the subscription is granted, so the first words of a device
    // that finds the room are not missed.
    if (mid != subscription_ || ready_) return;
    const std::vector<std::uint8_t> id(hostId_.begin(), hostId_.end());
    // Retained, so the broker also hands the id to devices that subscribe to the code later.
    session_->publish(room::codeTopic(code_), id, true);
    ready_ = true;
    eng::log("netplay: room " + code_ + " is open on the broker at " + session_->where());
    if (onReady) onReady();
  };
  session_->onMessage = [this](const std::string& topic, const std::vector<std::uint8_t>& p) {
    onMessage(topic, p);
  };
  session_->onLost = [this](const std::string& why) {
    eng::log("netplay: " + why);
    ready_ = false;
    if (onLost) onLost(why);
    for (auto& [id, weak] : devices_)
      if (auto c = weak.lock()) c->lose("");
  };
  session_->start();
  return true;
}

void MqttRoom::close() {
  if (!session_) return;
  // An empty retained payload removes the announcement from the broker. It has to go out before
  // the session stops.
  if (ready_) session_->publish(room::codeTopic(code_), {}, true);
  ready_ = false;
  // The handlers capture this, and events already posted may still run after the room is gone;
  // with the handlers empty they do nothing.
  session_->onConnected = nullptr;
  session_->onSubscribed = nullptr;
  session_->onMessage = nullptr;
  session_->onLost = nullptr;
  session_->stop();
  session_.reset();
}

void MqttRoom::onMessage(const std::string& topic, const std::vector<std::uint8_t>& payload) {
  const std::string device = room::deviceOf(hostId_, topic);
  if (device.empty()) return;
  auto it = devices_.find(device);
  if (it != devices_.end()) {
    if (auto c = it->second.lock()) c->receive(payload);
    return;
  }
  // A goodbye from an unknown device opens no channel. Entries are not removed from devices_, so
  // the limit counts every device heard since the room was made.
  if (payload.empty() || devices_.size() >= kMaxDevicesHeard) return;
  // The channel does not own the session, because all devices of the room share it; one device
  // leaving must not stop it.
  auto channel = std::make_shared<MqttChannel>(session_, room::toTopic(hostId_, device),
                                               "device " + device.substr(0, 8), false);
  devices_[device] = channel;
  // The channel is handed over before its first payload is delivered, so the receiver can set its
  // handlers in time.
  if (onChannel) onChannel(channel);
  channel->receive(payload);
}

MqttJoin::MqttJoin(BrokerSettings broker, std::string code)
    : broker_(std::move(broker)), code_(std::move(code)) {}

MqttJoin::~MqttJoin() {
  if (timer_) timer_->cancel();
  if (session_) {
    session_->onConnected = nullptr;
    session_->onSubscribed = nullptr;
    session_->onMessage = nullptr;
    session_->onLost = nullptr;
    // While a joined channel lives, the session belongs to it and must go on after this object is
    // gone.
    if (!joined_.lock()) session_->stop();
  }
}

void MqttJoin::fail(const std::string& why) {
  // done_ is set either here or on joining, so only one of onFailed and onJoined is called.
  if (done_) return;
  done_ = true;
  if (timer_) timer_->cancel();
  if (session_) session_->stop();
  if (onFailed) onFailed(why);
}

void MqttJoin::start() {
  deviceId_ = room::newClientId();
  if (deviceId_.empty()) {
    // Posted rather than called, so that onFailed does not run inside start().
    asio::post(io(), [this] { fail("cannot read the system's random source"); });
    return;
  }
  session_ = MqttSession::create(broker_, deviceId_);
  timer_ = std::make_shared<asio::steady_timer>(io(), kJoinWait);
  timer_->async_wait([this, t = timer_](asio::error_code ec) {
    if (ec || done_) return;
    fail(session_->connected() ? "no room answered the code " + code_
                               : "cannot reach the broker at " + session_->where());
  });
  session_->onConnected = [this] {
    codeSubscription_ = session_->subscribe(room::codeTopic(code_));
  };
  session_->onSubscribed = [this](int mid) {
    if (mid == codeSubscription_ && hostId_.empty()) {
      // The room's announcement, when there is one, is on its way.
      timer_->expires_after(kRoomWait);
      // Setting a new expiry cancels the first wait, whose handler then gets an error code and
      // returns. From here three seconds count instead of what was left of the eight.
      timer_->async_wait([this, t = timer_](asio::error_code ec) {
        if (ec || done_ || !hostId_.empty()) return;
        fail("no room has the code " + code_);
      });
      return;
    }
    // If the announcement overtook the grant for the code topic, that grant arrives here and is
    // passed over; only the grant for the device's own topic completes the join.
    if (mid != hostSubscription_ || done_) return;
    done_ = true;
    timer_->cancel();
    channel_ = std::make_shared<MqttChannel>(session_, room::fromTopic(hostId_, deviceId_),
                                             "the host of room " + code_, true);
    joined_ = channel_;
    // Moved out so that the caller holds the only strong reference; joined_ merely watches the
    // channel.
    auto c = std::move(channel_);
    if (onJoined) onJoined(c);
  };
  session_->onMessage = [this](const std::string& topic, const std::vector<std::uint8_t>& p) {
    onMessage(topic, p);
  };
  session_->onLost = [this](const std::string& why) {
    // After joining, a loss concerns the channel; before that it is a failed join.
    if (auto c = joined_.lock()) return c->lose("netplay: " + why);
    fail(why);
  };
  session_->start();
}

void MqttJoin::onMessage(const std::string& topic, const std::vector<std::uint8_t>& payload) {
  if (topic == room::codeTopic(code_)) {
    const std::string id(payload.begin(), payload.end());
    if (hostId_.empty()) {
      if (!room::validClientId(id)) return fail("no room has the code " + code_);
      hostId_ = id;
      hostSubscription_ = session_->subscribe(room::toTopic(hostId_, deviceId_));
      return;
    }
    // The room was taken down (its host left, or the broker did it for the host).
    if (id != hostId_)
      if (auto c = joined_.lock()) c->lose("netplay: the room " + code_ + " was closed");
    return;
  }
  if (!hostId_.empty() && topic == room::toTopic(hostId_, deviceId_))
    if (auto c = joined_.lock()) c->receive(payload);
}

}  // namespace netplay
