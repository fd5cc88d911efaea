// The logic of the server scene "007_SelectServer": decides at start whether to download the
// server list, show the held one or reopen the last server's games; switches the panels
// (loading screen, servers, games, loading information, game information, about, game by
// identifier); starts a game's download and goes on to the menu scene, or back to the
// catalogue. The downloaded-game loader reports to it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "content/game_load_listener.h"
#include "engine/core/object.h"

namespace eng::ui {
class Text;
class Button;
}  // namespace eng::ui

class SelectServerLogic : public eng::Component, public GameLoadListener {
 public:
  eng::GameObject* canvasLoad = nullptr;
  eng::GameObject* canvasLoadInfo = nullptr;
  eng::GameObject* canvasServerMenu = nullptr;
  eng::GameObject* selectGames = nullptr;  // carries SelectWWWGames
  eng::GameObject* infoGames = nullptr;    // carries InfoGamesWWW
  eng::GameObject* canvasAbout = nullptr;
  eng::GameObject* canvasDirect = nullptr;
  eng::ui::Button* exitLoadInfo = nullptr;
  eng::ui::Button* retryLoadInfo = nullptr;  // usable after a failure that can be tried again
  eng::ui::Text* textInfoload = nullptr;     // the object "loadingserverInfo"
  // The lines over the server row and the games row saying that the server could not be
  // reached and the kept games are shown.
  eng::GameObject* keptServersNotice = nullptr;
  eng::GameObject* keptGamesNotice = nullptr;
  // Slots: load, servers, (empty), games, loading information, information, about, game by
  // identifier.
  std::array<eng::GameObject*, 8> arrCanvas{};
  bool onServer = false;

  void start() override;
  void update() override;

  void fillSlots();
  // Shows exactly the slots whose flag is 1; the last two flags name no slot.
  void setCanvas(int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8 = 0,
                 int s9 = 0);
  void startPause();
  void onListGames(int numServer);
  void onSelectWWWGamesEndLoad();
  void onSelectWWWGamesEndLoadFail();
  void onInfoGamesWWW(int i, int j);
  void returnInfogames();
  void onStartLoadGameWWW(const std::string& id);
  void endLoadGame() override;
  void failLoadGame(const std::string& textKey) override;
  void loadScene();
  void onServerMenu();
  void onSelectGames();
  void setCanvasAbout();
  void setCanvasDirect();
  void toGeneralMenu();
  void quitMenu();
  void setExitLoadInfo();
  void onLoadInfo();
  void onSelectServerEndLoad();
  // Why the download under way failed (a text key of catalog/load_failure_reason.h, and the
  // server's status where it answered); shown under the failure message.
  void setFailureReason(const std::string& reasonKey, long status = 0);
  // The loading-information panel says the failure: the message, then the reason.
  void showFailure(const std::string& messageKey);
  // Starts the download that failed once more.
  void retryLoad();

 private:
  void setInfo(const std::string& line);
  void showKeptNotices();
  // Begins a download that `retry` can start again; clears the last failure's reason.
  void beginLoad(std::function<void()> retry);
  std::string failureReason_;
  long failureStatus_ = 0;
  std::function<void()> retry_;
};
