// The turn controller around the moves: Modern play's token switch, leaving the game and a
// board that cannot be built.
#include <gtest/gtest.h>

#include "board/fishka.h"
#include "board/set_resources.h"
#include "board_fixture.h"
#include "engine/render/components.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "state/scene_names.h"

using board_test::line;

namespace {

class TurnController : public board_test::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    eng::scenes().registerScene(scene::menu, [](eng::Scene& s) { s.create("MainMenu"); });
  }
  GameLogic& logic() { return *eng::find("GameLogic")->getComponent<GameLogic>(); }
};

TEST_F(TurnController, ModernSwitchNeedsTokensOnDifferentPoints) {
  board_test::setBoard(line(12));
  Balance::numPlayers = 2;
  Balance::onAI = {0, 0, 1, 1, 1};
  Balance::optOnTwoPg = true;
  Balance::optZoomHod = false;
  eng::loadScene(scene::game);
  runFor(1.5f);
  GameLogic& gl = logic();
  ASSERT_EQ(gl.arrFishkaTwo.size(), 3u);
  EXPECT_EQ(gl.arrFishkaTwo[1]->name(), "fishka12");
  EXPECT_EQ(gl.arrFishkaTwo[1]->getComponent<Fishka>()->myNumber, 5);

  // The throw is over: both tokens of the person stand on point 1.
  Balance::numKubicPoints = 3;
  Balance::numStep = 2;
  gl.endKubicHod();
  EXPECT_TRUE(gl.сanvasTwoPg->activeSelf());
  EXPECT_FALSE(gl.сanvasTwoPgButton->interactable);
  gl.changeFishka();
  EXPECT_EQ(Balance::currentPg, gl.arrFishka[1]);
  EXPECT_EQ(Balance::currentFishka[1], 0);

  // Apart, the switch offers the second token, and the panel hides once a token moves.
  Balance::currentPos[5] = 3;
  gl.endKubicHod();
  EXPECT_TRUE(gl.сanvasTwoPgButton->interactable);
  gl.changeFishka();
  EXPECT_EQ(Balance::currentPg, gl.arrFishkaTwo[1]);
  EXPECT_EQ(Balance::currentFishka[1], 1);
  EXPECT_TRUE(gl.arrFishkaTwo[1]->getComponent<Fishka>()->onPatch);
  gl.setPoints(6);
  EXPECT_EQ(Balance::numStep, 3);
  EXPECT_FALSE(gl.сanvasTwoPg->activeSelf());
}

TEST_F(TurnController, LeavingShowsTheLoadingPanelThenTheMenu) {
  board_test::setBoard(line(12));
  eng::loadScene(scene::game);
  runFor(2);
  logic().setExit();
  EXPECT_TRUE(logic().сanvasLoad->activeSelf());
  step(3);
  EXPECT_EQ(eng::scenes().activeName(), scene::menu);
}

TEST_F(TurnController, ABoardThatCannotBeBuiltIsReportedAndLeft) {
  board_test::setBoard(line(12));
  Balance::structure = "0;0;0;0;0;0;0;0;0;0;0;0;";  // no final point
  Balance::setTextGameEN();
  eng::loadScene(scene::game);
  runFor(1);
  GameLogic& gl = logic();
  EXPECT_FALSE(gl.boardError.empty());
  EXPECT_TRUE(gl.сanvasLoad->activeSelf());
  ASSERT_NE(gl.loadMessage, nullptr);
  EXPECT_EQ(gl.loadMessage->text, Balance::textGame.at("082_messageServer_5"));
  EXPECT_TRUE(gl.arrFishka.empty());  // no game started
  runFor(4);
  EXPECT_EQ(eng::scenes().activeName(), scene::menu);
}

}  // namespace

namespace {

TEST_F(TurnController, NetworkPlayWaitsForTheTransport) {
  board_test::setBoard(line(30));
  Balance::numPlayers = 2;
  Balance::onAI = {0, 1, 1, 1, 1};
  Balance::onBluetooth = true;
  eng::loadScene(scene::game);
  runFor(1);
  GameLogic& gl = logic();
  // The board is built, but the game starts only when the transport says so.
  EXPECT_TRUE(gl.gameObject().getComponent<SetResources>()->onLoadData);
  EXPECT_TRUE(gl.arrFishka.empty());
  gl.onSetDataBT();
  step(2);
  ASSERT_EQ(gl.arrFishka.size(), 3u);

  // After the first turn the next one waits until the transport releases it.
  ASSERT_TRUE(runTurns(1));
  runFor(20);
  EXPECT_EQ(turns.size(), 1u);
  gl.stopHod();
  gl.stopHod();  // a repeated release starts the turn once
  const eng::Color grey{150, 150, 150, 200};
  EXPECT_EQ(gl.arrFishka[1]->getComponent<eng::SpriteRenderer>()->color, grey);
  ASSERT_TRUE(runTurns(2));
  runFor(20);
  EXPECT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[1].seat, 2);
}

}  // namespace
