// A person plays whole games by keyboard alone against computer seats: Space throws, Enter
// moves to the target, digits and Enter answer quizzes, T switches tokens, P and Escape pause.
#include <gtest/gtest.h>

#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "frontend/canvas_game.h"
#include "media/canvas_quiz.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

using eng::Key;

// Plays one seeded game at a time through injected keys. start() brings the game up and counts the
// person's turns, personKeys() then answers whatever the game waits for, and the tests loop over
// it until a winner or a limit.
class KeyboardGame : public testing_support::HeadlessTest {
 protected:
  void TearDown() override {
    // The observer set in start() captures this fixture, so the play is ended before the base
    // class takes its state down.
    session::endPlay();
    HeadlessTest::TearDown();
  }
  // Returns void because the ASSERT macros leave a function with a plain return. In seats, 0 is a
  // person and 1 a computer.
  void start(const std::string& game, bool modern, std::vector<int> seats) {
    session::PlayOptions o;
    o.game = game;
    o.lang = "en";
    o.rules.modern = modern;
    o.seats = std::move(seats);
    o.haveSeed = true;
    o.seed = 11;
    const state::Status started = session::startPlay(o);
    ASSERT_TRUE(started) << started.failure().message();
    // Once a token is current the session has set its own turn observer, which the lambda below
    // wraps instead of replacing.
    ASSERT_TRUE(runUntil([] { return Balance::currentPg != nullptr; }, 30));
    // The player's own observer keeps the winner: count the person's turns beside it.
    GameLogic::turnObserver = [this,
                               before = GameLogic::turnObserver](const GameLogic::TurnRecord& r) {
      if (r.seat == 1) ++personTurns;
      // Calling an empty std::function throws, hence the check.
      if (before) before(r);
    };
  }
  // onAI is indexed by seat number from 1; slot 0 belongs to no seat.
  bool personsTurn() const { return Balance::onAI[size_t(Balance::currentPlayer)] == 0; }
  bool shownCanvas(const char* name) {
    eng::GameObject* o = eng::find(name);
    return o && o->activeInHierarchy();
  }
  // Only valid once the game scene stands, as the object is dereferenced without a check.
  CanvasQuiz& quiz() { return *eng::find("CanvasQuizTxt")->getComponent<CanvasQuiz>(); }
  // One key for what the person's game waits for, if anything.
  void personKeys() {
    CanvasQuiz& q = quiz();
    const bool asking =
        (q.arrCanvas[0] && q.arrCanvas[0]->shown()) || (q.arrCanvas[1] && q.arrCanvas[1]->shown());
    const bool result = q.arrCanvas[2] && q.arrCanvas[2]->shown();
    if (asking && personsTurn()) {
      // The step lets the game take the digit before numAnsw is read. Answers count from zero, so
      // Digit2 must give 1, and only a registered choice is counted.
      headless.key(Key::Digit2);
      step();
      if (q.numAnsw == 1) ++answered;
      headless.key(Key::Enter);
    } else if (result && personsTurn()) {
      headless.key(Key::Enter);
    } else if (personsTurn() && Balance::numStep == 1) {
      headless.key(Key::Space);
    } else if (personsTurn() && Balance::numStep == 2 && !Balance::onZoom) {
      headless.key(Key::Enter);
    }
    // Time also passes when no key was due; that is how the computer seats get through their turns
    // while the test loops.
    step(5);
  }
  int personTurns = 0;
  int answered = 0;
};

TEST_F(KeyboardGame, APersonPlaysTheQuizGameToTheWinPanel) {
  start("Q73100002", false, {0, 1, 1});
  // P pauses and resumes; Escape opens the pause panel and closes it.
  runFor(1);
  headless.key(Key::P);
  step();
  EXPECT_TRUE(Balance::onPause);
  EXPECT_TRUE(shownCanvas("canvasPause"));
  headless.key(Key::P);
  step();
  EXPECT_FALSE(Balance::onPause);
  headless.key(Key::Escape);
  step();
  EXPECT_TRUE(shownCanvas("canvasPause"));
  headless.key(Key::Escape);
  step();
  EXPECT_FALSE(Balance::onPause);
  EXPECT_FALSE(shownCanvas("canvasPause"));

  // Winner 0 means nobody has won yet. The limit turns a stuck game into a failure that prints its
  // state.
  for (int i = 0; i < 40000 && session::playState().winner == 0; ++i) personKeys();
  ASSERT_NE(session::playState().winner, 0)
      << session::playState().error << " step " << Balance::numStep << " seat "
      << Balance::currentPlayer << " pause " << Balance::onPause << " turns " << personTurns;
  EXPECT_GT(personTurns, 5);
  EXPECT_GT(answered, 0) << "the person never answered a quiz";
  step(30);
  EXPECT_TRUE(shownCanvas("canvasWin"));
}

TEST_F(KeyboardGame, TSwitchesThePersonsTokenInModernPlay) {
  start("Q73100001", true, {0, 1});
  bool switched = false;
  for (int i = 0; i < 20000 && session::playState().winner == 0 && !switched; ++i) {
    // Seat s owns tokens s and s + 4, so 1 and 5 are both the person's. T is tried only while they
    // stand on different points.
    const bool apart = Balance::currentPos[1] != Balance::currentPos[5];
    if (personsTurn() && Balance::numStep == 2 && !Balance::onZoom && apart) {
      eng::GameObject* before = Balance::currentPg;
      headless.key(Key::T);
      step(2);
      switched = Balance::currentPg != before;
      // Skips personKeys(), whose Enter would move the token in the same pass.
      continue;
    }
    personKeys();
  }
  EXPECT_TRUE(switched);
}

}  // namespace
