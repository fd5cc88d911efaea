// The network-play panel of "005_MenuBluetooth": the player's name, the mode (local network or
// Internet), creating a game (on the local network the host shows every address of this device
// and the port; over the Internet the code of its room on the configured broker; then the
// seats and who holds them, and the start button) or joining one by address or by room code,
// the messages of a refused or failed connection, and the help. The game it creates or joins
// outlives the scene: it goes on in the game scene and ends there (see RunningGame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Button;
class InputField;
class Text;
}  // namespace eng::ui

namespace netplay {

class Client;
class Announcer;
class Browser;

class NetMenu : public eng::Component {
 public:
  eng::ui::InputField* nameInput = nullptr;
  eng::ui::InputField* addressInput = nullptr;  // an address, or a room's code
  eng::ui::Text* addressLabel = nullptr;
  eng::ui::Button* localMode = nullptr;
  eng::ui::Button* internetMode = nullptr;
  eng::GameObject* choicePanel = nullptr;  // create or connect
  eng::GameObject* hostPanel = nullptr;    // the created game
  eng::GameObject* joinPanel = nullptr;    // connecting to a game
  eng::GameObject* helpPanel = nullptr;
  eng::ui::Text* addresses = nullptr;  // where other devices find this host
  eng::ui::Text* hostSeats = nullptr;
  eng::ui::Text* joinSeats = nullptr;
  eng::ui::Text* message = nullptr;
  eng::ui::Button* startButton = nullptr;
  eng::ui::Button* connectButton = nullptr;
  // The games heard on the local network, newest first; a tap joins one.
  std::vector<eng::ui::Button*> heardButtons;

  NetMenu();
  ~NetMenu() override;

  void start() override;
  void update() override;

  // "101_localnet" or "102_internet".
  void setMode(bool internet);
  bool internet() const { return internet_; }
  void create();             // "086_ButtonCreate"
  void showConnect();        // "085_ButtonConnect": the address input
  void connect();            // connects to the typed address
  void joinHeard(size_t i);  // connects to the i-th game heard
  void startGame();          // the host's start button
  void setHelp(bool on);
  void back();  // "003_Menu"

  // The seats as the lobby lists them, one line each.
  static std::string seatLines();

 private:
  void show(eng::GameObject* panel);
  void say(const std::string& textKey);
  // What the panel says of a failed join: the text, and the host's game when it is another.
  std::string failureLine(const Client& c) const;
  // The games heard, refreshed while the join panel is shown on the local network.
  void showHeard();
  bool internet_ = false;
  std::unique_ptr<Announcer> announcer_;  // the open lobby, until its game begins
  std::unique_ptr<Browser> browser_;
  std::vector<std::string> heardAddresses_;
};

}  // namespace netplay
