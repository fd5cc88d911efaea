#include "board/control.h"

void Control::start() {}
void Control::update() {}
void Control::resetBlock() {
  onBlock = false;
}
void Control::timeRes() {
  timeOn = false;
}
void Control::resetClickTrue() {
  clickTrue = false;
}
void Control::setZoomBlock(bool) {}
bool Control::pressTakenByUI() const {
  return false;
}
