// The velmora program as a user runs it: version, help, bad usage, headless play with a
// reproducible record, off-screen screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
  int code = -1;
  std::string out;
};

// Runs the program with fixed arguments (no user input reaches the shell).
Result velmora(const std::string& args) {
  const std::string cmd = std::string("'") + VELMORA_BINARY + "' " + args + " 2>/dev/null";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("velmora-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(CliTest, VersionHelpAndBadUsage) {
  const Result v = velmora("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out, "3.08\n");
  const Result h = velmora("--help");
  EXPECT_EQ(h.code, 0);
  EXPECT_NE(h.out.find("--data-dir"), std::string::npos);
  EXPECT_EQ(velmora("--no-such-option").code, 2);
  EXPECT_EQ(velmora("--seed x").code, 2);
  EXPECT_EQ(velmora("play --headless --seats ai,ai").code, 2);  // no game
  EXPECT_EQ(velmora("quiz-fix only-one").code, 2);
}

TEST_F(CliTest, HeadlessPlayEndsWithAWinnerAndTheSameSeedGivesTheSameRecord) {
  const std::string base = "--data-dir '" + dir.string() +
                           "' play --headless --game Q73100001 --seats ai,ai,ai --seed 7 ";
  const Result a = velmora(base + "--record '" + (dir / "a.jsonl").string() + "'");
  const Result b = velmora(base + "--record '" + (dir / "b.jsonl").string() + "'");
  ASSERT_EQ(a.code, 0);
  EXPECT_NE(a.out.find("winner: seat "), std::string::npos);
  const std::string ra = slurp(dir / "a.jsonl");
  EXPECT_FALSE(ra.empty());
  EXPECT_EQ(ra, slurp(dir / "b.jsonl"));
  EXPECT_NE(ra.find("\"winner\""), std::string::npos);
}

TEST_F(CliTest, UnknownGameIsRefusedWithExitCodeOne) {
  EXPECT_EQ(velmora("play --headless --game NoSuchGame1 --seats ai,ai --seed 1").code, 1);
  EXPECT_EQ(velmora("play --headless --game ../etc --seats ai,ai --seed 1").code, 1);
}

TEST_F(CliTest, SceneScreenshotWritesAPicture) {
  const auto png = dir / "ui.png";
  const Result r = velmora("--scene demo_ui --screenshot '" + png.string() + "' --after 0.5");
  EXPECT_EQ(r.code, 0);
  const std::string bytes = slurp(png);
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(velmora("--scene no_such_scene --screenshot '" + png.string() + "'").code, 2);
}
