// The dates of servers and server games as this device last saw them, kept in a small file
// of the state folder ("seen_dates", one "key date" line each), so that rows can mark what was
// updated since.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace catalog {

class SeenDates {
 public:
  static SeenDates& get();
  // True when `key` was seen before with an earlier date.
  bool isNewer(const std::string& key, std::int32_t date);
  void see(const std::string& key, std::int32_t date);
  void save();
  // Forgets what was read, so the next use reads the file of the current state folder.
  void reset();

 private:
  void load();
  bool loaded_ = false;
  bool dirty_ = false;
  std::map<std::string, std::int32_t> dates_;
};

}  // namespace catalog
