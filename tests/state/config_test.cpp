// The configuration file: keys, reported faults with file and line, environment overrides,
// and what start-up does with it.
#include "state/config.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "engine/net/http.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Each test writes a small file, reads it with config::read() and checks both the settings and the
// list of faults. Environment, current settings and network client belong to the whole process, so
// TearDown() puts them back.
class ConfigTest : public testing_support::HeadlessTest {
 protected:
  std::filesystem::path write(const std::string& text) {
    auto file = dataDir / "velmora.toml";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anyone reads it. Each call replaces the previous file.
    std::ofstream(file) << text;
    return file;
  }
  void TearDown() override {
    // Variables left set would override the files of later tests.
    for (const char* v : {"VELMORA_SERVER_HOST", "VELMORA_CHECK_HOST", "VELMORA_CA_FILE",
                          "VELMORA_SETTINGS_KEY", "XDG_CONFIG_HOME"})
      ::unsetenv(v);
    config::setCurrent(config::Settings{}, false);
    eng::net::Client::get().configure(eng::net::Settings{});
    HeadlessTest::TearDown();
  }
  // Tests that read several files clear this in between, so that a count belongs to the last read
  // alone.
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
  // Two hexadecimal digits make one byte, in the order written: 16 digits fill the 8 bytes of a
  // block.
  EXPECT_EQ(s.key, (CrpData::Block{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
  EXPECT_EQ(s.iv, (CrpData::Block{0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  EXPECT_EQ(s.connectSeconds, 3);
  EXPECT_EQ(s.stallSeconds, 2.5);
  EXPECT_EQ(s.totalSeconds, 60);
  // Megabytes are binary here: 50 << 20 is 52428800 bytes.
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
  // A refused key leaves the optional empty instead of holding a partly read value.
  EXPECT_FALSE(s.key);
  EXPECT_EQ(s.stallSeconds, config::Settings{}.stallSeconds);
  // The message says what is wrong with a key without quoting it, so a mistyped secret does not
  // end up in a log.
  for (const auto& p : problems) EXPECT_EQ(p.find("secretvalue"), std::string::npos);
}

TEST_F(ConfigTest, MissingOrBrokenFiles) {
  // The second argument says whether the file has to exist: absence is silent for false and a
  // fault for true.
  auto s = config::read(dataDir / "none.toml", false, problems);
  EXPECT_TRUE(problems.empty()) << "a missing default file is no fault";
  EXPECT_TRUE(s.local());
  config::read(dataDir / "none.toml", true, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("none.toml: cannot be read"), std::string::npos);
  problems.clear();
  config::read(write("[hosts\nservers = 1\n"), true, problems);
  ASSERT_EQ(problems.size(), 1u);
  // A syntax error is reported with file and line, like a bad value.
  EXPECT_NE(problems[0].find("velmora.toml:1:"), std::string::npos) << problems[0];
}

// Depth as the parser would recurse: tables, dotted keys, arrays and inline tables each
// count; brackets inside strings and comments do not.
TEST(TomlNesting, CountsEveryKindOfLevel) {
  // The depth is that of the deepest key, not a sum: [a.b.c] gives three levels and d the fourth,
  // while [[1], [2]] adds two to its key because siblings share a level.
  const struct {
    const char* text;
    int depth;
  } cases[] = {
      {"a = 1", 1},
      {"[hosts]\ncheck = \"x\"", 2},
      {"[a.b.c]\nd = 1", 4},
      {"[[a.b]]\nc = 1", 4},
      {"a.b.c = 1", 3},
      {"a = [[1], [2]]", 3},
      {"a = { b = { c.d = 1 } }", 4},
      {"a = \"[[[{{{\" # [[[[\nb = '''{{{'''", 1},
      {"a = \"\\\"[[\"", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(config::tomlNesting(c.text), c.depth) << c.text;
}

// Size, kind and depth are looked at before the TOML library reads a byte: a file past them is
// refused with its name, and the defaults stand; one just within them is read.
TEST_F(ConfigTest, FilesTooLargeTooDeepOrNotRegularAreRefusedBeforeParsing) {
  // Both loops start at 1 because the outermost key is already a level: nested(3) gives a = { a =
  // { a = 1 } }.
  auto nested = [](int levels) {  // `levels` levels in all: a = { a = ... { a = 1 } ... }
    std::string t = "a = ";
    for (int i = 1; i < levels; ++i) t += "{ a = ";
    t += "1";
    for (int i = 1; i < levels; ++i) t += " }";
    return t + "\n";
  };
  // Checks the helper against the counter first, so the limit tests below rest on a true depth.
  ASSERT_EQ(config::tomlNesting(nested(32)), 32);
  // Gives the first fault, or an empty string if there was none, and checks on the way that the
  // default local mode stands.
  auto refused = [&](const std::filesystem::path& file) {
    problems.clear();
    const auto s = config::read(file, true, problems);
    EXPECT_TRUE(s.local()) << file;
    return problems.empty() ? std::string() : problems[0];
  };
  // Only a complaint about nesting would be wrong here; the file may still be faulted for its key.
  EXPECT_EQ(refused(write(nested(32))).find("nested"), std::string::npos);
  EXPECT_NE(refused(write(nested(33))).find("velmora.toml: nested deeper than 32"),
            std::string::npos);
  // What crashed the TOML library: 50,000 levels of tables.
  std::string deep = "[";
  for (int i = 0; i < 50000; ++i) deep += "a.";
  // About 100 KB long, so it stays under the size limit and has to be caught by its depth.
  EXPECT_NE(refused(write(deep + "a]\n")).find("nested deeper"), std::string::npos);

  const std::string servers = "[hosts]\nservers = \"games.example.org\"\n";
  const size_t limit = 256 * 1024;
  problems.clear();
  // The 2 stands for the comment sign and the newline, so the file has exactly 262144 bytes and is
  // still read. With 1 below it is one byte longer and refused.
  auto s = config::read(write(servers + "#" + std::string(limit - servers.size() - 2, 'x') + "\n"),
                        true, problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.serverHost, "games.example.org");
  EXPECT_NE(refused(write(servers + "#" + std::string(limit - servers.size() - 1, 'x') + "\n"))
                .find("velmora.toml: larger than 262144 bytes"),
            std::string::npos);

  const auto fifo = dataDir / "fifo.toml";
  // Opening a FIFO for reading blocks until a writer comes, so its kind has to be known before it
  // is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_NE(refused(fifo).find("fifo.toml: not a regular file"), std::string::npos);
  EXPECT_NE(refused(dataDir).find(": not a regular file"), std::string::npos);
}

// A CA file that is a device or a FIFO is left out with a log line, not read forever.
TEST_F(ConfigTest, ACaFileThatIsNotARegularFileIsLeftOut) {
  const auto fifo = dataDir / "ca.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One never ends and the other never starts: /dev/zero yields bytes without limit, and nobody
  // writes to the FIFO.
  for (const std::string& file : {std::string("/dev/zero"), fifo.string()}) {
    eng::net::Settings n;
    n.caFile = file;
    eng::net::Client::get().configure(n);
    EXPECT_TRUE(logged("the CA file " + file + ": not a regular file")) << file;
  }
}

TEST_F(ConfigTest, TheEnvironmentOverridesTheFile) {
  auto file = write(
      "[hosts]\nservers = \"file.example.org\"\nca_file = \"/a.pem\"\n"
      "[cipher]\nkey = \"0011223344556677\"\n");
  ::setenv("VELMORA_SERVER_HOST", "env.example.org", 1);
  ::setenv("VELMORA_CA_FILE", "/b.pem", 1);
  auto s = config::read(file, true, problems);
  EXPECT_EQ(s.serverBase(), "https://env.example.org/Velmora/Servers/");
  // The file names no check host, so the check address follows the server host, here the one from
  // the environment.
  EXPECT_EQ(s.checkUrl(), "https://env.example.org/Velmora/Scripts/statistic/v3_0/check.php");
  EXPECT_EQ(s.caFile, "/b.pem");
  // The cipher: the file's key stands in for the built-in one, the environment over both.
  config::setCurrent(s, true);
  EXPECT_EQ(CrpData::key, *s.key);
  ::setenv("VELMORA_SETTINGS_KEY", "8899AABBCCDDEEFF", 1);
  // These settings were read before the variable was set, so setCurrent() must look at the
  // environment itself.
  config::setCurrent(s, true);
  EXPECT_EQ(CrpData::key, (CrpData::Block{0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  ::setenv("VELMORA_SERVER_HOST", "a/../b", 1);
  problems.clear();
  config::read(file, true, problems);
  ASSERT_EQ(problems.size(), 1u);
  // A fault in a variable is reported under its name, as there is no file and line to give.
  EXPECT_EQ(problems[0],
            "VELMORA_SERVER_HOST: not a host name, host:port or host/folder (no scheme)");
}

TEST_F(ConfigTest, AHostMayHaveAFolder) {
  struct Case {
    const char* servers;
    const char* base;  // nullptr: refused
  };
  // One trailing slash after a folder is dropped before the fixed path is added. Parent steps,
  // empty parts, a query and a bare slash after the host are refused.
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
      // A refused server leaves no host, which means local mode.
      EXPECT_TRUE(s.local());
    }
  }
}

TEST_F(ConfigTest, StartUpReadsTheXdgFileAndSetsLocalModeWithoutAHost) {
  ::setenv("XDG_CONFIG_HOME", dataDir.c_str(), 1);
  EXPECT_EQ(config::defaultPath(), dataDir / "velmora/velmora.toml");
  // An empty path selects the default one, which does not exist yet; without a server host the
  // game runs locally and file addresses are allowed.
  config::startUp("", true);
  EXPECT_TRUE(Balance::onLocal);
  // rfind with position 0 tests for a prefix without searching the rest.
  EXPECT_EQ(Balance::myPatch.rfind("file://", 0), 0u) << Balance::myPatch;
  EXPECT_TRUE(eng::net::Client::get().settings().allowFileUrls);

  std::filesystem::create_directories(dataDir / "velmora");
  std::ofstream(dataDir / "velmora/velmora.toml") << "[hosts]\nservers = \"localhost:9\"\n";
  Balance::onLocal = false;
  config::startUp("", true);
  EXPECT_FALSE(Balance::onLocal);
  // Naming a server takes the permission for file addresses back.
  EXPECT_FALSE(eng::net::Client::get().settings().allowFileUrls);
  EXPECT_EQ(config::current().serverBase(), "https://localhost:9/Velmora/Servers/");
}

TEST_F(ConfigTest, TheWrittenConfigurationReadsBack) {
  // The single host passed in serves both the game servers and the bug reports.
  auto file = write(config::configText("localhost:8443", "/x/ca.pem"));
  auto s = config::read(file, true, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.serverBase(), "https://localhost:8443/Velmora/Servers/");
  EXPECT_EQ(s.bugReportBase(), "https://localhost:8443/");
  EXPECT_EQ(s.caFile, "/x/ca.pem");
}

}  // namespace
