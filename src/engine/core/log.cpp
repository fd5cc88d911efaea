/*
 * Copies each log line to up to three places, switched independently: standard error, an appended
 * file and a list in memory. The functions share one Sink, built on first use and closing its file
 * when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
struct Sink {
  bool toStderr = true;
  std::FILE* file = nullptr;
  bool capturing = false;
  std::vector<std::string> lines;
  ~Sink() {
    if (file) std::fclose(file);
  }
};
Sink& sink() {
  static Sink s;
  return s;
}
}  // namespace

void log(std::string_view line) {
  Sink& s = sink();
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed per line, so that lines already logged are not lost in the buffer if the process
    // dies.
    std::fflush(s.file);
  }
  if (s.capturing) s.lines.emplace_back(line);
}

void Log::toStderr(bool on) {
  sink().toStderr = on;
}

bool Log::toFile(const std::string& path) {
  Sink& s = sink();
  if (s.file) std::fclose(s.file);
  // Cleared at once, so a failed open or an empty path leaves no closed handle behind.
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::startCapture() {
  sink().capturing = true;
  sink().lines.clear();
}
// The captured lines stay readable until the next start or clear.
void Log::stopCapture() {
  sink().capturing = false;
}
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
