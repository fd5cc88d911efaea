/*
 * Holds a map from key to date, read from the file on first use and written back only after a
 * change. A caller has to ask isNewer() before see(), because see() overwrites the date that
 * isNewer() compares with.
 */
#include "catalog/seen_dates.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/file.h"
#include "engine/core/log.h"
#include "state/process_reset.h"

namespace catalog {

namespace {
std::filesystem::path file() {
  return eng::platform().stateFile("seen_dates");
}
}  // namespace

namespace {
const state::ProcessReset kReset("catalog::SeenDates", [] { SeenDates::get().reset(); });
}  // namespace

SeenDates& SeenDates::get() {
  static SeenDates s;
  return s;
}

void SeenDates::reset() {
  loaded_ = dirty_ = false;
  dates_.clear();
}

void SeenDates::load() {
  if (loaded_) return;
  loaded_ = true;
  std::ifstream in(file());
  std::string key, date;
  while (in >> key >> date) {
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(date.data(), date.data() + date.size(), v);
    // The whole word must be a number that fits: "20240115" is taken, while "2024x" or an
    // overflowing value drops only that pair.
    if (ec == std::errc() && end == date.data() + date.size()) dates_[key] = v;
  }
}

bool SeenDates::isNewer(const std::string& key, std::int32_t date) {
  load();
  auto it = dates_.find(key);
  // A key never seen counts as not newer, so a first visit marks nothing.
  return it != dates_.end() && date > it->second;
}

void SeenDates::see(const std::string& key, std::int32_t date) {
  // Without reading first, a later save() would replace the file with the new keys alone.
  load();
  // Keys come from server documents: one word, so one line each.
  if (key.find_first_of(" \t\r\n") != std::string::npos || key.size() > 300) return;
  auto [it, added] = dates_.try_emplace(key, date);
  // An earlier date replaces a later one too; only an equal date leaves the file unwritten.
  if (added || it->second != date) {
    it->second = date;
    dirty_ = true;
  }
}

void SeenDates::save() {
  if (!dirty_) return;
  std::ostringstream out;
  for (const auto& [key, date] : dates_) out << key << ' ' << date << '\n';
  std::error_code ec;
  std::filesystem::create_directories(file().parent_path(), ec);
  const std::string failed = eng::replaceFile(file(), out.str());
  if (!failed.empty()) eng::log("seen dates not written: " + failed, eng::LogLevel::error);
  dirty_ = false;
}

}  // namespace catalog
