/*
 * Keeps one TLS connection to an MQTT broker on a thread of its own and reports its events on the
 * asio context. create prepares the client, and start launches run, which connects and loops until
 * stop or a failure. From that loop the library calls the static callbacks, which copy what they
 * need and post it, so the handlers run on the asio side. Set the handlers before start, or early
 * events may find none. A lost session is reported once and does not reconnect.
 */
#include "netplay/mqtt_session.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <charconv>
#include <chrono>
#include <cstring>

#include "netplay/network.h"
#include "netplay/room.h"

namespace netplay {

namespace {

// Seconds between the broker's pings; it gives a session up after one and a half of them.
constexpr int kBrokerKeepalive = 5;
// How long a goodbye may take to go out before the connection is dropped anyway.
constexpr auto kGoodbye = std::chrono::milliseconds(1000);

// A function-local static is initialised exactly once, even when several threads arrive together,
// so the library is set up on the first call alone.
void libraryOnce() {
  static const bool done = [] {
    mosquitto_lib_init();
    return true;
  }();
  (void)done;
}

// For code 135 this gives "Not authorized (135)".
std::string reasonText(int code) {
  return std::string(mosquitto_reason_string(code)) + " (" + std::to_string(code) + ")";
}

}  // namespace

// "mybroker:1884" gives host "mybroker" and port 1884; "mybroker" alone gets 8883. host and port
// are written even when the result is false, so use them only after true.
bool readBroker(const std::string& text, std::string& host, int& port) {
  const size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  port = 8883;
  if (colon != std::string::npos) {
    const std::string p = text.substr(colon + 1);
    unsigned v = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    // The whole rest must be a number from 1 to 65535: "mybroker:", "mybroker:18x" and
    // "mybroker:70000" are all refused.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size() || v == 0 || v > 65535)
      return false;
    port = static_cast<int>(v);
  }
  if (host.empty() || host.size() > 253) return false;
  for (char c : host)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '-'))
      return false;
  return true;
}

MqttSession::MqttSession(const BrokerSettings& broker, std::string clientId)
    : broker_(broker),
      clientId_(std::move(clientId)),
      where_(broker.host + ":" + std::to_string(broker.port)) {}

