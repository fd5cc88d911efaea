// Joining a host: each reason a host turns a device away reaches the device as its text, and
// a device that cannot connect at all is told so; the host's limits on connections, on what
// waits to be sent, and its pause when it runs out of descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>

#include "netplay/client.h"
#include "netplay/host.h"
#include "netplay/link.h"
#include "netplay/network.h"
#include "support/fixture.h"

using namespace netplay;

namespace {

// A hash of one repeated byte: hashOf(1) stands for the host's document and hashOf(2) for a
// different one.
Hash hashOf(std::uint8_t b) {
  Hash h{};
  h.fill(b);
  return h;
}

// Lowers this process's soft descriptor limit to a few above those it has open, and puts it
// back when it goes, however the test ends.
class FewDescriptors {
 public:
  FewDescriptors() {
    getrlimit(RLIMIT_NOFILE, &before_);
    int highest = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(e.path().filename().string()));
    rlimit fewer = before_;
    fewer.rlim_cur = std::min<rlim_t>(before_.rlim_max, rlim_t(highest) + 16);
    lowered_ = setrlimit(RLIMIT_NOFILE, &fewer) == 0;
  }
  ~FewDescriptors() {
    release();
    setrlimit(RLIMIT_NOFILE, &before_);
  }
  bool lowered() const { return lowered_; }
  // Takes every descriptor left; the count taken.
  size_t fill() {
    for (;;) {
      const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) return errno == EMFILE ? held_.size() : 0;
      held_.push_back(fd);
    }
  }
  void release() {
    for (const int fd : held_) ::close(fd);
    held_.clear();
  }

 private:
  rlimit before_{};
  bool lowered_ = false;
  std::vector<int> held_;
};

// The log lines of failed accepts, and the last of them.
size_t failedAccepts(std::string* last = nullptr) {
  size_t n = 0;
  for (const std::string& line : eng::Log::captured())
    if (line.find("cannot accept a connection (") != std::string::npos) {
      ++n;
      if (last) *last = line;
    }
  return n;
}

class RefusalTest : public testing_support::HeadlessTest {
 protected:
  // Listens on a free loopback port. lobbySeconds decides what a full table does: 100 outlasts the
  // five seconds of settle(), while 0 lets the game begin at once. The listen check is an EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<Host> host(std::vector<SeatKind> seats, double lobbySeconds) {
    Host::Config c;
    c.game = "Q73100001";
    c.hash = hashOf(1);
    c.seats = std::move(seats);
    c.bind = "127.0.0.1";
    c.port = 0;
    c.lobbySeconds = lobbySeconds;
    auto h = std::make_unique<Host>(c);
    std::string error;
    EXPECT_TRUE(h->listen(error)) << error;
    return h;
  }
  // A configuration the host accepts. It names no game of its own, so the client looks up the
  // host's game through hashOf, where no value means that the game is missing on this device.
  Client::Config joining(std::uint16_t port) {
    Client::Config c;
    c.address = "127.0.0.1";
    c.port = port;
    c.name = "Ann";
    c.hashOf = [](const std::string& game) -> std::optional<Hash> {
      if (game == "Q73100001") return hashOf(1);
      return std::nullopt;
    };
    return c;
  }
  // Runs the network (and the host's frame work) until the client is seated or has failed.
  void settle(Client& client, Host* h) {
    // Running out of time is not reported here. The client then stays Connecting or Waiting, and
    // the caller's check of its state fails.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end && (client.state() == Client::State::Connecting ||
                                                      client.state() == Client::State::Waiting)) {
      waitFor(std::chrono::milliseconds(5));
      // There is no host to update in the test where nothing listens.
      if (h) h->update();
    }
  }
};

}  // namespace

TEST_F(RefusalTest, EachRefusalReachesTheJoiningDeviceAsItsText) {
  struct Case {
    const char* what;
    // Spoils a configuration that would otherwise be accepted, so that the refusal can come only
    // from this change.
    std::function<void(Client::Config&)> change;
    const char* text;
  } cases[] = {
      {"another game", [](Client::Config& c) { c.game = "Q73100002", c.hash = hashOf(1); },
       "068_messageBT_1"},
      {"another document of the same game",
       [](Client::Config& c) { c.game = "Q73100001", c.hash = hashOf(2); }, "068_messageBT_1"},
      {"the host's game missing here",
       [](Client::Config& c) { c.hashOf = [](const std::string&) { return std::nullopt; }; },
       "068_messageBT_1"},
      {"another version", [](Client::Config& c) { c.version = kProtocolVersion + 1; },
       "071_messageBT_4"},
  };
  // One host with a single open seat serves all the cases, so a refused device that kept the seat
  // would show in the last join.
  auto h = host({SeatKind::Open, SeatKind::Computer}, 100);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Client::Config c = joining(h->port());
    k.change(c);
    Client client(c);
    client.connect();
    settle(client, h.get());
    EXPECT_EQ(client.state(), Client::State::Failed);
    EXPECT_EQ(client.failureText(), k.text);
  }
  // The seat is still free for a device that matches.
  Client good(joining(h->port()));
  good.connect();
  settle(good, h.get());
  EXPECT_EQ(good.state(), Client::State::Seated);
  // This host has no seat of its own, so the open seat is number 1.
  EXPECT_EQ(good.seat(), 1);
}

