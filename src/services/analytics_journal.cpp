/*
 * Appends accepted events as JSON lines to a file and, once a poster is set, delivers that file in
 * batches starting at a byte offset kept in a second file. A successful initialise must come
 * first, because startDataCollection copies its result. recordEvent only writes; flush reads the
 * journal back from the offset, and after each delivered batch it moves the offset and calls
 * itself until no whole line is left.
 */
#include "services/analytics_journal.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace services {

namespace {

std::string nowUtc() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

constexpr const char* kDeliveredFile = "analytics.sent";

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)), journal_(folder_ / fileName) {}

// Success is judged by the folder being there afterwards, so one that already exists passes.
// `done` runs before this returns.
void AnalyticsJournal::initialise(std::function<void(const std::string&)> done) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string error;
  if (!std::filesystem::is_directory(folder_, ec))
    error = "analytics journal: the data folder cannot be created";
  initialised_ = error.empty();
  if (done) done(error);
}

void AnalyticsJournal::recordEvent(const std::string& name, const EventParameters& parameters) {
  if (!collecting_) {
    if (!toldOff_)
      eng::log("Analytics off: the player has not agreed; nothing is recorded or sent");
    toldOff_ = true;
    return;
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) params[key] = value;
  nlohmann::ordered_json line = {{"time", nowUtc()}, {"event", name}, {"parameters", params}};
  // Binary mode keeps '\n' a single byte, which the offset arithmetic in flush counts on.
  std::ofstream out(journal_, std::ios::app | std::ios::binary);
  // Invalid UTF-8 is replaced instead of throwing, and line breaks inside texts are escaped, so an
  // event stays on one line.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) eng::log("Analytics journal not written: " + name);
}

std::uint64_t AnalyticsJournal::deliveredUpTo() const {
  std::ifstream in(folder_ / kDeliveredFile);
  std::uint64_t offset = 0;
  // With no readable offset, delivery starts from the beginning of the journal.
  if (!(in >> offset)) return 0;
  return offset;
}

void AnalyticsJournal::setDeliveredUpTo(std::uint64_t offset) {
  const auto temp = folder_ / (std::string(kDeliveredFile) + ".tmp");
  {
    std::ofstream out(temp, std::ios::trunc);
    out << offset << '\n';
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(temp, folder_ / kDeliveredFile, ec);
}

void AnalyticsJournal::flush() {
  if (!collecting_ || !poster_ || posting_) return;
  std::ifstream in(journal_, std::ios::binary);
  if (!in) return;
  const std::uint64_t from = deliveredUpTo();
  in.seekg(std::streamoff(from));
  if (!in) return;
  std::string batch, line;
  std::uint64_t end = from;
  int lines = 0;
  // Only whole lines go out; a line still being written waits for the next flush.
  while (lines < batchLines && std::getline(in, line) && !in.eof()) {
    if (!batch.empty()) batch += '\n';
    batch += line;
    // The 1 is the '\n' that getline removed: from offset 0, lines of 40 and 60 bytes give 41,
    // then 102.
    end += line.size() + 1;
    ++lines;
  }
  if (lines == 0) return;
  // Set before the call, since a poster may answer at once; until then a second flush would send
  // the same lines.
  posting_ = true;
  std::weak_ptr<int> alive = alive_;
  poster_(batch, [this, alive, end](bool ok) {
    // Checked before any member is touched, because `this` may be gone.
    if (alive.expired()) return;
    posting_ = false;
    if (!ok) {
      eng::log("Analytics batch not delivered; it is sent again on the next flush");
      return;
    }
    setDeliveredUpTo(end);
    flush();
  });
}

}  // namespace services
