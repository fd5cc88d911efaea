// A small board set straight into the store, the real game scene on the headless clock,
// scripted throws and the record of every finished turn.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "engine/core/engine.h"
#include "scenes/game_scene.h"
#include "state/balance.h"
#include "state/scene_names.h"
#include "support/fixture.h"

namespace board_test {

// One point: its type, move target and (for type 7) its carousel entry "first|last".
struct P {
  int type = 0;
  int to = 0;
  std::string carousel = "0";
};

// Points laid out on a line `spacing` units apart, centred on the board picture.
inline void setBoard(const std::vector<P>& points, float spacing = 1.3f) {
  std::string structure, eventsmove, typemove, eventsmedia, pointpos, sizezone, quiz, carousel;
  const float first = -0.5f * spacing * static_cast<float>(points.size() - 1);
  for (size_t i = 0; i < points.size(); ++i) {
    structure += std::to_string(points[i].type) + ";";
    eventsmove += std::to_string(points[i].to) + ";";
    typemove += (points[i].type == 3 ? std::string("d2") : std::string("0")) + ";";
    eventsmedia += "0|0|0|0|0||||||;";
    pointpos += std::to_string(first + spacing * static_cast<float>(i)) + "|0;";
    sizezone += "0.9|0.9;";
    quiz += "0;";
    carousel += points[i].carousel + ";";
  }
  Balance::numpoints = static_cast<int>(points.size());
  Balance::structure = structure;
  Balance::eventsmove = eventsmove;
  Balance::typemove = typemove;
  Balance::eventsmedia = eventsmedia;
  Balance::pointpos = pointpos;
  Balance::sizezone = sizezone;
  Balance::quiztype = quiz;
  Balance::quizresult = quiz;
  Balance::carousel = carousel;
  Balance::mapSprite = std::make_shared<eng::Texture>(1300 * 2 + 400, 300);
  Balance::transformSprite = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
  Balance::transformGameGeneral = {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
}

// Plain points 1..n-1 and the final point n, with some points changed.
inline std::vector<P> line(int n, const std::map<int, P>& special = {}) {
  std::vector<P> points(static_cast<size_t>(n));
  points.back().type = 9;
  for (auto& [number, p] : special) points[static_cast<size_t>(number - 1)] = p;
  return points;
}

class BoardTest : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    turns.clear();
    GameLogic::turnObserver = [this](const GameLogic::TurnRecord& r) { turns.push_back(r); };
    Balance::SetReset();
    Balance::numPlayers = 1;
    Balance::onAI = {0, 1, 1, 1, 1};
  }
  void play(std::vector<int> dice) {
    MyKubic::scriptedValues.assign(dice.begin(), dice.end());
    eng::loadScene(scene::game);
  }
  // Runs until `count` turns are over or someone won.
  bool runTurns(size_t count, float limitSeconds = 600) {
    return runUntil(
        [&] { return turns.size() >= count || (!turns.empty() && turns.back().winner != 0); },
        limitSeconds);
  }
  std::vector<GameLogic::TurnRecord> turns;
};

}  // namespace board_test