TEST_F(RefusalTest, FullSeatsAndAStartedGameAreRefused) {
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "started" : "full");
    // With a long lobby the seats are full but the game has not begun; without, it has.
    auto h = host({SeatKind::Open, SeatKind::Computer}, started ? 0 : 100);
    // Must live until the second client has been refused, because destroying it would free the
    // seat.
    Client first(joining(h->port()));
    first.connect();
    settle(first, h.get());
    ASSERT_EQ(first.state(), Client::State::Seated);
    // One more update after the seat is filled gives a lobby of zero seconds the chance to end.
    h->update();
    EXPECT_EQ(h->begun(), started);
    Client second(joining(h->port()));
    second.connect();
    settle(second, h.get());
    EXPECT_EQ(second.failureText(), started ? "070_messageBT_3" : "069_messageBT_2");
  }
}

TEST_F(RefusalTest, NothingListeningIsAConnectionError) {
  std::uint16_t port = 0;
  {
    // Takes a free port from the system and gives it up at the end of the block, so that the
    // connection below finds nobody there.
    asio::ip::tcp::acceptor a(io(), {asio::ip::make_address("127.0.0.1"), 0});
    port = a.local_endpoint().port();
  }
  Client client(joining(port));
  client.connect();
  settle(client, nullptr);
  EXPECT_EQ(client.state(), Client::State::Failed);
  EXPECT_EQ(client.failureText(), "072_messageBT_5");
}

TEST_F(RefusalTest, ADeviceLeavingTheLobbyFreesItsSeat) {
  auto h = host({SeatKind::Open, SeatKind::Open}, 100);
  {
    // The client goes out of scope at the end of the block, and that is how the device leaves.
    Client a(joining(h->port()));
    a.connect();
    settle(a, h.get());
    ASSERT_EQ(a.seat(), 1);
  }
  // The host learns of the departure over the network, so it gets up to 50 rounds of 5 ms, a
  // quarter of a second. Index 0 is seat 1.
  for (int i = 0; i < 50 && h->seats()[0].kind != SeatKind::Open; ++i) {
    waitFor(std::chrono::milliseconds(5));
    h->update();
  }
  EXPECT_EQ(h->seats()[0].kind, SeatKind::Open);
  Client b(joining(h->port()));
  b.connect();
  settle(b, h.get());
  // The freed seat is given out again before the second one, which is also open.
  EXPECT_EQ(b.seat(), 1);
}

// A storm of devices that say hello, take the seat and close at once leaves no seat held by a
// departed device: the honest one that comes after is seated, and the game begins with it.
TEST_F(RefusalTest, AHelloAndCloseStormLeavesTheSeatsToTheDevicesStillThere) {
  auto h = host({SeatKind::Open, SeatKind::Computer}, 100);
  for (int i = 0; i < 20; ++i) {
    Client passer(joining(h->port()));
    passer.connect();
    settle(passer, h.get());
    ASSERT_EQ(passer.state(), Client::State::Seated) << i;
  }  // each closes as it goes
  Client honest(joining(h->port()));
  honest.connect();
  settle(honest, h.get());
  ASSERT_EQ(honest.state(), Client::State::Seated);
  h->start();
  h->update();
  EXPECT_EQ(h->seats()[0].kind, SeatKind::Joined);
  EXPECT_EQ(h->seats()[0].name, "Ann");
}

TEST_F(RefusalTest, ConnectionsAreLimitedInAllAndPerAddressAndMustSayHello) {
  auto h = host({SeatKind::Open, SeatKind::Computer}, 100);
  // Opens a connection from `from` (a loopback address) and lets the host see it.
  std::vector<std::unique_ptr<asio::ip::tcp::socket>> open;
  auto connectFrom = [&](const char* from) {
    auto s = std::make_unique<asio::ip::tcp::socket>(io());
    s->open(asio::ip::tcp::v4());
    s->bind({asio::ip::make_address(from), 0});
    s->connect({asio::ip::make_address("127.0.0.1"), h->port()});
    for (int i = 0; i < 20; ++i) {
      waitFor(std::chrono::milliseconds(2));
      h->update();
    }
    open.push_back(std::move(s));
    return open.back().get();
  };
  auto closedByHost = [&](asio::ip::tcp::socket* s) {
    // What the host sent before closing (its pings) is read first.
    s->non_blocking(true);
    std::array<char, 256> b{};
    asio::error_code ec;
    while (!ec) s->read_some(asio::buffer(b), ec);
    return ec == asio::error::eof || ec == asio::error::connection_reset;
  };
  // Four from one address stay; the fifth from it is closed at once.
  for (int i = 0; i < 4; ++i) connectFrom("127.0.0.1");
  EXPECT_TRUE(closedByHost(connectFrom("127.0.0.1")));
  EXPECT_TRUE(logged("past the limit of 4 from one address"));
  EXPECT_FALSE(closedByHost(open[3].get()));
  // Sixteen in all stay; the seventeenth, from an address of its own, is closed.
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
    for (int i = 0; i < 4; ++i) connectFrom(from);
  EXPECT_FALSE(closedByHost(open.back().get()));
  EXPECT_TRUE(closedByHost(connectFrom("127.0.0.5")));
  EXPECT_TRUE(logged("past the limit of 16"));
  // None of them says hello: each is closed within its seconds, and the seat is still free.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (std::chrono::steady_clock::now() < end && !logged("no hello within 5 s")) {
    waitFor(std::chrono::milliseconds(20));
    h->update();
  }
  EXPECT_TRUE(closedByHost(open[0].get()));
  Client good(joining(h->port()));
  good.connect();
  settle(good, h.get());
  EXPECT_EQ(good.seat(), 1);
}

