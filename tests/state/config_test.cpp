// The configuration file: keys, reported faults with file and line, environment overrides,
// and what start-up does with it.
#include "state/config.h"

#include <cstdlib>
#include <fstream>

#include "engine/net/http.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class ConfigTest : public testing_support::HeadlessTest {
 protected:
  std::filesystem::path write(const std::string& text) {
    auto file = dataDir / "velmora.toml";
    std::ofstream(file) << text;
    return file;
  }
  void TearDown() override {
    for (const char* v : {"VELMORA_SERVER_HOST", "VELMORA_CHECK_HOST", "VELMORA_CA_FILE",
                          "VELMORA_SETTINGS_KEY", "XDG_CONFIG_HOME"})
      ::unsetenv(v);
    config::setCurrent(config::Settings{}, false);
    eng::net::Client::get().configure(eng::net::Settings{});
    HeadlessTest::TearDown();
  }
  std::vector<std::string> problems;
};

TEST_F(ConfigTest, EveryKeyIsRead) {
  auto file = write(
      "[hosts]\ncheck = \"check.example.org\"\nservers = \"games.example.org:8443\"\n"
      "bugreport = \"bugs.example.org\"\nca_file = \"/etc/extra-ca.pem\"\n"
      "[cipher]\nkey = \"0011223344556677\"\niv = \"8899AABBCCDDEEFF\"\n"
      "[net]\nconnect_timeout = 3\nstall_timeout = 2.5\ntotal_timeout = 60\n"
      "[cache]\nsize_mb = 50\n[analytics]\nendpoint = \"e\"\n");
  auto s = config::read(file, true, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.checkUrl(), "https://check.example.org/Velmora/Scripts/statistic/v3_0/check.php");
  EXPECT_EQ(s.serverBase(), "https://games.example.org:8443/Velmora/Servers/");
  EXPECT_EQ(s.bugReportBase(), "https://bugs.example.org/");
  EXPECT_EQ(s.caFile, "/etc/extra-ca.pem");
  EXPECT_EQ(s.key, (CrpData::Block{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
  EXPECT_EQ(s.iv, (CrpData::Block{0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  EXPECT_EQ(s.connectSeconds, 3);
  EXPECT_EQ(s.stallSeconds, 2.5);
  EXPECT_EQ(s.totalSeconds, 60);
  EXPECT_EQ(s.cacheBytes, 50ull << 20);
  EXPECT_FALSE(s.local());
}

TEST_F(ConfigTest, UnknownKeysAndBadValuesAreReportedAndTheDefaultsStand) {
  auto file = write(
      "[hosts]\n"
      "servers = \"https://evil.example.org/x?y\"\n"  // line 2
      "colour = \"red\"\n"                            // line 3
      "[cipher]\n"
      "key = \"secretvalue\"\n"  // line 5
      "[net]\n"
      "stall_timeout = -1\n"  // line 7
      "[cache]\n"
      "size_mb = \"lots\"\n"  // line 9
      "[extras]\nx = 1\n");   // line 11
  auto s = config::read(file, true, problems);
  const std::string f = file.string();
  const std::vector<std::string> expected = {
      f + ":2: hosts.servers: not a host name, host:port or host/folder (no scheme)",
      f + ":3: hosts.colour: unknown key",
      f + ":5: cipher.key: not 16 hexadecimal digits",
      f + ":7: net.stall_timeout: not a number of seconds between 0 and 3600",
      f + ":9: cache.size_mb: not a whole number of megabytes between 0 and 1000000",
      f + ":11: extras.x: unknown key",
  };
  EXPECT_EQ(problems, expected);
  EXPECT_TRUE(s.local());
  EXPECT_FALSE(s.key);
  EXPECT_EQ(s.stallSeconds, config::Settings{}.stallSeconds);
  for (const auto& p : problems) EXPECT_EQ(p.find("secretvalue"), std::string::npos);
}

TEST_F(ConfigTest, MissingOrBrokenFiles) {
  auto s = config::read(dataDir / "none.toml", false, problems);
  EXPECT_TRUE(problems.empty()) << "a missing default file is no fault";
  EXPECT_TRUE(s.local());
  config::read(dataDir / "none.toml", true, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("none.toml: cannot be read"), std::string::npos);
  problems.clear();
  config::read(write("[hosts\nservers = 1\n"), true, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("velmora.toml:1:"), std::string::npos) << problems[0];
}

TEST_F(ConfigTest, TheEnvironmentOverridesTheFile) {
  auto file = write(
      "[hosts]\nservers = \"file.example.org\"\nca_file = \"/a.pem\"\n"
      "[cipher]\nkey = \"0011223344556677\"\n");
  ::setenv("VELMORA_SERVER_HOST", "env.example.org", 1);
  ::setenv("VELMORA_CA_FILE", "/b.pem", 1);
  auto s = config::read(file, true, problems);
  EXPECT_EQ(s.serverBase(), "https://env.example.org/Velmora/Servers/");
  EXPECT_EQ(s.checkUrl(), "https://env.example.org/Velmora/Scripts/statistic/v3_0/check.php");
  EXPECT_EQ(s.caFile, "/b.pem");
  // The cipher: the file's key stands in for the built-in one, the environment over both.
  config::setCurrent(s, true);
  EXPECT_EQ(CrpData::key, *s.key);
  ::setenv("VELMORA_SETTINGS_KEY", "8899AABBCCDDEEFF", 1);
  config::setCurrent(s, true);
  EXPECT_EQ(CrpData::key, (CrpData::Block{0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  ::setenv("VELMORA_SERVER_HOST", "a/../b", 1);
  problems.clear();
  config::read(file, true, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "VELMORA_SERVER_HOST: not a host name, host:port or host/folder (no scheme)");
}

TEST_F(ConfigTest, AHostMayHaveAFolder) {
  struct Case {
    const char* servers;
    const char* base;  // nullptr: refused
  };
  for (const Case& c :
       {Case{"cdn.example.org/velmora", "https://cdn.example.org/velmora/Velmora/Servers/"},
        Case{"cdn.example.org:8443/a/b/", "https://cdn.example.org:8443/a/b/Velmora/Servers/"},
        Case{"cdn.example.org/a/../b", nullptr}, Case{"cdn.example.org//a", nullptr},
        Case{"cdn.example.org/a?b", nullptr}, Case{"cdn.example.org/", nullptr}}) {
    SCOPED_TRACE(c.servers);
    problems.clear();
    auto s = config::read(write(std::string("[hosts]\nservers = \"") + c.servers + "\"\n"), true,
                          problems);
    if (c.base) {
      EXPECT_TRUE(problems.empty());
      EXPECT_EQ(s.serverBase(), c.base);
    } else {
      EXPECT_EQ(problems.size(), 1u);
      EXPECT_TRUE(s.local());
    }
  }
}

TEST_F(ConfigTest, StartUpReadsTheXdgFileAndSetsLocalModeWithoutAHost) {
  ::setenv("XDG_CONFIG_HOME", dataDir.c_str(), 1);
  EXPECT_EQ(config::defaultPath(), dataDir / "velmora/velmora.toml");
  config::startUp("", true);
  EXPECT_TRUE(Balance::onLocal);
  EXPECT_EQ(Balance::myPatch.rfind("file://", 0), 0u) << Balance::myPatch;
  EXPECT_TRUE(eng::net::Client::get().settings().allowFileUrls);

  std::filesystem::create_directories(dataDir / "velmora");
  std::ofstream(dataDir / "velmora/velmora.toml") << "[hosts]\nservers = \"localhost:9\"\n";
  Balance::onLocal = false;
  config::startUp("", true);
  EXPECT_FALSE(Balance::onLocal);
  EXPECT_FALSE(eng::net::Client::get().settings().allowFileUrls);
  EXPECT_EQ(config::current().serverBase(), "https://localhost:9/Velmora/Servers/");
}

TEST_F(ConfigTest, TheWrittenConfigurationReadsBack) {
  auto file = write(config::configText("localhost:8443", "/x/ca.pem"));
  auto s = config::read(file, true, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.serverBase(), "https://localhost:8443/Velmora/Servers/");
  EXPECT_EQ(s.bugReportBase(), "https://localhost:8443/");
  EXPECT_EQ(s.caFile, "/x/ca.pem");
}

}  // namespace
