// `velmora play --watch`: a game folder watched while it is played in the window. When a file
// of the folder changes, the game is checked and read again and restarted at the same seats;
// a fault that stops it is shown on screen, in the form the checker prints it, until the next
// change mends it. Lives on its own canvas, kept across scenes.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "session/session.h"

namespace eng::ui {
class Text;
class Image;
}  // namespace eng::ui

namespace velmora {

class GameWatcher : public eng::Component {
 public:
  std::filesystem::path folder;
  session::PlayOptions play;
  eng::ui::Text* message = nullptr;  // the fault, over a dark band
  eng::ui::Image* band = nullptr;
  int restarts = 0;  // for tests

  // Every regular file of the folder with its size and change time, as one text.
  static std::string signature(const std::filesystem::path& folder);
  // Checks the folder and, without errors, starts the game again; else shows why.
  void reload();
  void update() override;

 private:
  friend GameWatcher& watchGame(const std::filesystem::path&, const session::PlayOptions&);
  std::string last_;
  float sincePoll_ = 0;
  bool showing_ = false;
  void show(const std::string& text);
};

// Makes the watcher's canvas in the kept scene, reads the folder's state and returns it.
GameWatcher& watchGame(const std::filesystem::path& folder, const session::PlayOptions& play);

}  // namespace velmora