std::shared_ptr<MqttSession> MqttSession::create(const BrokerSettings& broker, std::string clientId,
                                                 std::optional<Will> will) {
  libraryOnce();
  std::shared_ptr<MqttSession> s(new MqttSession(broker, std::move(clientId)));
  // A weak reference to itself, which post() uses so that waiting events do not keep the session
  // alive.
  s->self_ = s;
  // The raw pointer comes back as obj in every callback. It stays valid because the destructor
  // ends the thread before the session's memory goes.
  s->m_ = mosquitto_new(s->clientId_.c_str(), true, s.get());
  if (!s->m_) return s;  // start() reports it
  mosquitto_int_option(s->m_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_int_option(s->m_, MOSQ_OPT_TCP_NODELAY, 1);
  // Tells the library that publish and subscribe may be called from another thread than the one in
  // its loop.
  mosquitto_threaded_set(s->m_, true);
  // Always TLS: the system's CAs and the configured one; the name is checked as well.
  mosquitto_int_option(s->m_, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
  mosquitto_tls_set(s->m_, broker.caFile.empty() ? nullptr : broker.caFile.c_str(),
                    broker.caFile.empty() ? "/etc/ssl/certs" : nullptr, nullptr, nullptr, nullptr);
  mosquitto_tls_opts_set(s->m_, 1, nullptr, nullptr);
  mosquitto_tls_insecure_set(s->m_, false);
  if (!broker.username.empty())
    mosquitto_username_pw_set(s->m_, broker.username.c_str(),
                              broker.password.empty() ? nullptr : broker.password.c_str());
  // The will travels in the connect request, so it has to be set before run() connects.
  if (will)
    mosquitto_will_set_v5(s->m_, will->topic.c_str(), static_cast<int>(will->payload.size()),
                          will->payload.data(), 1, will->retain, nullptr);
  mosquitto_connect_v5_callback_set(s->m_, &MqttSession::connected);
  mosquitto_disconnect_v5_callback_set(s->m_, &MqttSession::disconnected);
  mosquitto_message_v5_callback_set(s->m_, &MqttSession::message);
  mosquitto_subscribe_v5_callback_set(s->m_, &MqttSession::subscribed);
  mosquitto_publish_v5_callback_set(s->m_, &MqttSession::published);
  return s;
}

MqttSession::~MqttSession() {
  // The thread still uses m_, so it must have ended before the client is destroyed.
  stop();
  if (m_) mosquitto_destroy(m_);
}

void MqttSession::start() {
  pollEveryFrame();
  if (!m_) {
    auto self = self_;
    // Posted, so that onLost comes after start() has returned, as with every other loss.
    asio::post(io(), [self] {
      if (auto s = self.lock()) s->lost("cannot make an MQTT client");
    });
    return;
  }
  // Keeps the asio context from running out of work while the thread may still post events; stop()
  // releases it after the join.
  work_ = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
      asio::make_work_guard(io()));
  thread_ = std::thread([this] { run(); });
}

// Body of the network thread. It changes no session state directly; failures are posted to lost().
void MqttSession::run() {
  mosquitto_property* props = nullptr;
  // The broker sends nothing larger than a frame and its topic.
  mosquitto_property_add_int32(&props, MQTT_PROP_MAXIMUM_PACKET_SIZE,
                               static_cast<std::uint32_t>(room::kMaxPayload + 512));
  const int rc = mosquitto_connect_bind_v5(m_, broker_.host.c_str(), broker_.port, kBrokerKeepalive,
                                           nullptr, props);
  mosquitto_property_free_all(&props);
  if (rc != MOSQ_ERR_SUCCESS) {
    // MOSQ_ERR_ERRNO means the cause is in errno; other codes have a text in the library.
    const std::string why = rc == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno))
                                                 : std::string(mosquitto_strerror(rc));
    post([why, where = where_](MqttSession& s) {
      s.lost("cannot reach the broker at " + where + ": " + why);
    });
    return;
  }
  while (!stopping_) {
    // Waits at most 100 ms, so a stop request is noticed soon even on a quiet connection.
    const int r = mosquitto_loop(m_, 100, 1);
    if (r != MOSQ_ERR_SUCCESS && !stopping_) {
      const std::string why = r == MOSQ_ERR_ERRNO ? std::string(std::strerror(errno))
                                                  : std::string(mosquitto_strerror(r));
      post([why, where = where_](MqttSession& s) {
        s.lost("the connection to the broker at " + where + " ended: " + why);
      });
      return;
    }
  }
  // Goodbye: what is queued goes out before the disconnect.
  mosquitto_disconnect_v5(m_, 0, nullptr);
  const auto end = std::chrono::steady_clock::now() + kGoodbye;
  // Ends as soon as the library reports the connection closed, or when kGoodbye is over.
  while (std::chrono::steady_clock::now() < end && mosquitto_loop(m_, 50, 1) == MOSQ_ERR_SUCCESS) {
  }
}

// The exchange lets only the first call through, so an explicit stop followed by the destructor
// joins once. The caller is blocked until run() returns: through a connection attempt still going
// on, or the current loop pass, and then the goodbye.
void MqttSession::stop() {
  if (stopping_.exchange(true)) return;
  if (thread_.joinable()) thread_.join();
  work_.reset();
}

void MqttSession::post(std::function<void(MqttSession&)> f) {
  auto self = self_;
  asio::post(io(), [self, f = std::move(f)] {
    // The session may be gone by the time this runs; the event is then dropped. Otherwise s keeps
    // it alive until f returns.
    if (auto s = self.lock()) f(*s);
  });
}

void MqttSession::lost(const std::string& why) {
  connected_ = false;
  // One break can be noticed twice, by the disconnect callback and by the failing loop in run().
  // The first report wins and its reason is the one passed on.
  if (lostSent_) return;
  lostSent_ = true;
  if (onLost) onLost(why);
}

