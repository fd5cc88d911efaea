#include "content/game_cache.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/file.h"
#include "engine/core/log.h"

namespace content {

namespace fs = std::filesystem;

namespace {

const char* kIndex = "index.txt";
// The index of a store under way: complete once it is there, then moved over kIndex.
const char* kNextIndex = "index.next";
// A new file of a store under way waits beside its place under this suffix.
const std::string kStaged = ".staged";
// An index line is a name, a hash, a size and two validators of 256 bytes at most.
constexpr std::uint64_t kMaxIndexBytes = 4 << 20;
fs::path& rootOverride() {
  static fs::path p;
  return p;
}

// A validator goes into the index only when it fits on one tab-separated line.
bool plain(const std::string& s) {
  return s.size() <= 256 && std::none_of(s.begin(), s.end(), [](char c) {
           return c == '\t' || c == '\n' || c == '\r' || c == '\0';
         });
}

// What a write leaves beside a file while it is under way: "<name>.tmp<pid>" of
// eng::replaceFile, or a staged new copy.
bool unfinished(const fs::path& p) {
  const std::string name = p.filename().string();
  if (name.ends_with(kStaged)) return true;
  const size_t tmp = name.rfind(".tmp");
  return tmp != std::string::npos && tmp + 4 < name.size() &&
         std::all_of(name.begin() + long(tmp + 4), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The bytes of a game's copy: what unfinished writes left does not count.
std::uint64_t folderBytes(const fs::path& dir) {
  std::uint64_t n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && !unfinished(it->path())) n += it->file_size(ec);
  return n;
}

// `name` names a file inside `folder`: relative, no part empty, "." or "..", and inside it
// still once every link on the way is resolved.
bool inside(const fs::path& folder, const std::string& name) {
  if (name.empty() || name.size() > 512 || name.find('\0') != std::string::npos) return false;
  const fs::path rel(name);
  if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return false;
  for (const fs::path& part : rel) {
    const std::string s = part.string();
    if (s.empty() || s == "." || s == "..") return false;
  }
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path resolved = fs::weakly_canonical(folder / rel, ec);
  if (ec) return false;
  const auto [end, at] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  return end == base.end() && at != resolved.end();
}

// Reads an index text: file \t sha256 \t size \t etag \t last-modified, one file a line.
// Lines naming a file outside the folder are left out.
std::map<std::string, GameCache::Entry> parseIndex(const fs::path& folder,
                                                   const std::string& text) {
  std::map<std::string, GameCache::Entry> index;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '\t')) f.push_back(part);
    while (f.size() < 5) f.emplace_back();
    if (f[1].size() != 64 || !inside(folder, f[0])) continue;
    GameCache::Entry e;
    e.sha256 = f[1];
    try {
      e.size = std::stoull(f[2]);
    } catch (...) {
      continue;
    }
    e.etag = f[3];
    e.lastModified = f[4];
    index[f[0]] = std::move(e);
  }
  return index;
}

std::map<std::string, GameCache::Entry> readIndex(const fs::path& folder, const char* file) {
  const eng::SmallFile text = eng::readSmallFile(folder / file, kMaxIndexBytes);
  if (!text.ok()) {
    if (!text.missing) eng::log("cache: " + text.error + "; the copy is not used");
    return {};
  }
  return parseIndex(folder, text.bytes);
}

// Finishes a store whose next index was complete: every staged file into its place, then the
// next index over the index. Idempotent, so a store killed while it finishes is finished at
// the next look.
void finishStore(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder / kNextIndex, ec)) return;
  for (const auto& [name, e] : readIndex(folder, kNextIndex)) {
    const fs::path staged = folder / (name + kStaged);
    if (fs::exists(staged, ec)) fs::rename(staged, folder / name, ec);
  }
  fs::rename(folder / kNextIndex, folder / kIndex, ec);
}

// A game's folder as a killed store leaves it: a complete store finished, what an incomplete
// one and dead processes' writes left removed (another process's write under way stays).
void tidyFolder(const fs::path& folder) {
  finishStore(folder);
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && unfinished(it->path())) leftovers.push_back(it->path());
  for (const fs::path& p : leftovers) {
    const std::string name = p.filename().string();
    if (name.ends_with(kStaged))
      fs::remove(p, ec);
    else
      eng::removeStaleTemporaries(p.parent_path() / name.substr(0, name.rfind(".tmp")));
  }
}

}  // namespace

fs::path GameCache::root() {
  if (!rootOverride().empty()) return rootOverride();
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return fs::path(x) / "velmora";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".cache" / "velmora";
  return fs::temp_directory_path() / "velmora-cache";
}

void GameCache::setRoot(fs::path p) {
  rootOverride() = std::move(p);
}

GameCache::GameCache(const std::string& server, const std::string& id, const std::string& lang)
    : folder_(root() / server / id / lang) {
  tidyFolder(folder_);
  index_ = readIndex(folder_, kIndex);
}

void GameCache::tidy() {
  std::error_code ec;
  std::vector<fs::path> games;
  for (fs::recursive_directory_iterator it(root(), ec), end; !ec && it != end; it.increment(ec))
    if (it.depth() == 2 && it->is_directory(ec)) {
      it.disable_recursion_pending();
      games.push_back(it->path());
    }
  for (const fs::path& g : games) tidyFolder(g);
}

eng::net::Conditions GameCache::conditions(const std::string& file) const {
  auto it = index_.find(file);
  if (it == index_.end()) return {};
  return {it->second.etag, it->second.lastModified};
}

