// The log sink: plain lines without levels. Standard error by default, a file when asked,
// a capture in tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

void log(std::string_view line);

class Log {
 public:
  static void toStderr(bool on);
  // Appends to a file as well; empty path closes it. Returns false when it cannot be opened.
  static bool toFile(const std::string& path);
  static void startCapture();
  static void stopCapture();
  static const std::vector<std::string>& captured();
  static bool contains(std::string_view fragment);
  static void clearCapture();
};

}  // namespace eng
