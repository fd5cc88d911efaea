/*
 * Sends each line to up to three places held in one shared sink: a capture list, standard error
 * and a file. The capture takes a line before its level is checked; the other two get it only if
 * the level passes. Opening either kind of file first closes the current one and resets its size
 * count and limit.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <limits>

namespace eng {

namespace {
struct Sink {
  bool toStderr = true;
  LogLevel level = LogLevel::info;
  std::FILE* file = nullptr;
  std::size_t fileBytes = 0, fileLimit = std::numeric_limits<std::size_t>::max();
  bool capturing = false;
  std::vector<std::string> lines;
  ~Sink() {
    if (file) std::fclose(file);
  }
  // The limit goes back to unlimited so that a run file's limit does not carry over to a file
  // opened for appending.
  void close() {
    if (file) std::fclose(file);
    file = nullptr;
    fileBytes = 0;
    fileLimit = std::numeric_limits<std::size_t>::max();
  }
};
Sink& sink() {
  static Sink s;
  return s;
}

void toFile(Sink& s, std::string_view line) {
  // The newline counts too: with a limit of 10, two lines of 4 characters fit (5 + 5) and a third
  // does not. The closing notice is written beyond the limit.
  if (s.fileBytes + line.size() + 1 > s.fileLimit) {
    std::fputs("(the log of this run stops here: the file is full)\n", s.file);
    std::fclose(s.file);
    s.file = nullptr;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), s.file);
  std::fputc('\n', s.file);
  // Flushed line by line, so what was logged survives a crash of the process.
  std::fflush(s.file);
  s.fileBytes += line.size() + 1;
}
}  // namespace

void log(std::string_view line, LogLevel level) {
  Sink& s = sink();
  if (s.capturing) s.lines.emplace_back(line);
  // Relies on the enum's order, error < info < debug.
  if (level > s.level) return;
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) toFile(s, line);
}

void Log::toStderr(bool on) {
  sink().toStderr = on;
}

void Log::setLevel(LogLevel level) {
  sink().level = level;
}

bool Log::toFile(const std::string& path) {
  Sink& s = sink();
  s.close();
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

bool Log::toRunFile(const std::filesystem::path& path, int keep, std::size_t maxBytes) {
  namespace fs = std::filesystem;
  Sink& s = sink();
  s.close();
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  auto numbered = [&](int n) { return fs::path(path.string() + "." + std::to_string(n)); };
  fs::remove(numbered(keep), ec);
  // From the highest number down, so no file is overwritten before it has moved: with keep 3, .2
  // becomes .3, then .1 becomes .2. Errors are ignored, since early runs have no such files.
  for (int n = keep - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
  if (keep > 0)
    fs::rename(path, numbered(1), ec);
  else
    fs::remove(path, ec);
  s.file = std::fopen(path.c_str(), "w");
  s.fileLimit = maxBytes;
  return s.file != nullptr;
}

void Log::startCapture() {
  sink().capturing = true;
  sink().lines.clear();
}
void Log::stopCapture() {
  sink().capturing = false;
}
// Refers to the live list, which later captured lines and clearing change.
const std::vector<std::string>& Log::captured() {
  return sink().lines;
}
void Log::clearCapture() {
  sink().lines.clear();
}
bool Log::contains(std::string_view fragment) {
  for (const auto& l : sink().lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace eng
