/*
 * Holds the settings as a map of texts and moves the window's geometry between that map and the
 * window. rememberWindow joins the two ends: stored values go into the options before the window
 * opens, and its closing callback reads the file afresh, replaces the geometry keys and writes the
 * whole map back. Values are checked when they are used, so a bad one leaves the option as it was.
 */
#include "frontend/window_file.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/file.h"
#include "engine/core/log.h"

namespace {

// Neither "=" nor a line break can be in a key, so a written line splits again at the right place.
bool validKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '.'))
      return false;
  return true;
}

// Sizes and positions the file may give the window; anything else is ignored.
constexpr int kMinSize = 200, kMaxSize = 16384, kMaxOffset = 100000;

}  // namespace

WindowFile::WindowFile() : path_(eng::platform().stateFile(kFileName)) {}

bool WindowFile::read() {
  values_.clear();
  // A few keys of a few characters each.
  const eng::SmallFile file = eng::readSmallFile(path_, 64 * 1024);
  if (!file.ok()) {
    // A missing file is normal on a first run and is not logged.
    if (!file.missing) eng::log("window file not read: " + file.error, eng::LogLevel::error);
    return false;
  }
  std::istringstream in(file.bytes);
  std::string line;
  while (std::getline(in, line)) {
    // Lines ending in CR LF keep the CR after getline; left there, "True" and numbers would no
    // longer be recognised.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Split at the first "=", so "a=b=c" gives key "a" and value "b=c". If a key is repeated, its
    // last line wins.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    if (validKey(key)) values_[std::move(key)] = line.substr(eq + 1);
  }
  return true;
}

bool WindowFile::write() const {
  std::string text;
  for (const auto& [key, value] : values_) text += key + "=" + value + "\n";
  std::error_code ec;
  // The error code only stops this call from throwing; the result of replaceFile decides success.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  const std::string failure = eng::replaceFile(path_, text);
  if (!failure.empty())
    eng::log("window file not written: " + path_.string() + ": " + failure, eng::LogLevel::error);
  return failure.empty();
}

std::optional<std::string> WindowFile::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<int> WindowFile::getInt(const std::string& key) const {
  auto v = get(key);
  if (!v) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
  // The whole text must be one number that fits an int: "12px", "+5" and an empty value give
  // nothing.
  if (v->empty() || ec != std::errc() || end != v->data() + v->size()) return std::nullopt;
  return n;
}

// Accepts exactly the two spellings setBool writes; "true" or "1" gives nothing.
std::optional<bool> WindowFile::getBool(const std::string& key) const {
  auto v = get(key);
  if (v == "True") return true;
  if (v == "False") return false;
  return std::nullopt;
}

void WindowFile::set(const std::string& key, const std::string& value) {
  if (!validKey(key)) return;
  // A line break kept in the value would make its rest read back as a separate line.
  values_[key] = value.substr(0, value.find_first_of("\r\n"));
}

void WindowFile::setInt(const std::string& key, int value) {
  set(key, std::to_string(value));
}

void WindowFile::setBool(const std::string& key, bool value) {
  set(key, value ? "True" : "False");
}

void WindowFile::applyTo(eng::sdl::WindowOptions& o, bool keepSize) const {
  const auto w = getInt("window.width"), h = getInt("window.height");
  // Width and height count only as a pair: 150 by 600 fails the minimum, so both options stay as
  // they were.
  if (!keepSize && w && h && *w >= kMinSize && *w <= kMaxSize && *h >= kMinSize && *h <= kMaxSize) {
    o.width = *w;
    o.height = *h;
  }
  const auto x = getInt("window.x"), y = getInt("window.y");
  // Negative positions are valid, as on a screen left of the main one: -1920, 0 is accepted.
  if (x && y && std::abs(*x) <= kMaxOffset && std::abs(*y) <= kMaxOffset) {
    o.havePosition = true;
    o.x = *x;
    o.y = *y;
  }
  if (auto full = getBool("window.fullscreen")) o.fullscreen = *full;
}

void WindowFile::keep(const eng::sdl::WindowGeometry& g) {
  setInt("window.width", g.width);
  setInt("window.height", g.height);
  setInt("window.x", g.x);
  setInt("window.y", g.y);
  setBool("window.fullscreen", g.fullscreen);
}

void rememberWindow(eng::sdl::WindowOptions& options, bool keepSize) {
  WindowFile file;
  file.read();
  file.applyTo(options, keepSize);
  const std::filesystem::path path = file.path();
  // The path is copied into the callback because `file` is gone by the time the window closes.
  options.onClose = [path](const eng::sdl::WindowGeometry& g) {
    // Read again: another key may have changed while the window was open.
    WindowFile now(path);
    now.read();
    now.keep(g);
    now.write();
  };
}
