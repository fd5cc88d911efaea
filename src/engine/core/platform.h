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
  void setDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }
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
  std::filesystem::path dataPath_;
  std::string systemLanguage_;
};

}  // namespace eng
