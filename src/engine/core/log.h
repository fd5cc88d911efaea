// The log sink: plain lines, each of a level. Standard error by default, a file when asked,
// a capture in tests. The level chosen (-q, default, -v) decides what is written; a capture
// keeps every line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { error, info, debug };

// The program's diagnostic lines are info; errors are what went wrong; debug is what -v adds.
void log(std::string_view line, LogLevel level = LogLevel::info);

class Log {
 public:
  static void toStderr(bool on);
  // Lines up to this level are written (default: info).
  static void setLevel(LogLevel level);
  // Appends to a file as well; empty path closes it. Returns false when it cannot be opened.
  static bool toFile(const std::string& path);
  // A file for this run only: the earlier runs' files move to path.1 (the last) up to
  // path.KEEP, older ones are dropped; past maxBytes the run's lines are no longer written
  // (one line says so). False when the file cannot be opened.
  static bool toRunFile(const std::filesystem::path& path, int keep, std::size_t maxBytes);
  static void startCapture();
  static void stopCapture();
  static const std::vector<std::string>& captured();
  static bool contains(std::string_view fragment);
  static void clearCapture();
};

}  // namespace eng
