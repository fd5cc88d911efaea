// The window's own small file in the state folder (eng::Platform::statePath), "window.txt": one
// "key=value" line per setting. It keeps the window's size, position and full-screen state from one
// run to the next; other settings of the desktop application that do not belong in the fixed
// settings record can be added as keys of their own. Unknown keys are kept as they are.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/sdl/window.h"

class WindowFile {
 public:
  static constexpr const char* kFileName = "window.txt";

  // The file in the state folder (moved there from the data folder of earlier versions).
  WindowFile();
  explicit WindowFile(std::filesystem::path path) : path_(std::move(path)) {}

  // Reads the file; a missing or unreadable file leaves no values (false). Lines that are not
  // "key=value" are skipped.
  bool read();
  // Writes every value (one line each, in key order), replacing the file in one step. False
  // when it cannot be written (the old file is then kept; the reason is logged).
  bool write() const;

  std::optional<std::string> get(const std::string& key) const;
  std::optional<int> getInt(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;
  // Keys are letters, digits, "_" and "."; values hold no line breaks (they are cut there).
  void set(const std::string& key, const std::string& value);
  void setInt(const std::string& key, int value);
  void setBool(const std::string& key, bool value);

  // The window: the stored geometry into options (a size already chosen on the command line
  // is kept), and the geometry of a closing window into the values.
  void applyTo(eng::sdl::WindowOptions& options, bool keepSize) const;
  void keep(const eng::sdl::WindowGeometry& geometry);

  const std::map<std::string, std::string>& values() const { return values_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::map<std::string, std::string> values_;
};

// Makes the window remember itself: reads the window file into `options` and writes the
// window's geometry back when it closes.
void rememberWindow(eng::sdl::WindowOptions& options, bool keepSize);
