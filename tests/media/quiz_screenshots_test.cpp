// Pictures of the quiz layers on the quiz game of the collection, for the documentation.
// Skipped unless VELMORA_QUIZ_SHOTS names a folder to write them to:
//   VELMORA_QUIZ_SHOTS=docs/screenshots build/test_quiz --gtest_filter='QuizShots.*'
// VELMORA_QUIZ_LONG=1 asks a long question with four long answers instead of the game's own;
// VELMORA_QUIZ_COMPUTER=1 adds the text question as a computer seat answers it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/render/offscreen.h"
#include "media/canvas_quiz.h"
#include "media/canvas_quiz_pic.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

class QuizShots : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("VELMORA_QUIZ_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "VELMORA_QUIZ_SHOTS is not set";
    out = dir;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    HeadlessTest::SetUp();
  }
  // The quiz game with two seats that wait: nobody throws while the pictures are taken.
  CanvasQuiz& openGame(const std::string& lang) {
    session::PlayOptions o;
    o.game = "Q73100002";
    o.lang = lang;
    o.seats = {1, 1};
    o.seed = 3;
    o.haveSeed = true;
    const state::Status started = session::startPlay(o);
    EXPECT_TRUE(started) << started.failure().message();
    EXPECT_TRUE(runUntil([] { return Balance::currentPg != nullptr; }, 30));
    Balance::onAI = {0, 0, 0, 0, 0};
    runFor(1.5f);
    return *eng::find("CanvasQuizTxt")->getComponent<CanvasQuiz>();
  }
  // Puts the current token on a point, so the result panel reads that point's results.
  void standOn(int point) { Balance::currentPos[1] = point; }
  void shot(const std::string& name) {
    step(3);
    EXPECT_TRUE(eng::renderToPng((out / name).string(), 1920, 1080)) << name;
  }
  std::filesystem::path out;
};

BlockQuizItem longQuestion(const std::string& lang) {
  BlockQuizItem q;
  q.quizgroup = 1;
  q.quiztype = "txt";
  if (lang == "ru") {
    q.quizquest =
        "Какое из этих утверждений о путешествии капли воды из океана обратно в океан верно, "
        "если считать, что она проходит через облако, дождь, ручей и большую реку?";
    q.quizanswers = {"Капля испаряется с поверхности океана под лучами солнца и поднимается вверх",
                     "Капля сразу превращается в лёд и остаётся на вершине горы навсегда",
                     "Капля уходит глубоко под землю и больше никогда не возвращается к морю",
                     "Капля остаётся в облаке до тех пор, пока облако не улетит в космос"};
  } else {
    q.quizquest =
        "Which of these statements about the journey of a drop of water from the ocean back to "
        "the ocean is true, if it passes through a cloud, rain, a brook and a great river?";
    q.quizanswers = {"The drop evaporates from the surface of the ocean in the sunshine and rises",
                     "The drop turns into ice at once and stays on top of a mountain for ever",
                     "The drop sinks deep under the ground and never comes back to the sea",
                     "The drop stays inside the cloud until the cloud drifts off into space"};
  }
  q.quizanswertrue = 1;
  q.quizanswerwell = {3, 1, 2, 2};
  q.quizanswertext = {"", "", "", ""};
  return q;
}

TEST_F(QuizShots, TextPictureAndResultInBothLanguages) {
  const bool longText = std::getenv("VELMORA_QUIZ_LONG") != nullptr;
  for (const std::string lang : {"ru", "en"}) {
    SCOPED_TRACE(lang);
    TearDown();
    SetUp();
    CanvasQuiz& quiz = openGame(lang);

    // Point 10 asks question 3; its right answer jumps to 15.
    standOn(10);
    if (longText) {
      Balance::quizList.push_back(longQuestion(lang));
      quiz.startQuiz("n" + std::to_string(Balance::quizList.size() - 1), "");
    } else {
      quiz.startQuiz("n3", "");
    }
    step(2);
    quiz.selectAnswer(0);
    shot("quiz_text_" + lang + ".png");
    quiz.setQuizAnswer();
    shot("quiz_result_" + lang + ".png");
    quiz.setQuizEnd();

    // Point 16 asks picture question 9.
    standOn(16);
    quiz.startQuiz("n9", "");
    step(2);
    eng::find("CanvasQuizPic")->getComponent<CanvasQuizPic>()->selectAnswerPic(2);
    shot("quiz_picture_" + lang + ".png");

    if (std::getenv("VELMORA_QUIZ_COMPUTER")) {
      quiz.setQuizEnd();
      standOn(10);
      Balance::onAI[size_t(Balance::currentPlayer)] = 1;
      quiz.startQuiz("n3", "");
      shot("quiz_computer_" + lang + ".png");
      runFor(2.1f);
      shot("quiz_computer_chosen_" + lang + ".png");
    }
  }
}

}  // namespace