// Returns the id that onSubscribed will later carry, so a caller can tell its subscriptions apart,
// or -1 when nothing was sent.
int MqttSession::subscribe(const std::string& topic) {
  if (!m_ || !connected_) return -1;
  int mid = 0;
  if (mosquitto_subscribe_v5(m_, &mid, topic.c_str(), 1, 0, nullptr) != MOSQ_ERR_SUCCESS) return -1;
  return mid;
}

int MqttSession::publish(const std::string& topic, std::span<const std::uint8_t> payload,
                         bool retain) {
  if (!m_ || !connected_) return -1;
  int mid = 0;
  // Quality of service 1: the broker acknowledges each message. The returned id is the one
  // onPublished reports.
  if (mosquitto_publish_v5(m_, &mid, topic.c_str(), static_cast<int>(payload.size()),
                           payload.data(), 1, retain, nullptr) != MOSQ_ERR_SUCCESS)
    return -1;
  return mid;
}

void MqttSession::connected(mosquitto*, void* obj, int rc, int, const mqtt5__property*) {
  auto* s = static_cast<MqttSession*>(obj);
  if (rc == 0) {
    s->post([](MqttSession& x) {
      // A session already reported as lost must not come up again.
      if (x.lostSent_) return;
      x.connected_ = true;
      if (x.onConnected) x.onConnected();
    });
    return;
  }
  s->post([rc](MqttSession& x) {
    x.lost("the broker at " + x.where_ + " refused: " + reasonText(rc));
  });
}

void MqttSession::disconnected(mosquitto*, void* obj, int rc, const mqtt5__property*) {
  auto* s = static_cast<MqttSession*>(obj);
  // A disconnect asked for by stop() is no loss and is not reported.
  if (s->stopping_) return;
  s->post([rc](MqttSession& x) {
    // rc is libmosquitto's own code here (a lost keepalive, a closed socket), not MQTT's.
    x.lost("the connection to the broker at " + x.where_ +
           " ended: " + (rc == 0 ? std::string("goodbye") : std::string(mosquitto_strerror(rc))));
  });
}

void MqttSession::message(mosquitto*, void* obj, const mosquitto_message* msg,
                          const mqtt5__property*) {
  auto* s = static_cast<MqttSession*>(obj);
  std::string topic = msg->topic ? msg->topic : "";
  // Never more than one byte past the largest frame: enough for the decoder to refuse it.
  const size_t n =
      std::min<size_t>(static_cast<size_t>(std::max(msg->payloadlen, 0)), room::kMaxPayload + 1);
  const auto* bytes = static_cast<const std::uint8_t*>(msg->payload);
  // The message belongs to the library and lasts only for this callback, so its bytes are copied
  // before posting. An empty payload stays empty.
  std::vector<std::uint8_t> payload(bytes, bytes + n);
  s->post([topic = std::move(topic), payload = std::move(payload)](MqttSession& x) {
    if (x.onMessage) x.onMessage(topic, payload);
  });
}

void MqttSession::subscribed(mosquitto*, void* obj, int mid, int count, const int* granted,
                             const mqtt5__property*) {
  auto* s = static_cast<MqttSession*>(obj);
  // subscribe() asks for one topic at a time, so the first code answers it. Codes from 0x80 up are
  // refusals; lower ones give the granted quality of service. A refusal counts as losing the
  // session.
  const bool refused = count < 1 || granted[0] >= 0x80;
  s->post([mid, refused](MqttSession& x) {
    if (refused) return x.lost("the broker at " + x.where_ + " refused a subscription");
    if (x.onSubscribed) x.onSubscribed(mid);
  });
}

void MqttSession::published(mosquitto*, void* obj, int mid, int reason, const mqtt5__property*) {
  auto* s = static_cast<MqttSession*>(obj);
  s->post([mid, reason](MqttSession& x) {
    if (x.onPublished) x.onPublished(mid, reason);
  });
}

}  // namespace netplay
