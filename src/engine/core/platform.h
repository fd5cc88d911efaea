// Device and operating-system services.
#pragma once

#include <filesystem>
#include <string>

namespace eng {

class Platform {
 public:
  Platform();
  // Persistent data folder: $XDG_DATA_HOME/velmora or ~/.local/share/velmora unless set.
  const std::filesystem::path& dataPath() const { return dataPath_; }
  // A data folder that is set (--data-dir, tests) holds the state files too.
  void setDataPath(std::filesystem::path p) {
    dataPath_ = p;
    statePath_ = std::move(p);
  }
  // The device's state rather than the player's data (the window's place, the servers' seen
  // dates, the log of a run without a terminal): $XDG_STATE_HOME/velmora or
  // ~/.local/state/velmora unless set.
  const std::filesystem::path& statePath() const { return statePath_; }
  void setStatePath(std::filesystem::path p) { statePath_ = std::move(p); }
  // A state file by name. One that an earlier version kept in the data folder is moved here
  // the first time it is asked for.
  std::filesystem::path stateFile(const std::string& name) const;
  // System language as an English name ("Russian", "English", "German", ... "Unknown"),
  // from LANGUAGE, LC_ALL, LC_MESSAGES and LANG.
  const std::string& systemLanguage() const { return systemLanguage_; }
  void setSystemLanguage(std::string l) { systemLanguage_ = std::move(l); }
  bool systemLanguageIsRussian() const { return systemLanguage_ == "Russian"; }
  std::string platformName() const;
  std::string deviceModel() const;
  int screenWidth = 1920, screenHeight = 1080;
  int refreshRate = 0;  // 0 when the screen does not report it
  bool keepScreenOn = false;
  // Opens an http(s) link in the browser; other schemes are refused. False on failure.
  bool openURL(const std::string& url);
  std::string lastOpenedURL;
  bool openLinks = true;  // tests turn this off to only record the link
  void quit() { quitRequested = true; }
  bool quitRequested = false;

  static std::string languageFromLocale(const std::string& locale);

 private:
  std::filesystem::path dataPath_, statePath_;
  std::string systemLanguage_;
};

}  // namespace eng
