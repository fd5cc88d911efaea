#include "board/set_resources.h"

void SetResources::start() {}

void SetResources::startPause() {}

void SetResources::ApplyResources() {}

bool SetResources::createPoints() {
  return false;
}
