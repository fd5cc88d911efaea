#include "board/fishka.h"

void Fishka::start() {}

void Fishka::startObject() {}

void Fishka::startPause() {}

void Fishka::setMove() {}

void Fishka::posEvents() {}

void Fishka::setMedia() {}

void Fishka::setMediaMove() {}

void Fishka::endZoomMove() {}

void Fishka::endMove() {}

void Fishka::endDowbleDeatch() {}

void Fishka::endMoveEvens() {}

void Fishka::endAllEvens() {}

void Fishka::endHod() {}

void Fishka::posEventsQuiz(int /*myType*/, const std::string& /*myTypemove*/, int /*numMoveTo*/) {}

void Fishka::setPatch() {}

void Fishka::setNumPatch(int /*numPach*/) {}

void Fishka::clearPatch() {}

eng::Routine Fishka::stepMove(int /*numEnd*/) {
  co_return;
}

eng::Routine Fishka::stepMoveRevers(int /*numEnd*/) {
  co_return;
}

eng::Routine Fishka::flashPatch() {
  co_return;
}
