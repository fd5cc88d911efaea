// The window's own file: what it gives the window, what it ignores, and that a closing window
// is written back without losing other keys.
#include "frontend/window_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/fixture.h"

namespace {

// Checks both directions of the window's stored state. rememberWindow() reads the file in dataDir
// into the options and installs onClose, which later writes the final geometry back. The tests
// therefore write a file, call rememberWindow() and look at the options, or call onClose by hand
// and read the file again.
class WindowFileTest : public testing_support::HeadlessTest {
 protected:
  // Binary mode keeps the line ends as given, so the "\r\n" case reaches the reader unchanged on
  // every platform. The temporary stream closes at the end of the statement, before anything reads
  // the file.
  void writeFile(const std::string& text) {
    std::ofstream(dataDir / WindowFile::kFileName, std::ios::binary) << text;
  }
  std::string fileText() {
    std::ifstream in(dataDir / WindowFile::kFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(WindowFileTest, StoredGeometryPlacesTheWindowAndBadValuesAreIgnored) {
  struct Case {
    const char* what;
    const char* file;
    bool keepSize;
    int width, height;
    bool havePosition;
    int x, y;
    bool fullscreen;
  };
  // Values that belong together are dropped together. In the fourth case width 5 is refused and
  // the good height 900 goes with it, leaving 1280 x 720; x=abc likewise discards y=10, and "yes"
  // does not count as True.
  const Case cases[] = {
      {"no file: the defaults", nullptr, false, 1280, 720, false, 0, 0, false},
      {"every key",
       "window.width=1600\nwindow.height=900\nwindow.x=40\nwindow.y=-20\n"
       "window.fullscreen=True\n",
       false, 1600, 900, true, 40, -20, true},
      {"a size from the command line wins", "window.width=1600\nwindow.height=900\n", true, 1280,
       720, false, 0, 0, false},
      {"sizes out of range, words, half a position",
       "window.width=5\nwindow.height=900\nwindow.x=abc\nwindow.y=10\nwindow.fullscreen=yes\n"
       "no equals sign\n=3\n",
       false, 1280, 720, false, 0, 0, false},
      {"Windows line ends", "window.width=1000\r\nwindow.height=700\r\n", false, 1000, 700, false,
       0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one folder, so a file left by an earlier case must not reach one that
    // expects none.
    std::filesystem::remove(dataDir / WindowFile::kFileName);
    if (c.file) writeFile(c.file);
    eng::sdl::WindowOptions o;
    rememberWindow(o, c.keepSize);
    EXPECT_EQ(o.width, c.width);
    EXPECT_EQ(o.height, c.height);
    EXPECT_EQ(o.havePosition, c.havePosition);
    // Without a stored position x and y carry no meaning, so they are not compared.
    if (c.havePosition) {
      EXPECT_EQ(o.x, c.x);
      EXPECT_EQ(o.y, c.y);
    }
    EXPECT_EQ(o.fullscreen, c.fullscreen);
    EXPECT_TRUE(o.onClose);
  }
}

TEST_F(WindowFileTest, ClosingWindowIsWrittenBackBesideOtherKeys) {
  writeFile("analytics.consent=True\nwindow.width=800\n");
  eng::sdl::WindowOptions o;
  rememberWindow(o, false);
  o.onClose(eng::sdl::WindowGeometry{1500, 820, 64, 32, true});
  // The consent key survives, the old width of 800 gives way to 1500, and the keys come out in
  // alphabetical order.
  EXPECT_EQ(fileText(),
            "analytics.consent=True\nwindow.fullscreen=True\nwindow.height=820\nwindow.width=1500\n"
            "window.x=64\nwindow.y=32\n");

  // The next run opens the window there.
  eng::sdl::WindowOptions next;
  rememberWindow(next, false);
  EXPECT_EQ(next.width, 1500);
  EXPECT_EQ(next.height, 820);
  EXPECT_TRUE(next.havePosition);
  EXPECT_TRUE(next.fullscreen);

  // A folder that cannot hold the file: the window still closes, nothing is thrown.
  WindowFile blocked(dataDir / "missing" / "x" / WindowFile::kFileName);
  // "missing" becomes a plain file, so no folder "missing/x" can exist below it and write() has to
  // report false.
  std::ofstream(dataDir / "missing") << "a file where a folder should be";
  blocked.keep({});
  EXPECT_FALSE(blocked.write());
}

// The window file moved to the state folder: an old one in the data folder is read once from
// there and moved; a file already in the state folder wins and the old one is left alone.
TEST_F(WindowFileTest, AnOldFileInTheDataFolderMovesToTheStateFolderOnce) {
  const auto state = dataDir / "state";
  engine().platform.setStatePath(state);
  writeFile("window.width=1600\nwindow.height=900\n");
  eng::sdl::WindowOptions o;
  rememberWindow(o, false);
  EXPECT_EQ(o.width, 1600);
  EXPECT_FALSE(std::filesystem::exists(dataDir / WindowFile::kFileName));
  EXPECT_TRUE(std::filesystem::exists(state / WindowFile::kFileName));

  writeFile("window.width=1000\nwindow.height=700\n");
  eng::sdl::WindowOptions again;
  rememberWindow(again, false);
  EXPECT_EQ(again.width, 1600);
  EXPECT_TRUE(std::filesystem::exists(dataDir / WindowFile::kFileName));
}

}  // namespace

namespace {

// The file is a few keys: one of 64 KB is read, one byte more is not (and says so).
TEST_F(WindowFileTest, AFilePastItsSizeLimitIsNotRead) {
  const std::string keys = "window.width=900\nwindow.height=700\n";
  for (const size_t size : {size_t(64 * 1024), size_t(64 * 1024 + 1)}) {
    writeFile(keys + "x=" + std::string(size - keys.size() - 3, 'a') + "\n");
    WindowFile file(dataDir / WindowFile::kFileName);
    EXPECT_EQ(file.read(), size == 64 * 1024) << size;
    EXPECT_EQ(file.getInt("window.width").value_or(0), size == 64 * 1024 ? 900 : 0) << size;
  }
  EXPECT_TRUE(logged("window.txt: larger than 65536 bytes"));
}

}  // namespace
