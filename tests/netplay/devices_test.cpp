// Network games between velmora processes on 127.0.0.1: a host and two joined devices play
// one game to the same record; a joined device that goes and a host that goes; hostile
// messages from a joined device. The other side of a connection is, where a fault has to be
// made on purpose, this test speaking the protocol itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "netplay/document_hash.h"
#include "netplay/messages.h"
#include "netplay/processes.h"

namespace fs = std::filesystem;
using namespace netplay;
using namespace netplay_test;

namespace {

class DevicesTest : public ProcessTest {
 protected:
  // Starts a host on a free port of 127.0.0.1 and returns the port.
  std::uint16_t startHost(std::vector<std::string> args) {
    std::vector<std::string> all = {"host",   "--headless", "--bind", "127.0.0.1",
                                    "--port", "0",          "--lang", "en"};
    all.insert(all.end(), args.begin(), args.end());
    Process& h = start("host", all);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const std::string out = h.stdoutText();
      const size_t at = out.find("127.0.0.1:");
      if (at != std::string::npos && out.find('\n', at) != std::string::npos)
        return static_cast<std::uint16_t>(std::stoi(out.substr(at + 10)));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the host did not say where it listens: " << h.stderrText();
    return 0;
  }
  Process& host() { return running.front(); }
};

// A joined device or a host, played by the test over a blocking socket.
class Peer {
 public:
  explicit Peer(asio::ip::tcp::socket s) : socket_(std::move(s)) {}
  static Peer connect(std::uint16_t port) {
    asio::ip::tcp::socket s(io_);
    s.connect({asio::ip::make_address("127.0.0.1"), port});
    return Peer(std::move(s));
  }
  void send(const Message& m) { sendBytes(encode(m)); }
  void sendBytes(const std::vector<std::uint8_t>& bytes) {
    asio::error_code ec;
    asio::write(socket_, asio::buffer(bytes), ec);
  }
  // The next message; nullopt when the connection ends.
  std::optional<Message> receive() {
    std::array<std::uint8_t, 4> head{};
    asio::error_code ec;
    asio::read(socket_, asio::buffer(head), ec);
    if (ec) return std::nullopt;
    const auto n = frameLength(std::span<const std::uint8_t, 4>(head));
    if (!n) return std::nullopt;
    std::vector<std::uint8_t> body(*n);
    asio::read(socket_, asio::buffer(body), ec);
    if (ec) return std::nullopt;
    return decode(body).message;
  }
  template <class T>
  std::optional<T> receiveUntil() {
    while (auto m = receive())
      if (auto* t = std::get_if<T>(&*m)) return *t;
    return std::nullopt;
  }
  void close() {
    asio::error_code ec;
    socket_.close(ec);
  }
  static inline asio::io_context io_;

 private:
  asio::ip::tcp::socket socket_;
};

}  // namespace

