// A whole game with a person's seat: the media of the points the person stops on play for
// their time and hand the turn back every time, so the game runs to its winner.
#include <gtest/gtest.h>

#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "media/canvas_media.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class MediaGame : public testing_support::HeadlessTest {
 protected:
};

TEST_F(MediaGame, APersonsGameWithMediaRunsToItsEnd) {
  session::PlayOptions o;
  o.game = "Q73100001";
  o.seats = {0, 1};
  o.rules.autoMove = true;
  o.haveSeed = true;
  o.seed = 11;
  o.quiet = true;
  const state::Status started = session::startPlay(o);
  ASSERT_TRUE(started) << started.failure().message();
  int played = 0;
  bool wasShowing = false;
  const bool ended = runUntil(
      [&] {
        if (session::playState().failed || session::playState().winner != 0) return true;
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
  EXPECT_FALSE(session::playState().failed) << session::playState().error;
  EXPECT_NE(session::playState().winner, 0);
  EXPECT_GT(played, 0);
}

}  // namespace
