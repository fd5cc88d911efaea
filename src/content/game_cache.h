// The offline copy of one downloaded game: its files in the cache folder under
// server/identifier/language, each written in one step, with an index that records every
// file's SHA-256, size and the server's validators (ETag, Last-Modified). A cached file is
// handed out only while its bytes still match the index, and only from inside the folder
// (the index's names are checked after resolving links). A store stages its files beside the
// copy and commits with a complete next index, so a kill never costs the copy that was whole. Games
// are evicted whole, least recently used first, to keep the folder within its size limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http.h"

namespace content {

class GameCache {
 public:
  struct Entry {
    std::string sha256;  // lower-case hex
    std::uint64_t size = 0;
    std::string etag, lastModified;
  };

  // The cache folder: the one set for tests, else $XDG_CACHE_HOME/velmora or
  // ~/.cache/velmora.
  static std::filesystem::path root();
  static void setRoot(std::filesystem::path p);  // empty: back to the default

  // Every part must already be a safe path segment.
  GameCache(const std::string& server, const std::string& id, const std::string& lang);

  const std::filesystem::path& folder() const { return folder_; }
  bool empty() const { return index_.empty(); }
  // The conditions of a request for `file`: none when it is not cached.
  eng::net::Conditions conditions(const std::string& file) const;
  // The cached bytes of `file`, only when they match the index. With `maxBytes` set a file
  // (by the index or on disk) larger than that is not read.
  std::optional<std::vector<std::uint8_t>> read(const std::string& file,
                                                std::uint64_t maxBytes = UINT64_MAX) const;
  // Every file of the index is there and matches: the folder may be read as it is.
  bool verified() const;

  // Writes the files of a game that arrived whole (each in one step), drops the files it no
  // longer has, writes the index, then evicts other games beyond `limitBytes`. Returns "" or
  // what failed (the copy cached before then stays as it was).
  struct File {
    std::vector<std::uint8_t> bytes;  // empty with `keep`: the cached copy stays
    bool keep = false;
    std::string etag, lastModified;
  };
  std::string store(const std::map<std::string, File>& files, std::uint64_t limitBytes);
  // Finishes or clears what killed writes left in every game of the cache: a store whose
  // index was complete is finished, files staged for an incomplete one and the temporary files
  // of processes that no longer run are removed (they never count against the size limit).
  // Opening a game's cache does the same for that game.
  static void tidy();
  // Marks the game as just used (for eviction).
  void touch() const;

  static std::string sha256Hex(const std::vector<std::uint8_t>& bytes);
  // Removes whole games, least recently used first, until the cache holds at most
  // `limitBytes`; the folder `keep` stays.
  static void evict(std::uint64_t limitBytes, const std::filesystem::path& keep);

 private:
  std::filesystem::path folder_;
  std::map<std::string, Entry> index_;
};

}  // namespace content
