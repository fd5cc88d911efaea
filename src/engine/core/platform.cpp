/*
 * Answers questions about the machine and hands links to the desktop. The constructor reads the
 * folders and the language from the environment once, so a variable changed later has no effect,
 * while the setters replace what it found. State files are resolved against those folders at each
 * call.
 */
#include "engine/core/platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/log.h"

extern char** environ;

namespace eng {

// Only the first two letters count, in lower case: "ru_RU.UTF-8" becomes "ru" and gives "Russian".
std::string Platform::languageFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> names = {
      {"ru", "Russian"}, {"en", "English"},    {"de", "German"},    {"fr", "French"},
      {"es", "Spanish"}, {"it", "Italian"},    {"uk", "Ukrainian"}, {"be", "Belarusian"},
      {"pl", "Polish"},  {"pt", "Portuguese"}, {"zh", "Chinese"},   {"ja", "Japanese"}};
  if (locale.size() < 2 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
    return "Unknown";
  std::string code = locale.substr(0, 2);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}

namespace {
// $VAR/velmora, else ~/FALLBACK/velmora, else .velmora.
std::filesystem::path xdgFolder(const char* var, const char* fallback) {
  // A variable set to an empty string counts as unset.
  if (const char* x = std::getenv(var); x && *x) return std::filesystem::path(x) / "velmora";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / fallback / "velmora";
  return ".velmora";
}
}  // namespace

Platform::Platform() {
  dataPath_ = xdgFolder("XDG_DATA_HOME", ".local/share");
  statePath_ = xdgFolder("XDG_STATE_HOME", ".local/state");
  systemLanguage_ = "Unknown";
  // The first variable that is not empty decides, even when its language turns out to be unknown.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      std::string s(v);
      // LANGUAGE may hold a list in order of preference: "de:en" is cut to "de".
      s = s.substr(0, s.find(':'));
      systemLanguage_ = languageFromLocale(s);
      break;
    }
  }
}

std::filesystem::path Platform::stateFile(const std::string& name) const {
  namespace fs = std::filesystem;
  const fs::path file = statePath_ / name, old = dataPath_ / name;
  std::error_code ec;
  // A file already at the new place wins, so an old copy does not overwrite newer state.
  if (statePath_ == dataPath_ || fs::exists(file, ec) || !fs::is_regular_file(old, ec)) return file;
  fs::create_directories(statePath_, ec);
  fs::rename(old, file, ec);
  if (ec) {  // another file system: copy, then remove the old one
    ec.clear();
    // The old file goes only after the copy succeeded, so a failed copy leaves it in place.
    if (fs::copy_file(old, file, ec)) fs::remove(old, ec);
  }
  log("moved " + name + " from " + old.string() + " to " + file.string(), LogLevel::debug);
  return file;
}

std::string Platform::platformName() const {
#if defined(__linux__)
  return "Linux";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Unknown";
#endif
}

std::string Platform::deviceModel() const {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string model;
  if (in && std::getline(in, model) && !model.empty()) return model;
  return "PC";
}

bool Platform::openURL(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  // Recorded before the switch is looked at, so a test can read the link without a browser
  // starting.
  lastOpenedURL = url;
  if (!openLinks) return true;
  // The link is one argument of xdg-open; no shell sees it.
  pid_t pid = 0;
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  // Success means that the process was started, not that a page was shown.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  return true;
}

}  // namespace eng