std::optional<std::vector<std::uint8_t>> GameCache::read(const std::string& file,
                                                         std::uint64_t maxBytes) const {
  auto it = index_.find(file);
  if (it == index_.end() || !inside(folder_, file)) return std::nullopt;
  // A file that is not a plain file, or larger than allowed, is not opened at all.
  std::error_code ec;
  const fs::path at = folder_ / file;
  const std::uint64_t onDisk = fs::is_regular_file(at, ec) ? fs::file_size(at, ec) : 0;
  if (ec || !fs::is_regular_file(at, ec) || it->second.size > maxBytes || onDisk > maxBytes) {
    eng::log("cache: " + file + " of " + folder_.filename().string() +
             " is no plain file within its size limit");
    return std::nullopt;
  }
  auto bytes = eng::readFile(at);
  if (!bytes || bytes->size() != it->second.size || sha256Hex(*bytes) != it->second.sha256) {
    eng::log("cache: " + file + " of " + folder_.filename().string() + " no longer matches");
    return std::nullopt;
  }
  return bytes;
}

bool GameCache::verified() const {
  return !index_.empty() && std::all_of(index_.begin(), index_.end(),
                                        [&](const auto& e) { return read(e.first).has_value(); });
}

std::string GameCache::store(const std::map<std::string, File>& files, std::uint64_t limitBytes) {
  // The new files are staged beside the copy, which stays whole until the next index is
  // complete; from then on the store is finished, here or, after a kill, at the next look.
  std::error_code ec;
  std::map<std::string, Entry> next;
  std::uint64_t total = 0;
  auto dropStaged = [&] {
    for (const auto& [name, f] : files)
      if (!f.keep) fs::remove(folder_ / (name + kStaged), ec);
  };
  for (const auto& [name, f] : files) {
    Entry e;
    if (!inside(folder_, name)) {
      dropStaged();
      return name + " is not a file name inside the cache";
    }
    if (f.keep) {
      auto it = index_.find(name);
      if (it == index_.end()) {
        dropStaged();
        return name + " is not cached";
      }
      e = it->second;
    } else {
      fs::create_directories((folder_ / name).parent_path(), ec);
      const std::string why = eng::replaceFile(
          folder_ / (name + kStaged),
          std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()),
          eng::Durability::Unsynced);
      if (!why.empty()) {
        dropStaged();
        return why;
      }
      e.sha256 = sha256Hex(f.bytes);
      e.size = f.bytes.size();
    }
    e.etag = plain(f.etag) ? f.etag : "";
    e.lastModified = plain(f.lastModified) ? f.lastModified : "";
    total += e.size;
    next[name] = std::move(e);
  }
  if (total > limitBytes) {
    // A game larger than the whole cache is not kept.
    fs::remove_all(folder_, ec);
    index_.clear();
    evict(limitBytes, {});
    return "the game is larger than the cache limit";
  }
  std::string text;
  for (const auto& [name, e] : next)
    text += name + "\t" + e.sha256 + "\t" + std::to_string(e.size) + "\t" + e.etag + "\t" +
            e.lastModified + "\n";
  if (text.size() > kMaxIndexBytes) {
    dropStaged();
    return "the game has too many files for the cache";
  }
  if (std::string why = eng::replaceFile(folder_ / kNextIndex, text, eng::Durability::Unsynced);
      !why.empty()) {
    dropStaged();
    return why;
  }
  finishStore(folder_);
  // Files the game no longer lists go.
  for (const auto& [name, e] : index_)
    if (!next.count(name) && inside(folder_, name)) fs::remove(folder_ / name, ec);
  index_ = std::move(next);
  evict(limitBytes, folder_);
  return "";
}

void GameCache::touch() const {
  std::error_code ec;
  fs::last_write_time(folder_ / kIndex, fs::file_time_type::clock::now(), ec);
}

std::string GameCache::sha256Hex(const std::vector<std::uint8_t>& bytes) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), bytes.data());
  std::uint8_t d[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof d, d);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : d) {
    // High half first: the byte 0x3f gives "3f", and 32 bytes give the 64 characters the
    // constructor expects.
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}

void GameCache::evict(std::uint64_t limitBytes, const fs::path& keep) {
  // A game is a folder root/server/id/lang holding an index; its last use is the index's time.
  struct Game {
    fs::path dir;
    fs::file_time_type used;
    std::uint64_t bytes;
  };
  std::vector<Game> games;
  std::uint64_t total = 0;
  std::error_code ec;
  const fs::path top = root();
  for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec)) {
    // Depth is 0 at the server folders, so language folders lie at 2; the walk does not descend
    // into them.
    if (it.depth() != 2 || !it->is_directory(ec)) continue;
    it.disable_recursion_pending();
    const fs::path index = it->path() / kIndex;
    Game g{it->path(), fs::last_write_time(index, ec), folderBytes(it->path())};
    // A folder whose index time cannot be read counts as the oldest and goes first.
    if (ec) g.used = fs::file_time_type::min();
    ec.clear();
    total += g.bytes;
    games.push_back(std::move(g));
  }
  std::sort(games.begin(), games.end(),
            [](const Game& a, const Game& b) { return a.used < b.used; });
  for (const auto& g : games) {
    // With a limit of 100 and games of 60, 50 and 40 bytes, oldest first, the total of 150 falls
    // to 90 after one removal and the loop ends.
    if (total <= limitBytes) break;
    if (g.dir == keep) continue;
    eng::log("cache: evicted " + g.dir.lexically_relative(top).generic_string());
    fs::remove_all(g.dir, ec);
    total -= g.bytes;
  }
}

}  // namespace content
