#include "board/my_ai.h"

void MyAI::start() {}
void MyAI::startHod() {}
void MyAI::startAI() {}
void MyAI::selectHod() {}
int MyAI::scorePoint(int, int) const {
  return 0;
}
int MyAI::target(int) {
  return 0;
}