TEST_F(DevicesTest, AHostAndTwoJoinedDevicesPlayTheSameGame) {
  struct Case {
    const char* game;
    bool modern;
  } cases[] = {{"Q73100001", false}, {"Q73100002", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    running.clear();
    std::vector<std::string> args = {"--game", c.game, "--seats",  "net,ai,net",
                                     "--seed", "11",   "--record", (dir / "host.jsonl").string()};
    if (c.modern) args.push_back("--modern");
    const std::uint16_t port = startHost(args);
    ASSERT_NE(port, 0);
    const std::string at = "127.0.0.1:" + std::to_string(port);
    // One device lets its computer play, the other plays as a person through injected input.
    start("ann", {"join", "--headless", at, "--name", "Ann", "--seat", "ai", "--record",
                  (dir / "ann.jsonl").string()});
    start("bob", {"join", "--headless", at, "--name", "Bob", "--lang", "ru", "--record",
                  (dir / "bob.jsonl").string()});
    for (Process& p : running) {
      ASSERT_TRUE(p.wait(120)) << p.stderrText();
      EXPECT_EQ(p.code, 0) << p.stderrText();
    }
    const std::string record = slurp(dir / "host.jsonl");
    EXPECT_GT(lines(record).size(), 5u);
    EXPECT_NE(record.find("\"winner\""), std::string::npos);
    EXPECT_EQ(slurp(dir / "ann.jsonl"), record);
    EXPECT_EQ(slurp(dir / "bob.jsonl"), record);
    const std::string winner = lines(running[0].stdoutText()).back();
    EXPECT_EQ(winner.rfind("winner: seat ", 0), 0u) << winner;
    for (size_t i = 1; i < running.size(); ++i)
      EXPECT_EQ(lines(running[i].stdoutText()).back(), winner);
    // Every seat played: the person's seat through its own device's input.
    for (const char* seat : {"\"seat\":1", "\"seat\":2", "\"seat\":3"})
      EXPECT_NE(record.find(seat), std::string::npos) << seat;
  }
}

TEST_F(DevicesTest, TheHostsComputerTakesTheSeatOfADeviceThatLeaves) {
  const std::uint16_t port = startHost({"--game", "Q73100001", "--seats", "ai,net", "--seed", "4",
                                        "--record", (dir / "host.jsonl").string()});
  ASSERT_NE(port, 0);
  Peer device = Peer::connect(port);
  Hello hello;
  hello.name = "Eve";
  device.send(hello);
  ASSERT_TRUE(device.receiveUntil<Welcome>());
  ASSERT_TRUE(device.receiveUntil<Begin>());
  device.send(Ready{});
  ASSERT_TRUE(device.receiveUntil<Start>());
  // The host's seat 1 moves; this device goes without a word before its own turn.
  ASSERT_TRUE(device.receiveUntil<Move>());
  device.close();
  ASSERT_TRUE(host().wait(60));
  EXPECT_EQ(host().code, 0) << host().stderrText();
  EXPECT_NE(host().stderrText().find("seat 2 left; the computer plays the seat"),
            std::string::npos);
  const std::string record = slurp(dir / "host.jsonl");
  EXPECT_NE(record.find("\"seat\":2"), std::string::npos);
  EXPECT_NE(record.find("\"winner\""), std::string::npos);
  EXPECT_EQ(lines(host().stdoutText()).back().rfind("winner: seat ", 0), 0u);
}

TEST_F(DevicesTest, AJoinedDeviceWhoseHostLeavesSaysSoAndEnds) {
  eng::Engine::get().resources.setRoot(eng::defaultAssetsDir() / "Resources");
  const std::optional<Hash> hash = gameHash("Q73100001");
  ASSERT_TRUE(hash);
  asio::ip::tcp::acceptor acceptor(Peer::io_, {asio::ip::make_address("127.0.0.1"), 0});
  Process& joined =
      start("joined",
            {"join", "--headless", "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()),
             "--name", "Ann", "--seat", "ai", "--lang", "en"});
  asio::ip::tcp::socket s(Peer::io_);
  acceptor.accept(s);
  Peer host(std::move(s));
  ASSERT_TRUE(host.receiveUntil<Hello>());
  host.send(Welcome{1, "Q73100001", *hash});
  host.send(Lobby{{{SeatKind::Joined, true, "Ann"}, {SeatKind::Computer, true, ""}}});
  host.send(Begin{});
  ASSERT_TRUE(host.receiveUntil<Ready>());
  host.send(Start{});
  // The joined device's computer throws for seat 1; then the host is gone.
  ASSERT_TRUE(host.receiveUntil<Throw>());
  host.close();
  ASSERT_TRUE(joined.wait(30));
  EXPECT_EQ(joined.code, 1);
  EXPECT_NE(joined.stderrText().find("velmora: Out"), std::string::npos) << joined.stderrText();
}

// The device's game and the host's part ways, whichever side finds it: the host refuses the
// device's event and says so, or the device cannot replay the host's. The device ends with the
// text that says so and closes its connection.
TEST_F(DevicesTest, AJoinedDeviceOutOfStepWithItsHostSaysSoAndEnds) {
  eng::Engine::get().resources.setRoot(eng::defaultAssetsDir() / "Resources");
  const std::optional<Hash> hash = gameHash("Q73100001");
  ASSERT_TRUE(hash);
  struct Case {
    const char* what;
    Message fromHost;
    const char* logged;
  } cases[] = {{"the host refuses its throw", Refuse{Refusal::OutOfStep}, "the host refused"},
               {"it cannot replay the host's throw", Throw{5, 2, 3, 0, 0}, "belongs to turn 5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    running.clear();
    asio::ip::tcp::acceptor acceptor(Peer::io_, {asio::ip::make_address("127.0.0.1"), 0});
    Process& joined =
        start("joined", {"join", "--headless",
                         "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "--name",
                         "Ann", "--seat", "ai", "--lang", "en"});
    asio::ip::tcp::socket s(Peer::io_);
    acceptor.accept(s);
    Peer host(std::move(s));
    ASSERT_TRUE(host.receiveUntil<Hello>());
    host.send(Welcome{1, "Q73100001", *hash});
    host.send(Lobby{{{SeatKind::Joined, true, "Ann"}, {SeatKind::Computer, true, ""}}});
    host.send(Begin{});
    ASSERT_TRUE(host.receiveUntil<Ready>());
    host.send(Start{});
    ASSERT_TRUE(host.receiveUntil<Throw>());
    host.send(c.fromHost);
    EXPECT_FALSE(host.receiveUntil<Finished>()) << "the device closes its connection";
    ASSERT_TRUE(joined.wait(30));
    EXPECT_EQ(joined.code, 1);
    const std::string err = joined.stderrText();
    EXPECT_NE(err.find("velmora: The game on this device fell out of step"), std::string::npos)
        << err;
    EXPECT_NE(err.find(c.logged), std::string::npos) << err;
  }
}

TEST_F(DevicesTest, HostileMessagesLeaveTheGameAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::uint8_t>> frames;
    const char* logged;
    bool throwFirst = false;  // a fair throw of 3 goes before
    // The running game refused it: the device is told it is out of step and let go.
    bool outOfStep = false;
    const char* notLogged = nullptr;  // and this is not in the log
  } cases[] = {
      {"an oversized length",
       {{0x00, 0x10, 0x00, 0x00, 0, kProtocolVersion, 8}},
       "announced a length"},
      {"garbage bytes",
       {{0, 0, 0, 6, 0, kProtocolVersion, 0xEE, 0xEE, 0xEE, 0xEE}},
       "unknown message type 238"},
      {"value 7",
       {{0, 0, 0, 11, 0, kProtocolVersion, 8, 0, 0, 0, 0, 1, 7, 0, 0}},
       "value 7 is outside 1..6"},
      {"another seat", {encode(Throw{0, 2, 3, 0, 0})}, "the seat is not the sender's"},
      {"a target outside the board",
       {encode(Move{0, 1, 1, 9999})},
       "outside the board",
       true,
       true},
      {"a target the move rules refuse",
       {encode(Move{0, 1, 1, 2})},
       "the move rules refuse point 2",
       true,
       true},
      {"a throw out of turn", {encode(Throw{5, 1, 3, 0, 0})}, "belongs to turn 5", false, true},
      // Refusals are counted: three lines, then the sum when the host ends.
      {"ten throws for another seat", std::vector(10, encode(Throw{0, 2, 3, 0, 0})),
       "refused 10 times: a throw for seat 2 from seat 1: the seat is not the sender's"},
      // Moves before their throw wait; 64 may, the 65th drops the device.
      {"64 moves ahead of their throw", std::vector(64, encode(Move{0, 1, 1, 2})),
       "the device of seat 1 left", false, false, "events waiting for their turn"},
      {"65 moves ahead of their throw", std::vector(65, encode(Move{0, 1, 1, 2})),
       "more than 64 events waiting for their turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    running.clear();
    const fs::path record = dir / "host.jsonl";
    const std::uint16_t port = startHost(
        {"--game", "Q73100001", "--seats", "net,ai", "--seed", "2", "--record", record.string()});
    ASSERT_NE(port, 0);
    Peer device = Peer::connect(port);
    Hello hello;
    hello.name = "Mallory";
    device.send(hello);
    ASSERT_TRUE(device.receiveUntil<Welcome>());
    ASSERT_TRUE(device.receiveUntil<Begin>());
    device.send(Ready{});
    ASSERT_TRUE(device.receiveUntil<Start>());
    if (c.throwFirst) device.send(Throw{0, 1, 3, 0, 0});
    for (const auto& f : c.frames) device.sendBytes(f);
    if (c.outOfStep) {
      const std::optional<Refuse> told = device.receiveUntil<Refuse>();
      ASSERT_TRUE(told);
      EXPECT_EQ(told->reason, Refusal::OutOfStep);
      EXPECT_FALSE(device.receive()) << "the host lets the device go";
    }
    // Whatever the host made of it, this device now goes; the host's computer plays on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    device.close();
    ASSERT_TRUE(host().wait(60));
    EXPECT_EQ(host().code, 0) << host().stderrText();
    EXPECT_NE(host().stderrText().find(c.logged), std::string::npos) << host().stderrText();
    EXPECT_EQ(host().stderrText().find("out of step") != std::string::npos, c.outOfStep);
    if (c.notLogged) {
      EXPECT_EQ(host().stderrText().find(c.notLogged), std::string::npos);
    }
    const std::vector<std::string> turns = lines(slurp(record));
    ASSERT_FALSE(turns.empty());
    // The first turn is seat 1's, from the start; with the fair throw, it moves 3.
    EXPECT_EQ(turns[0].rfind("{\"turn\":1,\"seat\":1,", 0), 0u) << turns[0];
    EXPECT_NE(turns[0].find("\"from\":1"), std::string::npos) << turns[0];
    if (c.throwFirst) {
      EXPECT_NE(turns[0].find("\"die\":3"), std::string::npos) << turns[0];
    }
    EXPECT_NE(turns.back().find("\"winner\""), std::string::npos);
  }
}

TEST_F(DevicesTest, ASilentDeviceLosesItsSeatToTheHostsComputer) {
  const fs::path record = dir / "host.jsonl";
  const std::uint16_t port = startHost(
      {"--game", "Q73100001", "--seats", "net,ai", "--seed", "2", "--record", record.string()});
  ASSERT_NE(port, 0);
  // A device that stops without closing: no pings, nothing read, the socket left open.
  Peer device = Peer::connect(port);
  Hello hello;
  hello.name = "Frozen";
  device.send(hello);
  ASSERT_TRUE(device.receiveUntil<Begin>());
  device.send(Ready{});
  ASSERT_TRUE(device.receiveUntil<Start>());
  ASSERT_TRUE(host().wait(60));
  EXPECT_EQ(host().code, 0) << host().stderrText();
  EXPECT_NE(host().stderrText().find("nothing heard for 6000 ms"), std::string::npos)
      << host().stderrText();
  EXPECT_NE(host().stderrText().find("seat 1 left; the computer plays the seat"),
            std::string::npos);
  EXPECT_NE(slurp(record).find("\"winner\""), std::string::npos);
}

TEST_F(DevicesTest, AJoinedDeviceLeavesAHostThatSaysWhatCannotBe) {
  eng::Engine::get().resources.setRoot(eng::defaultAssetsDir() / "Resources");
  const std::optional<Hash> hash = gameHash("Q73100001");
  ASSERT_TRUE(hash);
  const Lobby two{{{SeatKind::Joined, true, "Ann"}, {SeatKind::Computer, true, ""}}};
  struct Case {
    const char* what;
    std::function<void(Peer&)> host;  // what the host sends after the hello
    const char* logged;
    const char* shown;
  } cases[] = {
      {"a seat the lobby has not",
       [&](Peer& h) {
         h.send(Welcome{3, "Q73100001", *hash});
         h.send(two);
       },
       "seat 3, which its lobby has not got", "velmora: Connection Error\n"},
      {"a game begun without a lobby",
       [&](Peer& h) {
         h.send(Welcome{1, "Q73100001", *hash});
         h.send(Begin{});
       },
       "began the game without a lobby", "velmora: Connection Error\n"},
      {"endless start frames",
       [&](Peer& h) {
         h.send(Welcome{1, "Q73100001", *hash});
         h.send(two);
         h.send(Begin{});
         std::vector<std::uint8_t> many;
         for (int i = 0; i < 5000; ++i) {
           const auto f = encode(Start{});
           many.insert(many.end(), f.begin(), f.end());
         }
         h.sendBytes(many);
       },
       "more than 4096 messages ahead of the game", "velmora: Out\n"},
      {"a host gone silent",
       [&](Peer& h) {
         h.send(Welcome{1, "Q73100001", *hash});
         h.send(two);
         h.send(Begin{});
         ASSERT_TRUE(h.receiveUntil<Ready>());
         h.send(Start{});  // and nothing more, not even a ping
       },
       "nothing heard for 6000 ms", "velmora: Out\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    running.clear();
    asio::ip::tcp::acceptor acceptor(Peer::io_, {asio::ip::make_address("127.0.0.1"), 0});
    Process& joined =
        start("joined", {"join", "--headless",
                         "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()), "--name",
                         "Ann", "--seat", "ai", "--lang", "en"});
    asio::ip::tcp::socket s(Peer::io_);
    acceptor.accept(s);
    Peer host(std::move(s));
    ASSERT_TRUE(host.receiveUntil<Hello>());
    c.host(host);
    ASSERT_TRUE(joined.wait(30));
    EXPECT_EQ(joined.code, 1);
    EXPECT_NE(joined.stderrText().find(c.logged), std::string::npos) << joined.stderrText();
    EXPECT_NE(joined.stderrText().find(c.shown), std::string::npos) << joined.stderrText();
  }
}

// With two joined devices, one device's event for the other's seat — a seat that is joined,
// only not its own — is refused, and the game goes on as the host plays it.
TEST_F(DevicesTest, ADeviceCannotPlayAnotherJoinedDevicesSeat) {
  const fs::path record = dir / "host.jsonl";
  const std::uint16_t port = startHost(
      {"--game", "Q73100001", "--seats", "net,net", "--seed", "2", "--record", record.string()});
  ASSERT_NE(port, 0);
  Peer first = Peer::connect(port), second = Peer::connect(port);
  Hello hello;
  hello.name = "Ann";
  first.send(hello);
  const std::optional<Welcome> a = first.receiveUntil<Welcome>();
  hello.name = "Bob";
  second.send(hello);
  const std::optional<Welcome> b = second.receiveUntil<Welcome>();
  ASSERT_TRUE(a && b);
  ASSERT_NE(a->seat, b->seat);
  for (Peer* p : {&first, &second}) {
    ASSERT_TRUE(p->receiveUntil<Begin>());
    p->send(Ready{});
  }
  for (Peer* p : {&first, &second}) ASSERT_TRUE(p->receiveUntil<Start>());
  first.send(Throw{0, b->seat, 3, 0, 0});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  first.close();
  second.close();
  ASSERT_TRUE(host().wait(60));
  EXPECT_EQ(host().code, 0) << host().stderrText();
  EXPECT_NE(host().stderrText().find("a throw for seat " + std::to_string(b->seat) + " from seat " +
                                     std::to_string(a->seat) + ": the seat is not the sender's"),
            std::string::npos)
      << host().stderrText();
  const std::vector<std::string> turns = lines(slurp(record));
  ASSERT_FALSE(turns.empty());
  EXPECT_NE(turns.back().find("\"winner\""), std::string::npos);
}
