// A game of the collection played to its winner for the service panels' tests: person seats
// throw without the swipe and move automatically.
#pragma once

#include <functional>
#include <vector>

#include "board/game_logic.h"
#include "board/my_kubic.h"
#include "engine/ui/selectable.h"
#include "frontend/rating_gp_button.h"
#include "services/desktop_services.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace services_test {

// Plays a whole game inside a test by polling the session and throwing for the person seats. The
// play is ended before the services are stopped, and both before the base fixture goes.
class GameToTheEnd : public testing_support::HeadlessTest {
 protected:
  void TearDown() override {
    session::endPlay();
    services::stopServices();
    HeadlessTest::TearDown();
  }
  // Plays Q73100001 to its winner; person seats throw without the swipe.
  void playToTheEnd(std::vector<int> seats, const std::function<void()>& onLoaded = {},
                    const std::string& lang = "en") {
    session::PlayOptions o;
    o.game = "Q73100001";
    o.lang = lang;
    o.seats = std::move(seats);
    o.rules.autoMove = true;
    // A fixed seed makes the game repeatable from run to run.
    o.haveSeed = true;
    o.seed = 5;
    o.quiet = true;
    const state::Status started = session::startPlay(o);
    ASSERT_TRUE(started) << started.failure().message();
    // Makes onLoaded run once, on the first poll that finds the game loaded and its GameLogic
    // object present.
    bool seen = false;
    ASSERT_TRUE(runUntil(
        [&] {
          const auto& st = session::playState();
          // A failure ends the wait as well, so it is reported below with its error instead of
          // running into the time limit.
          if (st.failed || st.winner != 0) return true;
          if (st.loaded && !seen && eng::find("GameLogic")) {
            seen = true;
            if (onLoaded) onLoaded();
          }
          // Looked up on every poll, since the object does not exist until the game scene is
          // there.
          auto* logicObj = eng::find("GameLogic");
          auto* logic = logicObj ? logicObj->getComponent<GameLogic>() : nullptr;
          // On step 1 a seat with onAI 0 is a person and would wait for a swipe; setTochAI()
          // throws in its place.
          if (logic && Balance::numStep == 1 &&
              Balance::onAI[size_t(Balance::currentPlayer)] == 0 && logic->myKubic)
            logic->myKubic->setTochAI();
          return false;
        },
        4 * 3600));
    ASSERT_FALSE(session::playState().failed) << session::playState().error;
    step(2);  // the win panel's components start
  }
  RatingGPbutton* panel() {
    eng::GameObject* o = eng::find("RatingGP");
    return o ? o->getComponent<RatingGPbutton>() : nullptr;
  }
  static void press(eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    o->getComponent<eng::ui::Button>()->press();
  }
  // False for an object that does not exist, and for one whose parent is hidden.
  static bool shown(const char* name) {
    eng::GameObject* o = eng::find(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace services_test
