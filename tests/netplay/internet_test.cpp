// Internet play through Mosquitto over TLS, run as `velmora serve` runs it: whole games of
// three processes, the refusals, a code nobody hosts, the broker's access rules and its TLS,
// a device that speaks for another's seat, and the broker going away mid-game.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>

#include "netplay/channel.h"
#include "netplay/client.h"
#include "netplay/document_hash.h"
#include "netplay/host.h"
#include "netplay/mqtt_room.h"
#include "netplay/mqtt_session.h"
#include "netplay/network.h"
#include "netplay/processes.h"
#include "netplay/room.h"
#include "serve/broker.h"
#include "support/fixture.h"

using namespace netplay;
using namespace netplay_test;

namespace {

// A broker of the tests' own, in a folder of its own, with a configuration file that names it.
struct TestBroker {
  // Started in the constructor and stopped in the destructor before the folder goes, since its
  // files and certificates lie in that folder.
  serve::Broker broker;
  fs::path dir, config;
  // For sessions opened inside the test process; velmora processes get the same values through the
  // file at config.
  BrokerSettings settings;

  // A failed start is reported with ADD_FAILURE and leaves settings and config unfilled, because a
  // constructor cannot use gtest's ASSERT macros. Tests that use such a broker then fail at their
  // own first wait.
  explicit TestBroker(const std::string& name) {
    dir = fs::temp_directory_path() / ("velmora-broker-" + std::to_string(getpid()) + "-" + name);
    // The process id and the name keep brokers of parallel runs and of one run apart. An id can
    // come round again, so anything left under the same name is cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (auto err = broker.start({0, dir / "broker", dir / "certificates"})) {
      ADD_FAILURE() << *err;
      return;
    }
    settings.host = "localhost";
    settings.port = broker.port();
    settings.caFile = broker.caFile().string();
    settings.username = broker.username();
    // The session takes the password itself, while the configuration file below names only the
    // file that holds it. Both must lead to the same broker account.
    std::ifstream in(broker.passwordFile());
    std::getline(in, settings.password);
    config = dir / "velmora.toml";
    // The stream is closed when the constructor returns, so the file is complete before a process
    // can be started with it.
    std::ofstream out(config);
    out << "[online]\nbroker = \"localhost:" << broker.port() << "\"\nca_file = \""
        << broker.caFile().string() << "\"\nusername = \"" << broker.username()
        << "\"\npassword_file = \"" << broker.passwordFile().string() << "\"\n";
  }
  ~TestBroker() {
    // The order matters: the broker has to be down before its configuration and certificates are
    // deleted.
    broker.stop();
    fs::remove_all(dir);
  }
};

// One broker for the tests that do not stop it.
TestBroker& shared() {
  // Built on the first call and kept until the program ends, so a run of tests that never call
  // shared() starts no broker. A test that stops its broker must bring its own, as
  // TheBrokerGoingAwayEndsTheGameOnEveryDevice does.
  static TestBroker b("shared");
  return b;
}

// Returns true as soon as the condition holds and false once the time is up. The condition is
// tested before the clock, so one that already holds succeeds whatever the time allowed. A
// condition that is always false turns the call into a wait of fixed length, which some tests use
// to let late messages arrive.
bool runNetwork(const std::function<bool()>& until, double seconds,
                const std::function<void()>& each = {}) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!until()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    waitFor(std::chrono::milliseconds(5));
    // Runs after each wait of 5 ms. Tests with a Host in their own process pass its update here;
    // the host would otherwise not get its turn while a client waits for an answer.
    if (each) each();
  }
  return true;
}

// Fills every byte with b, so hashOf(1) and hashOf(2) stand for two different documents without
// any real file being hashed.
Hash hashOf(std::uint8_t b) {
  Hash h{};
  h.fill(b);
  return h;
}

