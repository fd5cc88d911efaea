// A whole game with a person's seat: the media of the points the person stops on play for
// their time and hand the turn back every time, so the game runs to its winner.
#include <gtest/gtest.h>

#include "app/play.h"
#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "media/canvas_media.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class MediaGame : public testing_support::HeadlessTest {
 protected:
  void TearDown() override {
    velmora::endPlay();
    HeadlessTest::TearDown();
  }
};

TEST_F(MediaGame, APersonsGameWithMediaRunsToItsEnd) {
  velmora::PlayOptions o;
  o.game = "Q73100001";
  o.seats = {0, 1};
  o.autoMove = true;
  o.headless = true;
  o.haveSeed = true;
  o.seed = 11;
  o.quiet = true;
  std::string error;
  ASSERT_TRUE(velmora::startPlay(o, error)) << error;
  int played = 0;
  bool wasShowing = false;
  const bool ended = runUntil(
      [&] {
        if (velmora::playState().failed || velmora::playState().winner != 0) return true;
        auto* logicObj = eng::find("GameLogic");
        auto* mediaObj = eng::find("CanvasMedia");
        if (!logicObj || !mediaObj) return false;
        // The person's throw, without the swipe.
        auto* logic = logicObj->getComponent<GameLogic>();
        if (Balance::numStep == 1 && Balance::currentPlayer == 1 && logic->myKubic)
          logic->myKubic->setTochAI();
        const bool showing = mediaObj->getComponent<CanvasMedia>()->showing();
        if (showing && !wasShowing) ++played;
        wasShowing = showing;
        return false;
      },
      4 * 3600);
  ASSERT_TRUE(ended);
  EXPECT_FALSE(velmora::playState().failed) << velmora::playState().error;
  EXPECT_NE(velmora::playState().winner, 0);
  EXPECT_GT(played, 0);
}

}  // namespace
