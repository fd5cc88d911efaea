// The logic of the catalogue scene "002_Select": its panels (loading screen, main menu, game
// list, information panel, quit confirmation, about, news, server about, language), the way
// from the list to a game and on to the menu scene, the language switch and quitting.
#pragma once

#include <array>
#include <string>

#include "content/game_load_listener.h"
#include "engine/core/object.h"

namespace eng::ui {
class Text;
class Button;
}  // namespace eng::ui
class LoadGameXML;
class LoadSaveLine;

class SelectLogic : public eng::Component, public GameLoadListener {
 public:
  eng::GameObject* canvasLoad = nullptr;
  eng::GameObject* canvasGeneralMenu = nullptr;
  eng::GameObject* selectGames = nullptr;  // carries SelectGames
  eng::GameObject* infoGames = nullptr;    // carries InfoGames
  eng::GameObject* canvasExit = nullptr;
  eng::GameObject* canvasAbout = nullptr;
  eng::GameObject* canvasNews = nullptr;
  eng::GameObject* canvasServerAbout = nullptr;
  eng::GameObject* canvasLanguage = nullptr;
  eng::ui::Text* langinfo = nullptr;
  // Slots: load, main menu, quit, game list, (empty), information, about, news, server
  // about, language.
  std::array<eng::GameObject*, 10> arrCanvas{};
  bool onServer = false;
  bool pauseSound = true;

  // Shown instead of the slots when a catalogue or a game cannot be read: the message and
  // the buttons that lead on (back to the list for a game, quit for the catalogue).
  eng::GameObject* canvasFail = nullptr;
  eng::ui::Text* failText = nullptr;
  eng::ui::Button* failBack = nullptr;
  eng::ui::Button* failQuit = nullptr;
  // The servers button: it works once the server scene exists.
  eng::ui::Button* serverButton = nullptr;

  void start() override;

  // Shows exactly the slots whose flag is set; the eleventh flag names no slot.
  void setCanvas(int s0, int s1, int s2, int s3, int s4, int s5, int s6, int s7, int s8, int s9,
                 int s10 = 0);
  void onLoadXML();
  // The catalogue could not be read: its message and the quit button, no list.
  void onLoadXMLFail(const std::string& textKey);
  void startPause();
  void onSelectGames();
  void onInfoGames(int i, int j);
  void returnInfogames();
  void onStartLoadGame(const std::string& id);
  void endLoadGame() override;
  void failLoadGame(const std::string& textKey) override;
  void loadScene();
  void onSelectServer();
  void loadSceneServer();
  void onGeneralMenu();
  void canvasQuit();
  void setQuit();
  void quitAction();
  void setCanvasAbout();
  void setCanvasNews();
  void setCanvasServerAbout();
  void setCanvasLanguage();
  void setLanguage(int lng);
  void reloadScene();
  void onSelectServerEndLoadFail();

  // The catalogue could not be read: the scene has nothing but its message and quitting.
  bool catalogueFailed() const { return catalogueFailed_; }
  // Back from the quit confirmation: the main menu, or the catalogue's failure again.
  void cancelQuit();

  // Fills arrCanvas from the panel fields.
  void fillSlots();

 private:
  void showFailure(const std::string& textKey, bool canGoBack);
  LoadGameXML* loader() const;
  LoadSaveLine* saveLine() const;
  bool catalogueFailed_ = false;  // the start must not cover the failure
  std::string failKey_;
};
