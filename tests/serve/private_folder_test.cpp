// The servers' private folders: new, the user's alone, and written without following links.
#include "serve/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "serve/local_server.h"
#include "serve/php_fpm.h"

namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder named after the process id, so two runs at the same time do not
// delete each other's files. It is removed before a test as well as after, which clears what an
// interrupted run with the same id left behind.
class PrivateFolder : public testing::Test {
 protected:
  void SetUp() override {
    base = fs::path(testing::TempDir()) / ("velmora-private-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
  }
  void TearDown() override { fs::remove_all(base); }
  // Reads the entry itself, not what a link points to, and keeps the nine permission bits.
  static fs::perms mode(const fs::path& p) {
    return fs::symlink_status(p).permissions() & fs::perms::all;
  }
  fs::path base;
};

TEST_F(PrivateFolder, IsMadeNewAndOwnerOnlyWhateverTheUmask) {
  // A umask of 0 takes no bits away, so an owner-only mode can come only from the calls under
  // test. The umask belongs to the whole process, so it is put back before the first ASSERT, which
  // could leave the test early.
  const mode_t before = umask(0);
  std::string error;
  const fs::path a = serve::makeUniqueFolder(base, "velmora-serve-", error);
  const fs::path b = serve::makeUniqueFolder(base, "velmora-serve-", error);
  const auto made = serve::makePrivateFolder(base / "named");
  umask(before);
  ASSERT_FALSE(a.empty()) << error;
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.filename().string().starts_with("velmora-serve-"));
  EXPECT_FALSE(made) << *made;
  for (const fs::path& p : {a, b, base / "named"}) EXPECT_EQ(mode(p), fs::perms::owner_all) << p;
}

// Whatever is there first — a folder someone made, a link to one, a file — is refused, and
// nothing is written into it.
TEST_F(PrivateFolder, AnythingAlreadyThereIsRefused) {
  fs::create_directories(base / "theirs");
  std::ofstream(base / "theirs" / "ca.pem") << "planted";
  fs::create_directory_symlink(base / "theirs", base / "link");
  std::ofstream(base / "file") << "x";
  // The link leads to a real folder, so a check that followed links would see a directory and
  // might use it.
  for (const char* name : {"theirs", "link", "file"}) {
    const auto err = serve::makePrivateFolder(base / name);
    ASSERT_TRUE(err) << name;
    EXPECT_NE(err->find("exists already"), std::string::npos) << *err;
  }
  serve::LocalServer server;
  serve::ServerOptions o;
  o.tree = base;
  o.dir = base / "theirs";
  const auto err = server.start(o);
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("exists already"), std::string::npos) << *err;
  EXPECT_FALSE(fs::exists(base / "theirs" / "nginx.conf"));
  serve::PhpFpm php;
  const auto phpErr = php.start(base / "link");
  ASSERT_TRUE(phpErr);
  // Without php-fpm on the machine the start still has to fail, but its error may be another one,
  // so the text is compared only where the program is found.
  if (!serve::findPhpFpm().empty()) {
    EXPECT_NE(phpErr->find("exists already"), std::string::npos) << *phpErr;
  }
  EXPECT_FALSE(fs::exists(base / "theirs" / "php-fpm.conf"));
}

TEST_F(PrivateFolder, FilesAreWrittenOwnerOnlyAndNeverThroughALink) {
  EXPECT_FALSE(serve::writePrivateFile(base / "nginx.conf", "text"));
  EXPECT_EQ(mode(base / "nginx.conf"), fs::perms::owner_read | fs::perms::owner_write);
  std::ofstream(base / "target") << "kept";
  fs::create_symlink(base / "target", base / "planted.conf");
  const auto err = serve::writePrivateFile(base / "planted.conf", "attacker's CA");
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("planted.conf"), std::string::npos) << *err;
  // Read through the target's own name: had the write followed the link, this file would hold the
  // new text.
  std::ifstream in(base / "target");
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "kept");
}

}  // namespace
