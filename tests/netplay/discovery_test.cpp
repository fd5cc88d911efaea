// Games found on the local network: two hosts on 127.0.0.1 announce their lobbies by
// multicast DNS and velmora hosts lists both; a host whose game has begun says goodbye. The
// reader of what arrives refuses what a host cannot have sent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "netplay/dns_sd.h"
#include "netplay/processes.h"

using namespace netplay;
using namespace netplay_test;

namespace {

class DiscoveryTest : public ProcessTest {
 protected:
  // A host on a free port of 127.0.0.1; its port once it listens.
  int startHost(const std::string& game, const std::string& seats, const std::string& name) {
    Process& h = start("host", {"host", "--headless", "--bind", "127.0.0.1", "--port", "0",
                                "--lang", "en", "--game", game, "--seats", seats, "--name", name});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const std::string out = h.stdoutText();
      const size_t at = out.find("127.0.0.1:");
      if (at != std::string::npos && out.find('\n', at) != std::string::npos)
        return std::stoi(out.substr(at + 10));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the host did not say where it listens";
    return 0;
  }
  std::vector<std::string> hostsHeard() {
    Process& p = start("hosts", {"hosts", "--seconds", "2.5"});
    EXPECT_TRUE(p.wait(15));
    EXPECT_EQ(p.code, 0);
    return lines(p.stdoutText());
  }
  static bool has(const std::vector<std::string>& heard, const std::string& line) {
    return std::find(heard.begin(), heard.end(), line) != heard.end();
  }
};

}  // namespace

TEST_F(DiscoveryTest, TwoHostsAreListedUntilTheirGameBegins) {
  const int a = startHost("Q73100001", "net,ai", "Alice");
  const int b = startHost("Q73100002", "net,net,ai", "Bob Smith");
  const std::string alice = "127.0.0.1:" + std::to_string(a) + " Q73100001 Alice, 1 free seats";
  const std::string bob = "127.0.0.1:" + std::to_string(b) + " Q73100002 Bob Smith, 2 free seats";
  const std::vector<std::string> both = hostsHeard();
  EXPECT_TRUE(has(both, alice)) << both.size();
  EXPECT_TRUE(has(both, bob));
  // Alice's one open seat taken, her game begins and is no longer announced.
  Process& join = start("join", {"join", "--headless", "127.0.0.1:" + std::to_string(a), "--name",
                                 "Carol", "--seat", "ai", "--lang", "en"});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && join.stdoutText().empty() &&
         running.front().stdoutText().find("seat") == std::string::npos)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::vector<std::string> later = hostsHeard();
  EXPECT_FALSE(has(later, alice));
  EXPECT_TRUE(has(later, bob));
}

TEST(DnsSd, AnAnnouncementReadsBackAndWhatNoHostSendsIsNoGame) {
  dnssd::Game g{"usergames/AB12", "Dana", 3, 1, {192, 168, 1, 20}, 7650, false};
  const auto bytes = dnssd::announcement(g);
  const auto back = dnssd::read(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->games.size(), 1u);
  const dnssd::Game& r = back->games[0];
  EXPECT_EQ(r.game, g.game);
  EXPECT_EQ(r.name, "Dana");
  EXPECT_EQ(r.freeSeats, 3);
  EXPECT_EQ(r.address, g.address);
  EXPECT_EQ(r.port, 7650);
  EXPECT_FALSE(r.goodbye);
  EXPECT_TRUE(dnssd::read(dnssd::announcement(g, 0))->games[0].goodbye);
  EXPECT_TRUE(dnssd::read(dnssd::question())->asksForGames);
  EXPECT_FALSE(back->asksForGames);

  // Free seats up to 4; the packet's own lengths bound every read.
  const struct {
    const char* what;
    dnssd::Game game;
    size_t games;
  } values[] = {
      {"four free seats", {"Q73100001", "E", 4, 1, {}, 1, false}, 1},
      {"five free seats", {"Q73100001", "E", 5, 1, {}, 1, false}, 0},
      {"no game identifier", {"", "E", 1, 1, {}, 1, false}, 0},
      {"a control character in the name", {"Q73100001", "E\x01", 1, 1, {}, 1, false}, 0},
  };
  for (const auto& v : values)
    EXPECT_EQ(dnssd::read(dnssd::announcement(v.game))->games.size(), v.games) << v.what;
  std::vector<std::uint8_t> cut = bytes;
  cut.resize(cut.size() - 3);
  EXPECT_FALSE(dnssd::read(cut)) << "cut short";
  // A name that points at itself.
  std::vector<std::uint8_t> loop = dnssd::question();
  loop[12] = 0xc0;
  loop[13] = 12;
  EXPECT_FALSE(dnssd::read(loop)) << "compression loop";
}