// A host out of descriptors (a flood of idle connections) tries to accept again after a pause
// that grows, not at once in a loop; the device waiting is accepted once descriptors are free
// again, and the next shortage starts again from the shortest pause.
TEST_F(RefusalTest, AcceptOutOfDescriptorsBacksOffAndStartsOverAfterASuccess) {
  TcpListener listener("127.0.0.1", 0);
  std::string error;
  ASSERT_TRUE(listener.open(error)) << error;
  std::vector<std::shared_ptr<Channel>> accepted;
  listener.onChannel = [&](std::shared_ptr<Channel> c) { accepted.push_back(std::move(c)); };
  const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), listener.port());
  // The devices' sockets are made before the descriptors run out; connecting takes none.
  asio::ip::tcp::socket first(io()), second(io());
  first.open(asio::ip::tcp::v4());
  second.open(asio::ip::tcp::v4());
  auto serveUntil = [&](const std::function<bool()>& done, std::chrono::milliseconds most) {
    const auto end = std::chrono::steady_clock::now() + most;
    // One handler at a time (not waitFor, which runs all that are ready): a listener that
    // tries again at once must not hold the test.
    if (io().stopped()) io().restart();
    while (!done() && std::chrono::steady_clock::now() < end)
      io().run_one_for(std::chrono::milliseconds(10));
  };

  // The sanitizers check each call on an object of a class with virtual functions, and the
  // first check of each kind of object opens a pipe: what the listener and a device do while
  // the descriptors are out is done once here, while there are some.
  asio::ip::tcp::socket early(io());
  early.connect(at);
  serveUntil([&] { return !accepted.empty(); }, std::chrono::seconds(3));
  ASSERT_EQ(accepted.size(), 1u);
  const asio::error_code emfile(EMFILE, asio::error::get_system_category());
  EXPECT_FALSE(emfile == asio::error::operation_aborted || emfile.message().empty());

  FewDescriptors limit;
  ASSERT_TRUE(limit.lowered());
  ASSERT_GT(limit.fill(), 0u);
  first.connect(at);  // the kernel completes it; accepting it needs a descriptor
  const auto span = std::chrono::milliseconds(500);
  serveUntil([] { return false; }, span);
  const size_t tries = failedAccepts(), acceptedThen = accepted.size();
  limit.release();  // before any check: a failed one writes its message through a new stream
  // Pauses of 50, 100, 200 ms: four tries in half a second; at once, thousands.
  EXPECT_GE(tries, 1u);
  EXPECT_LE(tries, 10u);
  EXPECT_TRUE(logged("(Too many open files)"));
  EXPECT_EQ(acceptedThen, 1u);
  serveUntil([&] { return accepted.size() == 2; }, std::chrono::seconds(3));
  ASSERT_EQ(accepted.size(), 2u) << "the device waiting is accepted once descriptors are free";

  // After that success the pause is the shortest again, not the next of the earlier ones.
  eng::Log::clearCapture();
  ASSERT_GT(limit.fill(), 0u);
  second.connect(at);
  serveUntil([] { return failedAccepts() > 0; }, std::chrono::seconds(3));
  std::string last;
  const size_t triesAgain = failedAccepts(&last);
  limit.release();
  EXPECT_EQ(triesAgain, 1u);
  EXPECT_NE(last.find("trying again in 50 ms"), std::string::npos) << last;
  serveUntil([&] { return accepted.size() == 3; }, std::chrono::seconds(3));
  EXPECT_EQ(accepted.size(), 3u);
  for (const auto& c : accepted) c->close("");
}

TEST_F(RefusalTest, ALinkToADeviceThatDoesNotReadHoldsABoundedQueue) {
  asio::ip::tcp::acceptor a(io(), {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket device(io());  // connected, never read
  device.connect(a.local_endpoint());
  auto link = std::make_shared<Link>(a.accept());
  std::string why;
  link->onClosed = [&](const std::string& w) { why = w; };
  // Nothing is written out while the network is not run: every frame stays queued.
  const Message go = Go{1};
  const size_t frame = encode(go).size();
  size_t sent = 0;
  while (link->isOpen() && sent < 1'000'000) {
    link->send(go);
    ++sent;
  }
  EXPECT_EQ(sent, Link::kMaxQueued / frame + 1) << "the frame past the limit closes the link";
  EXPECT_NE(why.find("KB waiting to be sent (it does not read)"), std::string::npos) << why;
}
