// The panel that fetches an unlisted game by its identifier (and password) from the server
// folder "usergames". The password is enciphered as it is typed, handed to the loader and
// dropped: it is never logged or written anywhere.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace eng::ui {
class InputField;
class Button;
}  // namespace eng::ui

class CanvasDirect : public eng::Component {
 public:
  eng::ui::InputField* loginId = nullptr;
  eng::ui::InputField* pswId = nullptr;
  eng::ui::Button* setLoad = nullptr;
  std::string loadIdtext;
  std::string pswIdtext;  // enciphered

  void start() override;
  void onDestroy() override;
  void inputId();
  void inputPsw();
  void setLoadUserGame();
};
