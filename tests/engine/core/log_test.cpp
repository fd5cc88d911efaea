// The log sink: what each level lets through, and a run's own file that keeps the last runs
// and stops at its size.
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads in binary so line ends reach the comparison unchanged. A file that can't be opened gives
// an empty string, so a missing log shows up as a failed comparison.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory. An
    // earlier process may have had the same id, so leftovers are removed first.
    dir = fs::temp_directory_path() / ("velmora-log-" + std::to_string(getpid()));
    fs::remove_all(dir);
    eng::Log::toStderr(false);
  }
  // The log is set through static calls, so its state outlives the fixture: level and stderr
  // output must be put back here or they would leak into later tests.
  void TearDown() override {
    eng::Log::toFile("");
    eng::Log::setLevel(eng::LogLevel::info);
    eng::Log::toStderr(true);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(LogFileTest, EachLevelWritesItsLinesAndThoseAboveWhileTheCaptureKeepsAll) {
  const struct {
    eng::LogLevel level;
    const char* written;
  } cases[] = {
      {eng::LogLevel::error, "error\n"},
      {eng::LogLevel::info, "error\ninfo\n"},
      {eng::LogLevel::debug, "error\ninfo\ndebug\n"},
  };
  for (const auto& c : cases) {
    eng::Log::setLevel(c.level);
    // Each case reopens the same path with no old runs kept. The exact comparison below therefore
    // also needs the previous case's lines to be gone.
    ASSERT_TRUE(eng::Log::toRunFile(dir / "velmora.log", 0, 1000));
    eng::Log::startCapture();
    eng::log("error", eng::LogLevel::error);
    // Passes no level and is expected to count as info: absent from the file at error, present at
    // info and debug.
    eng::log("info");
    eng::log("debug", eng::LogLevel::debug);
    EXPECT_EQ(eng::Log::captured().size(), 3u);
    eng::Log::stopCapture();
    eng::Log::toFile("");
    EXPECT_EQ(slurp(dir / "velmora.log"), c.written);
  }
}

TEST_F(LogFileTest, ARunFileKeepsTheLastRunsAndStopsWhenFull) {
  const fs::path file = dir / "state" / "velmora.log";
  // With two old runs kept, opening run 4 moves run 3 to ".1" and run 2 to ".2", and run 1 drops
  // out, so ".3" must not exist.
  for (int run = 1; run <= 4; ++run) {
    ASSERT_TRUE(eng::Log::toRunFile(file, 2, 1000));
    eng::log("run " + std::to_string(run));
  }
  eng::Log::toFile("");
  EXPECT_EQ(slurp(file), "run 4\n");
  EXPECT_EQ(slurp(file.string() + ".1"), "run 3\n");
  EXPECT_EQ(slurp(file.string() + ".2"), "run 2\n");
  EXPECT_FALSE(fs::exists(file.string() + ".3"));

  // Ten bytes hold "12345678\n" and one more byte; the next line no longer fits.
  ASSERT_TRUE(eng::Log::toRunFile(file, 2, 10));
  eng::log("12345678");
  eng::log("");
  // The empty line's newline was the tenth byte, so "x" no longer fits and the closing notice
  // takes its place. The notice itself goes past the limit, and "y" adds neither text nor a second
  // notice.
  eng::log("x");
  eng::log("y");
  eng::Log::toFile("");
  EXPECT_EQ(slurp(file), "12345678\n\n(the log of this run stops here: the file is full)\n");
}

}  // namespace