// Host and clients live in the test's own process and meet through the shared broker, so a test
// can look at their states directly. The processes as a user runs them are covered by
// InternetGamesTest.
class RoomTest : public testing_support::HeadlessTest {
 protected:
  // Hands back a host whose room is open, so that room() can be given to clients at once. The
  // checks are EXPECT because a function with a return value cannot use ASSERT; after a failure
  // the host is still returned.
  std::unique_ptr<Host> host(std::vector<SeatKind> seats) {
    Host::Config c;
    c.game = "Q73100001";
    c.hash = hashOf(1);
    c.seats = std::move(seats);
    c.lobbySeconds = 100;
    c.internet = shared().settings;
    auto h = std::make_unique<Host>(c);
    std::string error;
    EXPECT_TRUE(h->listen(error)) << error;
    EXPECT_TRUE(runNetwork([&] { return h->open(); }, 10)) << "the room did not open";
    return h;
  }
  // The settings of a device the host above would accept: the same game gives the same hash,
  // hashOf(1), and any other game is unknown here. A test changes one thing in the copy to bring
  // about one refusal.
  Client::Config joining(const std::string& code) {
    Client::Config c;
    c.internet = shared().settings;
    c.room = code;
    c.name = "Ann";
    c.hashOf = [](const std::string& game) -> std::optional<Hash> {
      if (game == "Q73100001") return hashOf(1);
      return std::nullopt;
    };
    return c;
  }
  // True for a seat as well as for a failure, so a caller still has to check which of the two it
  // was.
  static bool settled(const Client& c) {
    return c.state() != Client::State::Connecting && c.state() != Client::State::Waiting;
  }
};

