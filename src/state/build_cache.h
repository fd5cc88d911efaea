// What scene builders keep from one scene to the next (decoded interface pictures, effect
// clips, the die's generated tracks), each under a key with the inputs it was made from. One
// owner for all of it, so one reset (session::resetForTests) forgets everything at once.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace state {

class BuildCache {
 public:
  // The value kept under `key` when it was made from `madeFrom`; otherwise make() makes it
  // anew. Each key holds one type.
  template <class T, class Make>
  static std::shared_ptr<const T> get(const std::string& key, const std::string& madeFrom,
                                      Make make) {
    Entry& e = entries_[key];
    if (!e.value || e.madeFrom != madeFrom) {
      e.value = std::make_shared<const T>(make());
      e.madeFrom = madeFrom;
    }
    return std::static_pointer_cast<const T>(e.value);
  }
  static void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string madeFrom;
    std::shared_ptr<const void> value;
  };
  static inline std::map<std::string, Entry> entries_;
};

}  // namespace state
