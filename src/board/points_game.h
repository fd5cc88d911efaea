// One board point: its number, type, move event, media and quiz settings, and the tokens
// resting on it, laid out around the point.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"

class PointsGame : public eng::Component {
 public:
  eng::GameObject* circle = nullptr;  // ring around the point, hidden at start
  eng::GameObject* number = nullptr;  // number label, hidden at start
  int myNumber = 0;
  int myType = 0;
  int myNumberTo = 0;
  std::string myTypemove;
  int startPause = 0;
  int repeatPause = 0;
  int setRandom = 0;
  std::string pics;
  std::string sounds;
  std::string mediaTypes;
  std::string mediaTime;
  std::string mediaText;
  std::string firstEnd;
  std::string quiztype;
  std::string quizresult;
  int currentMedia = 0;
  int carouselPoint_1 = 0;
  int carouselPoint_2 = 0;
  std::vector<eng::GameObject*> pgList;  // tokens on this point, in order of arrival

  void start() override;

  void addPg(eng::GameObject* obj);
  void removePg(eng::GameObject* obj);
  void setAlign();
};

namespace board {
// The object of board point `number`: the one the board's set-up listed for it, else the one
// named "points_" + number; nullptr when there is none. The list spares a look-up by name.
eng::GameObject* pointObject(int number);
}  // namespace board
