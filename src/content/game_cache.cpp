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

std::uint64_t folderBytes(const fs::path& dir) {
  std::uint64_t n = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) n += it->file_size(ec);
  return n;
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
  std::ifstream in(folder_ / kIndex);
  std::string line;
  while (std::getline(in, line)) {
    // file \t sha256 \t size \t etag \t last-modified
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '\t')) f.push_back(part);
    while (f.size() < 5) f.emplace_back();
    if (f[0].empty() || f[0].find("..") != std::string::npos || f[1].size() != 64) continue;
    Entry e;
    e.sha256 = f[1];
    try {
      e.size = std::stoull(f[2]);
    } catch (...) {
      continue;
    }
    e.etag = f[3];
    e.lastModified = f[4];
    index_[f[0]] = std::move(e);
  }
}

eng::net::Conditions GameCache::conditions(const std::string& file) const {
  auto it = index_.find(file);
  if (it == index_.end()) return {};
  return {it->second.etag, it->second.lastModified};
}

std::optional<std::vector<std::uint8_t>> GameCache::read(const std::string& file) const {
  auto it = index_.find(file);
  if (it == index_.end()) return std::nullopt;
  auto bytes = eng::readFile(folder_ / file);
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
  std::error_code ec;
  std::map<std::string, Entry> next;
  std::uint64_t total = 0;
  for (const auto& [name, f] : files) {
    Entry e;
    if (f.keep) {
      auto it = index_.find(name);
      if (it == index_.end()) return name + " is not cached";
      e = it->second;
    } else {
      fs::create_directories((folder_ / name).parent_path(), ec);
      const std::string why = eng::replaceFile(
          folder_ / name,
          std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()),
          eng::Durability::Unsynced);
      if (!why.empty()) {
        fs::remove_all(folder_, ec);
        index_.clear();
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
  // Files the game no longer lists go.
  for (const auto& [name, e] : index_)
    if (!next.count(name)) fs::remove(folder_ / name, ec);
  std::string text;
  for (const auto& [name, e] : next)
    text += name + "\t" + e.sha256 + "\t" + std::to_string(e.size) + "\t" + e.etag + "\t" +
            e.lastModified + "\n";
  index_ = std::move(next);
  if (total > limitBytes) {
    // A game larger than the whole cache is not kept.
    fs::remove_all(folder_, ec);
    index_.clear();
    evict(limitBytes, {});
    return "the game is larger than the cache limit";
  }
  if (std::string why = eng::replaceFile(folder_ / kIndex, text, eng::Durability::Unsynced);
      !why.empty()) {
    fs::remove_all(folder_, ec);
    index_.clear();
    return why;
  }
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
    if (it.depth() != 2 || !it->is_directory(ec)) continue;
    it.disable_recursion_pending();
    const fs::path index = it->path() / kIndex;
    Game g{it->path(), fs::last_write_time(index, ec), folderBytes(it->path())};
    if (ec) g.used = fs::file_time_type::min();
    ec.clear();
    total += g.bytes;
    games.push_back(std::move(g));
  }
  std::sort(games.begin(), games.end(),
            [](const Game& a, const Game& b) { return a.used < b.used; });
  for (const auto& g : games) {
    if (total <= limitBytes) break;
    if (g.dir == keep) continue;
    eng::log("cache: evicted " + g.dir.lexically_relative(top).generic_string());
    fs::remove_all(g.dir, ec);
    total -= g.bytes;
  }
}

}  // namespace content