TEST(RoomCodes, ReadAsTypedWithoutLookAlikes) {
  struct Case {
    const char* typed;
    const char* code;  // nullptr: refused
  } cases[] = {
      {"K7P2XM9Q", "K7P2XM9Q"},    {"k7p2-xm9q", "K7P2XM9Q"},
      {" K7P2 XM9Q ", "K7P2XM9Q"}, {"OIL23456", "01123456"},  // O reads as 0, I and L as 1
      {"K7P2XM9", nullptr},                                   // 7 symbols
      {"K7P2XM9QA", nullptr},                                 // 9 symbols
      {"K7P2XM9U", nullptr},                                  // U is not in the alphabet
      {"K7P2XM9/", nullptr},                                  // nor a topic separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> got = room::readCode(c.typed);
    if (c.code)
      EXPECT_EQ(got.value_or("-"), c.code);
    else
      EXPECT_FALSE(got);
  }
  // New codes are read back as they are, and 40 random bits rarely repeat in a thousand.
  std::set<std::string> seen;
  // Eight symbols of five bits make the 40 bits. A thousand codes form 499,500 pairs, and over
  // 2^40 values that gives a chance of about one in two million that a sound generator fails the
  // count below.
  for (int i = 0; i < 1000; ++i) {
    const std::string code = room::newCode();
    // A new code must already be in the form readCode gives, or the host would show one code and
    // the device look for another.
    ASSERT_EQ(room::readCode(code).value_or(""), code);
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(RoomPayloads, OneWholeFrameUnderTheCap) {
  std::vector<std::uint8_t> go = encode(Go{7});
  EXPECT_TRUE(room::decodePayload(go).message);
  // The reason is searched for inside the error text. The last payload states 0x0401 = 1025 bytes
  // but carries three, so it breaks two rules; expecting the cap's message pins down that the cap
  // is the one reported.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> payload;
    const char* reason;
  } cases[] = {
      {"shorter than a length", {0, 0, 7}, "shorter than a frame"},
      {"one byte short", std::vector<std::uint8_t>(go.begin(), go.end() - 1), "carries a frame"},
      {"one byte over",
       [&] {
         auto p = go;
         p.push_back(0);
         return p;
       }(),
       "carries a frame"},
      {"a length over the cap", {0, 0, 0x04, 0x01, 0, kProtocolVersion, 14}, "over 1024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = room::decodePayload(c.payload);
    EXPECT_FALSE(d.message);
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
  }
  // The largest frame fits; its payload is the largest a room hears.
  std::vector<std::uint8_t> largest(room::kMaxPayload, 0);
  // A frame's length leaves out its own four bytes, so a stated 1024 makes a payload of 1028. Were
  // kMaxPayload any other number, the size check would refuse the frame and the decoder's message
  // expected below would not appear.
  largest[2] = 0x04;  // length 1024
  largest[5] = kProtocolVersion;
  largest[6] = 99;  // an unknown type: refused by the decoder, not by the size
  EXPECT_NE(room::decodePayload(largest).error.find("unknown message type"), std::string::npos);
}

TEST_F(RoomTest, EachRefusalReachesTheJoiningDeviceAsItsText) {
  auto h = host({SeatKind::Open, SeatKind::Computer});
  struct Case {
    const char* what;
    std::function<void(Client::Config&)> change;
    const char* text;
  } cases[] = {
      {"another game", [](Client::Config& c) { c.game = "Q73100002", c.hash = hashOf(1); },
       "068_messageBT_1"},
      {"another document", [](Client::Config& c) { c.game = "Q73100001", c.hash = hashOf(2); },
       "068_messageBT_1"},
      {"the host's game missing here",
       [](Client::Config& c) { c.hashOf = [](const std::string&) { return std::nullopt; }; },
       "068_messageBT_1"},
      {"another version", [](Client::Config& c) { c.version = kProtocolVersion + 1; },
       "071_messageBT_4"},
  };
  // All cases knock at one host with one open seat. A refused device must not use that seat up, or
  // the client called first further down could not be seated. The first two cases differ from the
  // host in the game alone and in the hash alone, so each mismatch has to be enough by itself.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Client::Config c = joining(h->room());
    k.change(c);
    Client client(c);
    client.connect();
    // The host runs in this thread too and answers only if its update is called during the wait.
    ASSERT_TRUE(runNetwork([&] { return settled(client); }, 10, [&] { h->update(); }));
    EXPECT_EQ(client.state(), Client::State::Failed);
    EXPECT_EQ(client.failureText(), k.text);
  }
  // The one open seat taken, the next device finds the game full; once begun, started.
  Client first(joining(h->room()));
  first.connect();
  ASSERT_TRUE(runNetwork([&] { return settled(first); }, 10, [&] { h->update(); }));
  ASSERT_EQ(first.state(), Client::State::Seated);
  // The joiner gets the open seat; the computer's seat beside it is not on offer, which is why the
  // next device finds the game full.
  EXPECT_EQ(h->seats()[0].kind, SeatKind::Joined);
  for (const char* text : {"069_messageBT_2", "070_messageBT_3"}) {
    SCOPED_TRACE(text);
    // The seat stays taken in both rounds, so after the start both reasons would fit. The second
    // round thus also fixes that a game already begun is what the device is told.
    if (std::string(text) == "070_messageBT_3") h->start();
    Client late(joining(h->room()));
    late.connect();
    ASSERT_TRUE(runNetwork([&] { return settled(late); }, 10, [&] { h->update(); }));
    EXPECT_EQ(late.failureText(), text);
  }
}

TEST_F(RoomTest, ACodeNobodyHostsEndsWithTheConnectionErrorWithinTenSeconds) {
  // A well-formed code, so it passes readCode's rules and the failure has to come from the search
  // for a room.
  Client client(joining(room::newCode()));
  client.connect();
  EXPECT_TRUE(runNetwork([&] { return settled(client); }, 10));
  EXPECT_EQ(client.state(), Client::State::Failed);
  EXPECT_EQ(client.failureText(), "072_messageBT_5");
  // The log line tells this case from a broker that could not be reached.
  EXPECT_TRUE(logged("no room has the code")) << "reached the broker, found no room";
}

TEST_F(RoomTest, TheBrokerLetsEachClientWriteAndReadOnlyItsOwnTopics) {
  const std::string hostId = room::newClientId(), me = room::newClientId(),
                    other = room::newClientId();
  auto host = MqttSession::create(shared().settings, hostId);
  auto device = MqttSession::create(shared().settings, me);
  auto second = MqttSession::create(shared().settings, other);
  std::vector<std::string> hostHeard, deviceHeard;
  std::map<int, int> answers;  // message id -> the broker's reason code
  int granted = 0;
  host->onConnected = [&] { host->subscribe(room::everyDeviceTopic(hostId)); };
  // The device tries to listen to what every device tells the host.
  device->onConnected = [&] { device->subscribe(room::everyDeviceTopic(hostId)); };
  // Counts the answers to both subscriptions without looking at the argument, so the device's
  // forbidden one counts too. That it brought nothing is shown by deviceHeard staying empty.
  host->onSubscribed = device->onSubscribed = [&](int) { ++granted; };
  host->onMessage = [&](const std::string& topic, const std::vector<std::uint8_t>&) {
    hostHeard.push_back(room::deviceOf(hostId, topic));
  };
  device->onMessage = [&](const std::string& topic, const std::vector<std::uint8_t>&) {
    deviceHeard.push_back(topic);
  };
  // Publishing returns an id and the broker's verdict comes later under that id, so the answers
  // are kept by id and looked up at the end.
  device->onPublished = [&](int mid, int reason) { answers[mid] = reason; };
  for (auto* s : {&host, &device, &second}) (*s)->start();
  // The second device subscribes to nothing, so its connection is waited for by itself; the other
  // two have connected once their subscriptions are answered.
  ASSERT_TRUE(runNetwork([&] { return second->connected() && granted == 2; }, 10));
  const std::vector<std::uint8_t> frame = encode(Ping{});
  const int own = device->publish(room::fromTopic(hostId, me), frame);
  // The same topic that the second device rightly writes to below. Only the sender differs, so the
  // verdict must rest on who is connected and not on the topic alone.
  const int forged = device->publish(room::fromTopic(hostId, other), frame);
  const int hostsTopic = device->publish(room::toTopic(hostId, other), frame);
  second->publish(room::fromTopic(hostId, other), frame);
  ASSERT_TRUE(runNetwork([&] { return answers.size() == 3 && hostHeard.size() == 2; }, 10))
      << answers.size() << " answers, " << hostHeard.size() << " heard";
  runNetwork([] { return false; }, 0.3);  // anything more would have come by now
  EXPECT_EQ(answers[own], 0);
  EXPECT_EQ(answers[forged], 0x87) << "not authorized";
  EXPECT_EQ(answers[hostsTopic], 0x87);
  // A set, because the two devices' messages may arrive in either order.
  EXPECT_EQ(std::set<std::string>(hostHeard.begin(), hostHeard.end()),
            (std::set<std::string>{me, other}));
  EXPECT_TRUE(deviceHeard.empty()) << deviceHeard.front();
}

TEST_F(RoomTest, TheBrokerLetsInOnlyTlsClientsThatTrustItAndKnowThePassword) {
  // A plain MQTT 5 CONNECT for client "x": the broker answers no CONNACK and closes.
  const std::vector<std::uint8_t> connect = {0x10, 14,   0, 4,  'M', 'Q', 'T', 'T',
                                             5,    0x02, 0, 60, 0,   0,   1,   'x'};
  asio::io_context ctx;
  asio::ip::tcp::socket s(ctx);
  s.connect(
      {asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(shared().settings.port)});
  // Sixteen bytes. The 14 in the second byte counts those after it: 2 + 4 for the protocol name, 1
  // for the version, 1 for the flags, 2 for the keep-alive, 1 for no properties, 2 + 1 for the
  // client id. A well-formed packet matters, as a broken one would be refused without TLS too.
  asio::write(s, asio::buffer(connect));
  std::array<std::uint8_t, 64> answer{};
  asio::error_code ec;
  size_t n = 0;
  // Reads on until the broker closes, since a TLS server may send an alert before it does. Bytes
  // received are therefore no failure in themselves; only a first byte of 0x20, the CONNACK packet
  // type, is.
  while (!ec && n < answer.size())
    n += s.read_some(asio::buffer(answer.data() + n, answer.size() - n), ec);
  EXPECT_TRUE(ec == asio::error::eof || ec == asio::error::connection_reset) << ec.message();
  EXPECT_FALSE(n > 0 && answer[0] == 0x20) << "a CONNACK in the clear";
  // Over TLS a client is let in, but only one that trusts the broker's CA (this test's CA is
  // not among the system's) and knows the password.
  struct Case {
    const char* what;
    std::function<void(BrokerSettings&)> change;
    const char* lost;  // nullptr: let in
  } cases[] = {
      {"as configured", [](BrokerSettings&) {}, nullptr},
      {"the system's CAs only", [](BrokerSettings& b) { b.caFile.clear(); }, "A TLS error"},
      {"a wrong password", [](BrokerSettings& b) { b.password += "x"; }, "refused: Not authorized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BrokerSettings b = shared().settings;
    c.change(b);
    auto tls = MqttSession::create(b, room::newClientId());
    std::string lost;
    // Set before start so that an early failure is not missed. The wait below ends on either
    // outcome, and an empty text means the connection was not lost.
    tls->onLost = [&](const std::string& why) { lost = why; };
    tls->start();
    ASSERT_TRUE(runNetwork([&] { return tls->connected() || !lost.empty(); }, 10));
    if (c.lost)
      EXPECT_NE(lost.find(c.lost), std::string::npos) << lost;
    else
      EXPECT_TRUE(tls->connected()) << lost;
  }
}

class InternetGamesTest : public ProcessTest {
 protected:
  // Returns once the host has printed its room. If it does not within ten seconds, code is left as
  // it was, so callers pass an empty string and assert on it before going on.
  Process& hostIn(TestBroker& b, std::vector<std::string> args, std::string& code) {
    std::vector<std::string> all = {"--config",   b.config.string(), "host", "--internet",
                                    "--headless", "--lang",          "en"};
    all.insert(all.end(), args.begin(), args.end());
    Process& h = start("host", all);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const std::string out = h.stdoutText();
      const size_t at = out.find("room: ");
      // Output can be read while a line is half written. Waiting for the line's end keeps a code
      // such as K7P2 from being taken for the whole.
      if (at != std::string::npos && out.find('\n', at) != std::string::npos) {
        code = out.substr(at + 6, room::kCodeLength);
        return h;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the host printed no room: " << h.stderrText();
    return h;
  }
  // The name serves both as the process's label in the test and as the player's name. The process
  // is returned at once, whether or not it finds the room.
  Process& joinIn(TestBroker& b, const std::string& name, const std::string& code,
                  std::vector<std::string> args) {
    std::vector<std::string> all = {"--config",   b.config.string(), "join", "--internet", code,
                                    "--headless", "--lang",          "en",   "--name",     name};
    all.insert(all.end(), args.begin(), args.end());
    return start(name, all);
  }
};

TEST_F(InternetGamesTest, ThreeProcessesPlayOneGameThroughTheBroker) {
  struct Case {
    const char* game;
    bool modern;
  } cases[] = {{"Q73100001", false}, {"Q73100002", true}};  // classic; modern with its quiz
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    // Drops the previous case's processes, so that running[0] is this case's host again and the
    // loops below see three processes.
    running.clear();
    std::vector<std::string> args = {"--game", c.game, "--seats",  "net,ai,net",
                                     "--seed", "4",    "--record", (dir / "host.jsonl").string()};
    if (c.modern) args.push_back("--modern");
    std::string code;
    hostIn(shared(), args, code);
    ASSERT_EQ(code.size(), room::kCodeLength);
    joinIn(shared(), "Ann", code, {"--seat", "ai", "--record", (dir / "ann.jsonl").string()});
    joinIn(shared(), "Bob", code, {"--record", (dir / "bob.jsonl").string()});
    for (Process& p : running) {
      ASSERT_TRUE(p.wait(120)) << p.stderrText();
      EXPECT_EQ(p.code, 0) << p.stderrText();
    }
    const std::string record = slurp(dir / "host.jsonl");
    EXPECT_NE(record.find("\"winner\""), std::string::npos);
    // The records are compared byte for byte: each device writes its own, so any difference in the
    // course of the game shows here.
    EXPECT_EQ(slurp(dir / "ann.jsonl"), record);
    EXPECT_EQ(slurp(dir / "bob.jsonl"), record);
    const std::string winner = lines(running[0].stdoutText()).back();
    // rfind with position 0 matches only at the start, so the last line must begin with these
    // words.
    EXPECT_EQ(winner.rfind("winner: seat ", 0), 0u) << winner;
    for (size_t i = 1; i < running.size(); ++i)
      EXPECT_EQ(lines(running[i].stdoutText()).back(), winner);
    for (const char* seat : {"\"seat\":1", "\"seat\":2", "\"seat\":3"})
      EXPECT_NE(record.find(seat), std::string::npos) << seat;
  }
}

TEST_F(InternetGamesTest, AWrongCodeExitsWithTheConnectionError) {
  // No host is started, so the new code belongs to no room. The 20 seconds allowed are twice what
  // the in-process test gives a client to fail.
  Process& p = joinIn(shared(), "Ann", room::newCode(), {});
  ASSERT_TRUE(p.wait(20));
  EXPECT_EQ(p.code, 1);
  EXPECT_NE(p.stderrText().find("velmora: Connection Error\n"), std::string::npos)
      << p.stderrText();
}

TEST_F(InternetGamesTest, ADeviceSpeakingForAnothersSeatIsRefusedAndTheGameGoesOn) {
  std::string code;
  hostIn(shared(),
         {"--game", "Q73100001", "--seats", "net,net", "--seed", "2", "--record",
          (dir / "host.jsonl").string()},
         code);
  ASSERT_FALSE(code.empty());
  // This test is the device of seat 1; a velmora process takes seat 2.
  std::shared_ptr<Channel> link;
  std::vector<Message> got;
  MqttJoin join(shared().settings, code);
  join.onJoined = [&](std::shared_ptr<Channel> c) {
    // The channel is kept beyond the callback, as the test goes on to speak through it. The
    // message handler is set before start, so nothing that arrives is lost.
    link = std::move(c);
    link->onMessage = [&](const Message& m) { got.push_back(m); };
    link->start();
    Hello h;
    h.name = "Mallory";
    link->send(h);
  };
  join.start();
  // The argument serves only to name a message type. Every message is kept in got, so one that
  // came during an earlier wait is still found.
  auto has = [&](auto kind) {
    for (const Message& m : got)
      if (std::holds_alternative<decltype(kind)>(m)) return true;
    return false;
  };
  // Waiting for the welcome before Ann is started settles the seats: this device has seat 1 and
  // she gets seat 2.
  ASSERT_TRUE(runNetwork([&] { return has(Welcome{}); }, 10));
  joinIn(shared(), "Ann", code, {"--seat", "ai", "--record", (dir / "ann.jsonl").string()});
  ASSERT_TRUE(runNetwork([&] { return has(Begin{}); }, 20));
  link->send(Ready{});
  ASSERT_TRUE(runNetwork([&] { return has(Start{}); }, 20));
  // Turn 0, seat 2, value 6, class 0, variant 0: every field is in range, so the decoder lets the
  // throw pass and the refusal has to come from the host comparing seat and sender.
  link->send(Throw{0, 2, 6, 0, 0});  // seat 2 is Ann's
  // Gives the throw time to reach the host before the channel is closed.
  runNetwork([] { return false; }, 0.5);
  link->close("");  // this device goes; the host's computer plays seat 1 from here
  for (Process& p : running) {
    ASSERT_TRUE(p.wait(120)) << p.stderrText();
    EXPECT_EQ(p.code, 0) << p.stderrText();
  }
  EXPECT_NE(running[0].stderrText().find("for seat 2 from seat 1: the seat is not the sender's"),
            std::string::npos)
      << running[0].stderrText();
  const std::string record = slurp(dir / "host.jsonl");
  EXPECT_NE(record.find("\"winner\""), std::string::npos);
  // Equal records show that the foreign throw and the departure left the host and Ann with the
  // same game.
  EXPECT_EQ(slurp(dir / "ann.jsonl"), record);
}

TEST_F(InternetGamesTest, TheBrokerGoingAwayEndsTheGameOnEveryDevice) {
  TestBroker own("stopped");
  std::string code;
  hostIn(own,
         {"--game", "Q73100001", "--seats", "net,net", "--seed", "3", "--record",
          (dir / "host.jsonl").string()},
         code);
  ASSERT_FALSE(code.empty());
  joinIn(own, "Ann", code, {"--seat", "ai"});
  joinIn(own, "Bob", code, {"--seat", "ai"});
  // Under way: a few turns are in the host's record.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Ends on three lines or after 30 seconds; the ASSERT that follows tells which. Stopping the
  // broker earlier would test a lobby and not a game.
  while (lines(slurp(dir / "host.jsonl")).size() < 3 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(lines(slurp(dir / "host.jsonl")).size(), 3u) << running[0].stderrText();
  // TestBroker's destructor stops the broker once more, so Broker::stop has to bear a second call.
  own.broker.stop();
  for (Process& p : running) {
    ASSERT_TRUE(p.wait(30)) << p.stderrText();
    EXPECT_EQ(p.code, 1) << p.stderrText();
    EXPECT_NE(p.stderrText().find("velmora: Out\n"), std::string::npos) << p.stderrText();
    // A game that had finished before the broker stopped would have printed a winner, so this also
    // shows that it was cut off midway.
    EXPECT_EQ(p.stdoutText().find("winner"), std::string::npos);
  }
}

}  // namespace
