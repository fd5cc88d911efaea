// Records of what happened that tests and tools read (clips started, sounds asked for), kept
// bounded over long runs: such a record holds the newest `keep` entries at least and never
// more than twice that, so a process playing game after game does not grow with them.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

template <class T>
void appendRecent(std::vector<T>& record, T value, std::size_t keep) {
  if (keep > 0 && record.size() >= 2 * keep)
    record.erase(record.begin(), record.begin() + std::ptrdiff_t(record.size() - keep));
  record.push_back(std::move(value));
}

}  // namespace eng
