#include "board/points_game.h"

void PointsGame::start() {}

void PointsGame::addPg(eng::GameObject* /*obj*/) {}

void PointsGame::removePg(eng::GameObject* /*obj*/) {}

void PointsGame::setAlign() {}
