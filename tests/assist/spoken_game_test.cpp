// A person plays a whole quiz game by keyboard with spoken feedback on: every turn, throw,
// move, question and answer and the winner reach the speech backend, in order; without a
// window the narrator says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assist/access_options.h"
#include "assist/narrator.h"
#include "assist/speech.h"
#include "assist/words.h"
#include "board/game_logic.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "media/canvas_quiz.h"
#include "session/session.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

using eng::Key;

class SpokenGame : public testing_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    assist::forgetOptions();
    assist::options().speech = true;
    auto speech = std::make_unique<assist::RecordingSpeech>();
    spoken = speech.get();
    assist::setSpeech(std::move(speech));
  }
  void TearDown() override {
    session::endPlay();
    Narrator::listenHeadless = false;
    assist::setSpeech(nullptr);
    assist::forgetOptions();
    HeadlessTest::TearDown();
  }
  void start(const std::string& lang) {
    session::PlayOptions o;
    o.game = "Q73100002";
    o.lang = lang;
    o.seats = {0, 1, 1};
    o.haveSeed = true;
    o.seed = 11;
    o.onTurn = [this](const GameLogic::TurnRecord& r) { turns.push_back(r); };
    const state::Status started = session::startPlay(o);
    ASSERT_TRUE(started) << started.failure().message();
    ASSERT_TRUE(runUntil([] { return eng::find("CanvasQuizTxt") != nullptr; }, 30));
  }
  bool personsTurn() const { return Balance::onAI[size_t(Balance::currentPlayer)] == 0; }
  void personKeys() {
    CanvasQuiz& q = *eng::find("CanvasQuizTxt")->getComponent<CanvasQuiz>();
    const bool asking =
        (q.arrCanvas[0] && q.arrCanvas[0]->shown()) || (q.arrCanvas[1] && q.arrCanvas[1]->shown());
    const bool result = q.arrCanvas[2] && q.arrCanvas[2]->shown();
    if (asking && personsTurn()) {
      headless.key(Key::Digit1);
      step();
      headless.key(Key::Enter);
    } else if (result && personsTurn()) {
      headless.key(Key::Enter);
    } else if (personsTurn() && Balance::numStep == 1) {
      headless.key(Key::Space);
    } else if (personsTurn() && Balance::numStep == 2 && !Balance::onZoom) {
      headless.key(Key::Enter);
    }
    step(5);
  }
  void playToTheEnd() {
    for (int i = 0; i < 40000 && session::playState().winner == 0; ++i) personKeys();
    ASSERT_NE(session::playState().winner, 0) << session::playState().error;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : spoken->lines) out.push_back(l.text);
    return out;
  }
  static bool startsWith(const std::string& s, const std::string& head) {
    return s.rfind(head, 0) == 0;
  }
  assist::RecordingSpeech* spoken = nullptr;
  std::vector<GameLogic::TurnRecord> turns;
};

TEST_F(SpokenGame, AKeyboardGameIsSpokenFromTheFirstTurnToTheWinner) {
  Narrator::listenHeadless = true;
  start("en");
  playToTheEnd();
  const std::vector<std::string> said = lines();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Your turn");
  EXPECT_EQ(said.back(), assist::winLine(session::playState().winner));
  for (const auto& l : spoken->lines) EXPECT_EQ(l.language, "en") << l.text;

  // One turn line per finished turn, extra throws included; skipped turns are said as such.
  int turnLines = 0, questions = 0, answers = 0;
  for (const std::string& s : said) {
    if (s.find("turn") != std::string::npos && s.find("miss") == std::string::npos) ++turnLines;
    if (startsWith(s, "Question: ")) ++questions;
    if (s == "Right!" || startsWith(s, "Wrong") || s.find(" answers ") != std::string::npos)
      ++answers;
  }
  EXPECT_EQ(turnLines, int(turns.size()));
  EXPECT_GT(questions, 0);
  EXPECT_EQ(answers, questions);

  // Each of the person's throws is followed by the move it makes, to the point the turn's
  // record has it walk to (before any jump of the point it lands on).
  size_t personTurn = 0;
  for (size_t i = 0; i < said.size(); ++i) {
    if (!startsWith(said[i], "You threw ")) continue;
    const int value = std::stoi(said[i].substr(10));
    while (personTurn < turns.size() && turns[personTurn].seat != 1) ++personTurn;
    ASSERT_LT(personTurn, turns.size());
    const GameLogic::TurnRecord& r = turns[personTurn++];
    EXPECT_EQ(value, r.die);
    ASSERT_LT(i + 1, said.size());
    const int to = std::min(r.from + r.die, Balance::numpointsEnd);
    EXPECT_EQ(said[i + 1], "You move to point " + std::to_string(to)) << "after " << said[i];
  }
  EXPECT_GT(personTurn, 3u);
}

TEST_F(SpokenGame, RussianLinesAndHeadlessSilence) {
  // Without a window (and no test asking) nothing is shown or said.
  start("ru");
  runUntil([] { return Balance::numHod >= 6; }, 600);
  EXPECT_TRUE(spoken->lines.empty());
  session::endPlay();

  Narrator::listenHeadless = true;
  turns.clear();
  start("ru");
  playToTheEnd();
  ASSERT_FALSE(spoken->lines.empty());
  EXPECT_EQ(spoken->lines.front().text, "Ваш ход");
  EXPECT_EQ(spoken->lines.front().language, "ru");
  bool threw = false;
  for (const auto& l : spoken->lines) threw = threw || startsWith(l.text, "У вас выпало ");
  EXPECT_TRUE(threw);
}

}  // namespace
