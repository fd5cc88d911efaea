// One seat's button on the seat panel: shows whether the seat is a person, the computer or
// off, and cycles through the types it may take when pressed.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/core/texture.h"

namespace eng::ui {
class Image;
}
class CanvasPlayers;

class PlayerButton : public eng::Component {
 public:
  // Seat types.
  static constexpr int kPerson = 0, kComputer = 1, kOff = 2;

  int myNumber = 1;
  eng::ui::Image* myLabel = nullptr;
  int myTypeMax = 2;
  eng::TexturePtr userPic, aiPic, nonePic;
  std::array<eng::TexturePtr, 3> arrPic{};
  int myType = 0;
  CanvasPlayers* canvasPlayers = nullptr;

  void start() override;
  void setType(int n);
  void switchType();

 private:
  void prepare();
  void tint(eng::Color c);
};
