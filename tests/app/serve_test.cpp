// velmora serve: nginx over HTTPS for the demo tree, a configuration file that reaches it,
// the MQTT broker beside it, and a clean stop of both on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/http.h"
#include "serve/local_server.h"
#include "state/config.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

class ServeTest : public testing_support::HeadlessTest {};

TEST_F(ServeTest, ServesTheDemoTreeAndStopsOnSigterm) {
  const fs::path conf = dataDir / "serve.toml", out = dataDir / "serve.out";
  // The HTTPS port is chosen here because the expected URL needs it. The broker is given port 0,
  // and its real port is read from the written configuration.
  const std::string port = std::to_string(serve::freePort());
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Both output streams of the child go to one file, which is searched for "Stopped." at the
    // end.
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(VELMORA_BINARY, VELMORA_BINARY, "serve", "--port", port.c_str(), "--broker-port", "0",
          "--write-config", conf.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child at once, so it cannot go on running the
    // test as a second copy.
    _exit(127);
  }
  // Waits at most 500 times 10 ms, about 5 seconds, for the configuration file to appear.
  for (int i = 0; i < 500 && !fs::exists(conf); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the file is written whole

  std::vector<std::string> problems;
  config::Settings s = config::read(conf, true, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.checkUrl(),
            "https://localhost:" + port + "/Velmora/Scripts/statistic/v3_0/check.php");
  // Puts the written configuration in force for the requests below; the last line of the test sets
  // the defaults again, so later tests do not inherit it.
  config::setCurrent(s, true);
  auto check = eng::net::getText(s.checkUrl());
  auto list = eng::net::getText(s.serverBase() + "wserverlist_en.xml");
  EXPECT_TRUE(runUntil([&] { return check->isDone() && list->isDone(); }, 10));
  EXPECT_EQ(check->text(), "ok") << check->error();
  EXPECT_NE(list->text().find("<serverid>classic</serverid>"), std::string::npos) << list->error();
  EXPECT_TRUE(check->overHttp2());
  // The broker: named with its CA and a password file only this user reads.
  ASSERT_EQ(s.broker.rfind("localhost:", 0), 0u) << s.broker;
  // "localhost:" is 10 characters long, so the port starts at index 10.
  const int brokerPort = std::stoi(s.broker.substr(10));
  EXPECT_EQ(s.brokerCaFile, s.caFile);
  EXPECT_EQ(s.brokerUser, "velmora");
  // The mask leaves out the set-id and sticky bits; what remains must be exactly 0600.
  EXPECT_EQ(fs::status(s.brokerPasswordFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Only tries to connect and sends nothing; the socket closes when the lambda returns.
  auto reaches = [](int p) {
    asio::io_context ctx;
    asio::ip::tcp::socket sock(ctx);
    asio::error_code ec;
    sock.connect({asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(p)}, ec);
    return !ec;
  };
  EXPECT_TRUE(reaches(brokerPort));

  kill(pid, SIGTERM);
  int status = 0;
  // Blocks until the child has ended, so the output is complete and the checks below cannot run
  // during the shutdown.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Stopped."), std::string::npos) << text.str();
  // The same URL answered "ok" before the signal, so a failure now means the server is gone.
  auto after = eng::net::getText(s.checkUrl());
  EXPECT_TRUE(runUntil([&] { return after->isDone(); }, 10));
  EXPECT_FALSE(after->ok()) << "nginx stopped with it";
  EXPECT_FALSE(reaches(brokerPort)) << "the broker stopped with it";
  config::setCurrent(config::Settings{}, false);
}

}  // namespace
