#include "board/game_logic.h"

void GameLogic::start() {}

void GameLogic::setVisualEffect(bool /*set*/) {}

void GameLogic::onSetData() {}

void GameLogic::createFishka() {}

void GameLogic::resetFishkaScale() {}

void GameLogic::startHod() {}

void GameLogic::startHodSet() {}

void GameLogic::nextPlayer() {}

void GameLogic::forvardPg() {}

void GameLogic::setToch(float /*myTime*/) {}

void GameLogic::setTochAI() {}

void GameLogic::endKubicHod() {}

void GameLogic::setPatch() {}

void GameLogic::endMove() {}

void GameLogic::setPoints(int /*num*/) {}

void GameLogic::changeFishka() {}

eng::GameObject* GameLogic::getDouble() {
  return nullptr;
}

void GameLogic::setQuiz(const std::string& /*quiztype*/, const std::string& /*quizresult*/) {}

void GameLogic::setEndQuiz(int /*myType*/, const std::string& /*myTypemove*/, int /*numMoveTo*/) {}

void GameLogic::setExit() {}

void GameLogic::setExitMenu() {}

void GameLogic::onSetDataBT() {}

void GameLogic::setPointsBT(int /*num*/) {}

void GameLogic::changeFishkaBT() {}

void GameLogic::stopHod() {}

void GameLogic::disableFishka(int /*num*/) {}

void GameLogic::setExitBT() {}

void GameLogic::reportTurn(int /*token*/, bool /*won*/) {}

eng::Routine GameLogic::chekPausaHod() {
  co_return;
}

eng::Routine GameLogic::onLoad() {
  co_return;
}

eng::Routine GameLogic::checkPoint(int /*num*/) {
  co_return;
}

eng::Routine GameLogic::onChangeFishka() {
  co_return;
}
