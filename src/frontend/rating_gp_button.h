// The leaderboard panel of the win panel: signs the player in to the game services, sends the
// turn count of a won game to the game's leaderboard (the score button "SendGPButton") and
// shows that leaderboard's ten best. Signing in asks the player's name once (the system user
// name proposed); the name is kept by the game services for later games and runs.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/texture.h"

namespace eng::ui {
class Image;
class Text;
class Button;
class InputField;
}  // namespace eng::ui
class TopTenPanel;

class RatingGPbutton : public eng::Component {
 public:
  eng::ui::Image* raiting = nullptr;  // leaderboard picture, shown while signed in
  eng::ui::Image* google = nullptr;   // sign-in picture, shown while not signed in
  eng::ui::Button* buttonSendRecord = nullptr;
  eng::GameObject* messageObject = nullptr;
  eng::ui::Text* messageText = nullptr;
  eng::GameObject* loading = nullptr;
  eng::TexturePtr googlePic, applePic;
  std::string liderboard;
  // The sign-in form: the name to sign in with, proposed and editable before the first
  // sign-in. May be absent (then the proposed name is used as it is).
  eng::GameObject* signInPanel = nullptr;
  eng::ui::InputField* nameInput = nullptr;
  TopTenPanel* topPanel = nullptr;
  // Builds the top ten the first time it is shown, when the scene did not (most games never
  // open it).
  std::function<TopTenPanel&()> makeTopPanel;

  void start() override;
  void update() override;

  void setLogin();
  void setLoginGP();
  void getResultLogin(bool result);
  void showTopGp();
  void resetCanvas();
  void sendResultGP();
  void getResultSend(bool result);
  void resetMessage();
  void logOutGP();
  // The first 10 characters (code points) of `str` when it is longer, else `str`.
  static std::string checkEng(const std::string& str);

  // The sign-in form's buttons.
  void confirmSignIn();
  void cancelSignIn();

 private:
  bool sendAfterSignIn_ = false;
};
