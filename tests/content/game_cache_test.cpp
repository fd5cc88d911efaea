// The offline cache's index: names stay inside the cache, the index has a size limit, what a
// killed write leaves is finished or removed and never counted, and a kill never costs the
// copy that was whole.
#include "content/game_cache.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

class GameCacheTest : public testing_support::HeadlessTest {
 protected:
  static std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }
  static void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  static std::string line(const std::string& name, const std::string& text) {
    return name + "\t" + content::GameCache::sha256Hex(bytes(text)) + "\t" +
           std::to_string(text.size()) + "\t\t\n";
  }
  // A game cached whole with `files` (name, contents).
  fs::path cached(const std::string& id, const std::map<std::string, std::string>& files) {
    content::GameCache cache("srv", id, "ru");
    std::map<std::string, content::GameCache::File> in;
    for (const auto& [name, text] : files) in[name].bytes = bytes(text);
    EXPECT_EQ(cache.store(in, 1 << 20), "");
    return cache.folder();
  }
  static pid_t deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
  }
};

// A name from the index that leads out of the folder — absolute, climbing, or through a link
// planted in the folder — is not read, and the next store deletes nothing outside.
TEST_F(GameCacheTest, IndexNamesStayInsideTheCacheFolder) {
  const fs::path folder = cached("Q1", {{"doc.xml", "<a/>"}});
  const fs::path outside = dataDir / "outside";
  put(outside / "victim.txt", "mine");
  fs::create_directory_symlink(outside, folder / "sub");
  const std::string victim = (outside / "victim.txt").string();
  std::string index = line("doc.xml", "<a/>");
  for (const std::string& name : {victim, std::string("../../../../outside/victim.txt"),
                                  std::string("a/../../victim.txt"), std::string("sub/victim.txt")})
    index += line(name, "mine");
  put(folder / "index.txt", index);

  content::GameCache cache("srv", "Q1", "ru");
  EXPECT_TRUE(cache.read("doc.xml"));
  EXPECT_FALSE(cache.read("sub/victim.txt"));
  EXPECT_FALSE(cache.read(victim));
  EXPECT_TRUE(cache.conditions(victim).etag.empty());
  std::map<std::string, content::GameCache::File> next;
  next["doc.xml"].bytes = bytes("<b/>");
  EXPECT_EQ(cache.store(next, 1 << 20), "");
  EXPECT_TRUE(fs::exists(outside / "victim.txt"));
  next["sub/victim.txt"].bytes = bytes("theirs");
  EXPECT_NE(cache.store(next, 1 << 20).find("not a file name inside the cache"), std::string::npos);
  std::ifstream in(outside / "victim.txt");
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "mine");
}

// The index is read up to 4 MiB; one byte more and the copy is not used.
TEST_F(GameCacheTest, TheIndexHasASizeLimit) {
  const fs::path folder = cached("Q1", {{"doc.xml", "<a/>"}});
  const std::string entry = line("doc.xml", "<a/>");
  const size_t limit = 4 << 20;
  for (const size_t size : {limit, limit + 1}) {
    put(folder / "index.txt", entry + std::string(size - entry.size() - 1, '#') + "\n");
    content::GameCache cache("srv", "Q1", "ru");
    EXPECT_EQ(cache.verified(), size == limit) << size;
  }
  EXPECT_TRUE(logged("index.txt: larger than 4194304 bytes"));
}

// What dead processes' writes left is removed and does not count against the limit; a write
// under way in a live process stays.
TEST_F(GameCacheTest, LeftoversOfKilledWritesAreRemovedAndNotCounted) {
  const fs::path a = cached("Q1", {{"doc.xml", std::string(1000, 'a')}});
  const fs::path dead = a / ("doc.xml.tmp" + std::to_string(deadPid()));
  const fs::path live = a / "doc.xml.tmp1";  // init's, which runs
  put(dead, std::string(10000, 'x'));
  put(live, "y");
  put(a / "pic.png.staged", std::string(10000, 'x'));
  // 1,400 bytes of copies and their indexes fit in 2,000; the leftovers' 20,000 do not count.
  const fs::path b = [&] {
    content::GameCache cache("srv", "Q2", "ru");
    std::map<std::string, content::GameCache::File> in;
    in["doc.xml"].bytes = bytes(std::string(400, 'b'));
    EXPECT_EQ(cache.store(in, 2000), "");
    return cache.folder();
  }();
  EXPECT_TRUE(content::GameCache("srv", "Q1", "ru").verified()) << "evicted for leftovers";
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(a / "pic.png.staged"));
  EXPECT_TRUE(fs::exists(live));
  put(b / ("doc.xml.tmp" + std::to_string(deadPid())), "z");
  content::GameCache::tidy();
  EXPECT_EQ(std::distance(fs::directory_iterator(b), fs::directory_iterator()), 2) << "doc, index";
}

// A store killed before its next index was complete leaves the copy before it; one killed
// after is finished at the next look. Either way the copy is whole.
TEST_F(GameCacheTest, AKilledStoreLeavesAWholeCopy) {
  const fs::path folder = cached("Q1", {{"doc.xml", "old doc"}, {"pic.png", "old pic"}});
  put(folder / "doc.xml.staged", "new doc");  // killed while staging
  {
    content::GameCache cache("srv", "Q1", "ru");
    EXPECT_TRUE(cache.verified());
    EXPECT_EQ(*cache.read("doc.xml"), bytes("old doc"));
  }
  put(folder / "doc.xml.staged", "new doc");  // killed after the next index, one file moved
  put(folder / "pic.png", "new pic");
  put(folder / "index.next", line("doc.xml", "new doc") + line("pic.png", "new pic"));
  content::GameCache cache("srv", "Q1", "ru");
  EXPECT_TRUE(cache.verified());
  EXPECT_EQ(*cache.read("doc.xml"), bytes("new doc"));
  EXPECT_FALSE(fs::exists(folder / "index.next"));
}

}  // namespace
