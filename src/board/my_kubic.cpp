#include "board/my_kubic.h"

#include "engine/core/scene.h"

void MyKubic::start() {}
void MyKubic::startKubic() {}
void MyKubic::setToch(float) {}
void MyKubic::setTochAI() {}
void MyKubic::setTochBT(int, int, int) {}
void MyKubic::endAnimation() {}
void MyKubic::endHod() {}
void MyKubic::soundKubic() {}
void MyKubic::selectNumKubic() {}
int MyKubic::counterValue() const {
  return numKubicPoints;
}
void MyKubic::blockDouble() {}
void MyKubic::swtchKubik(int, int) {}
void MyKubic::setKubicColor() {}
void MyKubic::setSoundCubic() {}
int MyKubic::directionClass(float, float) {
  return 0;
}
float MyKubic::soundPitch(float s) {
  return s;
}
float MyKubic::heightScale(float) const {
  return 1;
}
void MyKubic::beginThrow(int) {}
void MyKubic::applyHeight() {}
eng::GameObject& buildKubic(eng::Scene& scene) {
  return scene.create("kubic");
}
