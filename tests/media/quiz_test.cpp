// Quiz play on the real game scene: which question a point asks, a person's answer by taps,
// the computer's answer, picture questions, and what each result does to the token.
#include <gtest/gtest.h>

#include <map>

#include "board/board_fixture.h"
#include "board/fishka.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "frontend/sound_manager.h"
#include "media/answer_prefab.h"
#include "media/answer_prefab_pic.h"
#include "media/canvas_quiz.h"
#include "media/canvas_quiz_answer.h"
#include "media/canvas_quiz_pic.h"
#include "session/session.h"
#include "state/balance.h"

namespace {

using board_test::line;
using board_test::P;

// The value `right` and the entries of `wells` count from 1, while the tests choose answers from
// 0. With right = 2 the answer at index 1 is the right one. A well picks an entry of the point's
// result string: well 2 of "2|0" is "0".
BlockQuizItem question(int group, std::vector<std::string> answers, int right,
                       std::vector<int> wells, std::vector<std::string> comments = {},
                       std::string type = "txt") {
  BlockQuizItem q;
  q.quizgroup = group;
  q.quiztype = std::move(type);
  q.quizquest = "Question in group " + std::to_string(group);
  q.quizanswers = std::move(answers);
  q.quizanswertrue = right;
  q.quizanswerwell = std::move(wells);
  // Without comments, the answers get empty ones, so that answers and comments stay equally long.
  // The size comes from q.quizanswers because the parameter `answers` has been moved from by now.
  q.quizanswertext = comments.empty() ? std::vector<std::string>(q.quizanswers.size()) : comments;
  return q;
}

// Replaces the questions and rebuilds the group lists from them, since a question set without its
// groups would leave old indices behind. Groups run from 1 to 15. A question with another group
// number stays in quizList but enters no group.
void setQuestions(std::vector<BlockQuizItem> list) {
  Balance::quizList = std::move(list);
  for (int g = 1; g <= 15; ++g) Balance::qGroups[size_t(g)]->clear();
  for (size_t i = 0; i < Balance::quizList.size(); ++i) {
    Balance::quizList[i].quiznumber = int(i);
    const int g = Balance::quizList[i].quizgroup;
    if (g >= 1 && g <= 15) Balance::qGroups[size_t(g)]->push_back(int(i));
  }
}

eng::Vec2 centreOf(eng::GameObject& o) {
  const eng::Rect r = eng::ui::rectOf(o).screenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// A null object or one without a Canvas counts as not shown. EXPECT_FALSE(shown(x)) therefore also
// passes when x does not exist.
bool shown(eng::GameObject* canvasObject) {
  auto* c = canvasObject ? canvasObject->getComponent<eng::ui::Canvas>() : nullptr;
  return c && c->shown();
}

// A 20-point line with a quiz on point 2; the one seat throws 1 and lands on it.
class QuizTest : public board_test::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Balance::optZoomHod = false;
  }
  // Brings the token onto point 2 and returns with the quiz open and the canvas pointers filled.
  // Both strings get 20 entries closed by ";", so the type "n0" gives "0;n0;0;" and so on. Call
  // setQuestions first, because the question is chosen during this call.
  void startOnQuizPoint(const std::string& quiztype, const std::string& quizresult, bool person) {
    board_test::setBoard(line(20, {{2, P{6, 0}}}));
    Balance::quiztype.clear();
    Balance::quizresult.clear();
    for (int n = 1; n <= 20; ++n) {
      Balance::quiztype += (n == 2 ? quiztype : "0") + ";";
      Balance::quizresult += (n == 2 ? quizresult : "0") + ";";
    }
    play({1, 1, 1, 1});
    // The computer throws and moves; a person seat takes over for the answer.
    ASSERT_TRUE(runUntil([] { return Balance::numStep == 3; }, 10));
    // The seat has to change hands between the move and the opening of the quiz. Any earlier and
    // the computer would not make the throw and move; any later and the quiz would already have
    // opened for a computer seat.
    if (person) Balance::onAI[1] = 0;
    ASSERT_TRUE(runUntil([] { return Balance::onQuiz; }, 10));
    quiz = eng::find("CanvasQuizTxt")->getComponent<CanvasQuiz>();
    result = eng::find("CanvasQuizAnswer")->getComponent<CanvasQuizAnswer>();
    pic = eng::find("CanvasQuizPic")->getComponent<CanvasQuizPic>();
    step(2);  // the answer buttons start and are laid out
  }
  // Taps through the real input path, then runs three frames so that the effects can be checked.
  void tap(eng::GameObject& o) {
    headless.tap(centreOf(o));
    step(3);
  }
  AnswerPrefab& answer(size_t i) { return *quiz->arrAnsw.at(i)->getComponent<AnswerPrefab>(); }
  // Counts over the whole list of requested sounds, so a test takes the count before an action and
  // compares it with the count after.
  int soundsOf(int n) const {
    const auto& r = Balance::mySound->requested();
    return int(std::count(r.begin(), r.end(), n));
  }
  // These three are null until startOnQuizPoint finds them. They belong to the current scene, so
  // after a TearDown and SetUp inside a test they must be found again.
  CanvasQuiz* quiz = nullptr;
  CanvasQuizAnswer* result = nullptr;
  CanvasQuizPic* pic = nullptr;
};

// The letter of an entry sets the way of choosing: "n" takes the question of that index, "p" goes
// through a list in turn and "r" draws at random. For "p" and "r", 0 means the whole list and 1 to
// 15 a group. An unknown letter or an empty entry gives question 0; a number that cannot be used
// gives -1.
TEST_F(QuizTest, PointEntriesChooseTheirQuestions) {
  // Ten questions; group 2 holds 4, 7 and 9; group 3 is empty.
  std::vector<BlockQuizItem> list(10, question(1, {"a", "b"}, 1, {1, 1}));
  for (int i : {4, 7, 9}) list[size_t(i)].quizgroup = 2;
  setQuestions(list);
  // setQuestions fills the groups through qGroups, so this also shows that qGroups[2] and qGroup_2
  // are one and the same list.
  EXPECT_EQ(Balance::qGroup_2, (std::vector<int>{4, 7, 9}));

  struct Case {
    const char* entry;
    std::vector<int> asked;  // in order; -1: no question
  } cases[] = {{"n7", {7, 7}}, {"p2", {4, 7, 9, 4, 7}}, {"x5", {0}},   {"", {0}},   {"r3", {-1}},
               {"p3", {-1}},   {"r16", {-1}},           {"p16", {-1}}, {"r", {-1}}, {"n", {-1}},
               {"pq", {-1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // One call per expected value: the calls follow one another, so "p2" has to step through 4, 7,
    // 9 and wrap round to 4.
    for (int want : c.asked) EXPECT_EQ(CanvasQuiz::chooseQuestion(c.entry), want);
  }
  // Random entries stay inside their list and reach all of it.
  std::map<int, int> all, group;
  // With even draws from ten questions, the chance that a given one is missed 300 times is
  // 0.9^300, about 2 in 10^14, so the check for full coverage does not fail by bad luck.
  for (int i = 0; i < 300; ++i) {
    ++all[CanvasQuiz::chooseQuestion("r0")];
    ++group[CanvasQuiz::chooseQuestion("r2")];
  }
  // Ten different indices with 0 as the lowest and 9 as the highest can only be 0 to 9 without a
  // gap.
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(all.begin()->first, 0);
  EXPECT_EQ(all.rbegin()->first, 9);
  EXPECT_EQ(group.size(), 3u);
  EXPECT_TRUE(group.count(4) && group.count(7) && group.count(9));

  // "p0" walks the whole list in turn, and goes on where it was in the next game.
  setQuestions(std::vector<BlockQuizItem>(3, list[0]));
  Balance::currentQuest.assign(16, 0);
  for (int want : {0, 1, 2, 0, 1}) EXPECT_EQ(CanvasQuiz::chooseQuestion("p0"), want);
  // Five calls on three questions ended with question 1, so the place kept for "p0" points to 2.
  // If SetReset cleared it, the next call would give 0.
  Balance::SetReset();
  setQuestions(std::vector<BlockQuizItem>(3, list[0]));
  for (int want : {2, 0}) EXPECT_EQ(CanvasQuiz::chooseQuestion("p0"), want);
  // A later game with a shorter list starts it from its top.
  Balance::currentQuest[0] = 2;
  setQuestions(std::vector<BlockQuizItem>(2, list[0]));
  for (int want : {0, 1, 0}) EXPECT_EQ(CanvasQuiz::chooseQuestion("p0"), want);
}

// The right answer is index 1 with well 2, which picks "3^15^d2" from "2|3^15^d2": a jump to point
// 15, shown as symbol 7 with the count "2".
TEST_F(QuizTest, APersonAnswersATextQuestionByTaps) {
  setQuestions({question(2,
                         {"Red",
                          "A long answer that needs more than one line to be read in full "
                          "at the size the panel uses for its answers",
                          "Blue", "Green"},
                         2, {1, 2, 1, 1}, {"", "Well done.", "", ""})});
  startOnQuizPoint("n0", "2|3^15^d2", true);
  ASSERT_TRUE(shown(&quiz->gameObject()));
  EXPECT_FALSE(shown(quiz->canvasQuizPic));
  EXPECT_FALSE(shown(quiz->canvasQuizAnswer));
  EXPECT_EQ(quiz->question->text, "Question in group 2");

  // Four buttons numbered in document order, not chosen; the long answer gets a taller row.
  ASSERT_EQ(quiz->arrAnsw.size(), 4u);
  // The null entry leaves out the long answer, whose beginning is checked on its own below.
  const char* labels[] = {"1). Red", nullptr, "3). Blue", "4). Green"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quiz->arrAnsw[i]->name(), "answer_" + std::to_string(i));
    EXPECT_EQ(answer(i).myNumber, int(i));
    if (labels[i]) {
      EXPECT_EQ(answer(i).label()->text, labels[i]);
    }
    EXPECT_EQ(answer(i).label()->color, Balance::offSelectAnswer);
  }
  EXPECT_EQ(answer(1).label()->text.rfind("2). A long answer", 0), 0u);
  EXPECT_GT(eng::ui::rectOf(*quiz->arrAnsw[1]).size().y,
            eng::ui::rectOf(*quiz->arrAnsw[0]).size().y);

  // Confirming with nothing chosen sounds and stays.
  const int dings = soundsOf(3);
  tap(quiz->butAnswer->gameObject());
  EXPECT_EQ(soundsOf(3), dings + 1);
  EXPECT_TRUE(shown(&quiz->gameObject()));
  EXPECT_FALSE(shown(quiz->canvasQuizAnswer));

  // A tap chooses; a second tap moves the choice.
  tap(*quiz->arrAnsw[0]);
  tap(*quiz->arrAnsw[1]);
  // numAnsw counts from 0 and is -1 while nothing is chosen. The loop below looks at all four
  // buttons, so it also shows that the first tap's mark is gone.
  EXPECT_EQ(quiz->numAnsw, 1);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const bool chosen = i == 1;
    EXPECT_EQ(answer(i).label()->color,
              chosen ? Balance::onSelectAnswer : Balance::offSelectAnswer);
    EXPECT_EQ(answer(i).myButton->color.a, chosen ? 15 : 0);
  }

  // Confirm: the result layer alone, "right", the comment and the jump's symbol.
  tap(quiz->butAnswer->gameObject());
  EXPECT_FALSE(shown(&quiz->gameObject()));
  ASSERT_TRUE(shown(quiz->canvasQuizAnswer));
  EXPECT_EQ(result->textDefault->text, Balance::textGame.at("077_onTrueAnsw"));
  EXPECT_EQ(result->textDefault->color, Balance::trueAnswer);
  EXPECT_TRUE(result->textAnswer->activeSelf());
  EXPECT_EQ(eng::ui::labelOf(*result->textAnswer)->text, "Well done.");
  EXPECT_EQ(result->shownSymbol(), 7);
  EXPECT_EQ(result->text_7->text, "2");
  // Nothing moves until the panel is closed.
  runFor(3);
  // The result is worked out on confirming but carried out only on closing the panel, so after
  // three seconds the token still stands on the quiz point.
  EXPECT_EQ(Balance::currentPos[1], 2);
  EXPECT_TRUE(turns.empty());

  tap(quiz->butAnswerClose->gameObject());
  EXPECT_FALSE(shown(quiz->canvasQuizAnswer));
  ASSERT_TRUE(runTurns(1));
  EXPECT_EQ(turns[0].to, 15);
}

TEST_F(QuizTest, ALongListScrollsToItsLastAnswerAndTheNextQuestionStartsAtTheTop) {
  std::vector<std::string> answers;
  for (int i = 0; i < 8; ++i)
    answers.push_back("An answer long enough to need a second line on the panel, number " +
                      std::to_string(i + 1) + ", so that the list is taller than its view");
  BlockQuizItem q = question(2, answers, 8, std::vector<int>(8, 1));
  for (int i = 0; i < 12; ++i) q.quizquest += " and a question that goes on and on";
  setQuestions({q});
  startOnQuizPoint("n0", "0", true);
  // The long question is set smaller so that it stays inside its band.
  EXPECT_LT(quiz->question->fontSize, 42);
  // Measures the text's height when wrapped to the label's own width. Checking the font size alone
  // would not show that the text fits.
  EXPECT_LE(quiz->question->preferredSize(quiz->question->rect().size().x).y,
            quiz->question->rect().size().y);
  eng::GameObject& last = *quiz->arrAnsw.back();
  const eng::Rect view = eng::ui::rectOf(*quiz->scrollContent->parent()).screenRect();
  // Screen y grows upwards and a rect's y is its lower edge, so the last answer starts below the
  // view. Without this the scrolling checks would prove nothing, hence the ASSERT.
  ASSERT_LT(eng::ui::rectOf(last).screenRect().y, view.y);
  // Out of view, the last answer takes no tap.
  headless.tap({view.x + view.w / 2, view.y - 20});
  step(3);
  EXPECT_EQ(quiz->numAnsw, -1);

  // The pointer is placed over the list before the wheel turns. The turn of -40 moves towards the
  // end of the list, far enough to bring the last answer into view.
  headless.moveTo({view.x + view.w / 2, view.y + view.h / 2});
  headless.wheel(-40);
  step(3);
  EXPECT_GE(eng::ui::rectOf(last).screenRect().y, view.y - 1);
  tap(last);
  EXPECT_EQ(quiz->numAnsw, 7);

  // The next question's list starts from its top again.
  quiz->setQuizEnd();
  // The same question is opened again, so the list is as long as before and a scroll position left
  // over from the last time would show.
  quiz->startQuiz("n0", "0");
  step(2);
  // y + h is the upper edge: the first answer's top has to meet the view's top, with 1 unit
  // allowed for rounding.
  EXPECT_NEAR(eng::ui::rectOf(*quiz->arrAnsw.front()).screenRect().y +
                  eng::ui::rectOf(*quiz->arrAnsw.front()).screenRect().h,
              view.y + view.h, 1);
}

// Answer 0 is wrong and has well 1, which picks "2" from "2|0", so povtorEvents becomes 2. The
// test calls the methods directly in the order the taps would: select, confirm, close.
TEST_F(QuizTest, AWrongAnswerSaysSoAndHidesAnEmptyComment) {
  setQuestions({question(2, {"Red", "Green"}, 2, {1, 2}, {"", "Yes"})});
  startOnQuizPoint("n0", "2|0", true);
  quiz->selectAnswer(0);
  quiz->setQuizAnswer();
  EXPECT_EQ(result->textDefault->text, Balance::textGame.at("065_onFalseAnsw"));
  EXPECT_EQ(result->textDefault->color, Balance::foulAnswer);
  EXPECT_FALSE(result->textAnswer->activeSelf());
  EXPECT_EQ(result->shownSymbol(), 2);
  result->endQuiz();
  EXPECT_EQ(Balance::povtorEvents[1], 2);
}

// "|" separates the results and "^" the parts of one: kind, target point and symbol with count.
// For "0|3^12^w4" well 2 gives kind 3, point 12, symbol 5 and count "4". A bad target, an unknown
// kind or a well without a result falls back to kind 0, and the token stays on 2. A bad symbol
// alone only hides the symbol; the jump still happens.
TEST_F(QuizTest, EveryResultMovesTheTokenAsItSays) {
  struct Case {
    const char* results;
    int answer;  // 0: right (well 2), 1: wrong (well 2), 2: well 3
    int myType;
    int symbol;           // entry of the result panel, -1 none
    const char* count;    // label beside the symbol
    int endsOn;           // token's point when the turn is over
    int povtor;           // povtorEvents of the seat after the result
    const char* logLine;  // a diagnostic expected, or ""
  } cases[] = {
      {"1|0", 0, 0, 0, "!", 2, 0, ""},
      {"0|1", 0, 1, 1, "", 2, 1, ""},
      {"0|2", 1, 2, 2, "", 2, 2, ""},
      {"1|4", 0, 4, 3, "", 1, 0, ""},
      {"1|4", 1, 4, 3, "", 1, 0, ""},
      {"1|3^15^d2", 0, 3, 7, "2", 15, 0, ""},
      {"0|3^12^w4", 0, 3, 5, "4", 12, 0, ""},
      {"0|3^6^s4", 0, 3, 4, "4", 6, 0, ""},
      {"0|3^8^a6", 0, 3, 6, "6", 8, 0, ""},
      {"0|3^15", 0, 3, -1, "", 15, 0, "no two-character move symbol"},
      {"0|3^15^d12", 0, 3, -1, "", 15, 0, "no two-character move symbol"},
      {"0|3^99^d2", 0, 0, 0, "!", 2, 0, "names no point"},
      {"0|3^x^d2", 0, 0, 0, "!", 2, 0, "names no point"},
      {"0|7", 0, 0, 0, "!", 2, 0, "of no known kind"},
      {"1|0", 2, 0, 0, "!", 2, 0, "has no result on this point"},
      {"1", 0, 0, 0, "!", 2, 0, "has no result on this point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.results) + " answer " + std::to_string(c.answer));
    // The cases need a new scene and a token back at the start. gtest ran SetUp before the body
    // and runs TearDown after it, so the pair in this order keeps the calls balanced.
    TearDown();
    SetUp();
    setQuestions({question(2, {"right", "wrong", "other"}, 1, {2, 2, 3})});
    startOnQuizPoint("n0", c.results, true);
    quiz->selectAnswer(c.answer);
    quiz->setQuizAnswer();
    EXPECT_EQ(result->myType, c.myType);
    EXPECT_EQ(result->shownSymbol(), c.symbol);
    // The test for a positive symbol comes first because -1 cast to size_t would be a huge index.
    // A symbol without a label has a null entry and is passed over.
    if (c.symbol > 0 && result->arrText[size_t(c.symbol)]) {
      EXPECT_EQ(result->arrText[size_t(c.symbol)]->text, c.count);
    }
    // The "!" of symbol 0 stands in text_5, so it is checked apart from arrText.
    if (c.symbol == 0) {
      EXPECT_EQ(result->text_5->text, "!");
    }
    if (*c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    }
    result->endQuiz();
    EXPECT_EQ(Balance::povtorEvents[1], c.povtor);
    ASSERT_TRUE(runTurns(1));
    EXPECT_EQ(turns[0].to, c.endsOn);
  }
}

// Both results of the point are 1, which would set povtorEvents to 1 if any answer were counted.
// Ending on point 2 with povtorEvents at 0 therefore shows that no answer was taken.
TEST_F(QuizTest, APointWithoutAPlayableQuestionGoesOnWithResultZero) {
  struct Case {
    const char* entry;
    std::vector<BlockQuizItem> list;
    const char* logLine;
  } cases[] = {
      {"r3", {question(1, {"a", "b"}, 1, {1, 1})}, "names no question"},
      {"n5", {question(1, {"a", "b"}, 1, {1, 1})}, "names no question"},
      {"r0", {}, "names no question"},
      {"n0", {question(1, {}, 1, {})}, "has no answers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TearDown();
    SetUp();
    setQuestions(c.list);
    startOnQuizPoint(c.entry, "1|1", true);
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_FALSE(shown(&quiz->gameObject()));
    ASSERT_TRUE(runTurns(1));
    EXPECT_EQ(turns[0].to, 2);
    EXPECT_EQ(Balance::povtorEvents[1], 0);
  }
}

// Question 0 in group 2 is an easy one and question 1 in group 4 a hard one; both have their right
// answer at index 2. The fixed seed makes the counts repeatable. If the odds or the order of draws
// change, the counts change too.
TEST_F(QuizTest, TheComputerIsRightOnEasyQuestionsMoreOftenAndGuessesHardOnes) {
  setQuestions({question(2, {"a", "b", "c", "d"}, 3, {1, 1, 1, 1}),
                question(4, {"a", "b", "c", "d"}, 3, {1, 1, 1, 1}), question(1, {"only"}, 1, {1})});
  eng::random().setSeed(11);
  const int draws = 4000;
  std::map<int, int> easy, hard;
  for (int i = 0; i < draws; ++i) {
    ++easy[CanvasQuiz::chooseAnswerAI(0)];
    ++hard[CanvasQuiz::chooseAnswerAI(1)];
  }
  // For 4000 draws at 0.69 the standard deviation is about 0.007, so 0.03 leaves roughly four of
  // them. The other 0.31 is spread evenly over three wrong answers, about 0.103 for each.
  EXPECT_NEAR(easy[2] / double(draws), 0.69, 0.03);
  for (int wrong : {0, 1, 3}) EXPECT_NEAR(easy[wrong] / double(draws), 0.31 / 3, 0.03);
  // Four keys mean that the hard question drew each of its answers at least once; otherwise the
  // loop below would pass over a missing one.
  ASSERT_EQ(hard.size(), 4u);
  for (auto& [answer, n] : hard) EXPECT_NEAR(n / double(draws), 0.25, 0.03) << answer;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(CanvasQuiz::chooseAnswerAI(2), 0);
}

// All three answers have well 1 and the point's only result is 1, so povtorEvents ends at 1
// whichever answer the computer picks.
TEST_F(QuizTest, TheComputerAnswersAfterTwoAndTwoSecondsWithoutTheResultPanel) {
  setQuestions({question(1, {"a", "b", "c"}, 1, {1, 1, 1})});
  startOnQuizPoint("n0", "1", false);
  EXPECT_FALSE(quiz->butAnswer->interactable);
  EXPECT_TRUE(quiz->workAIdisplay->activeSelf());
  // startOnQuizPoint ran two more frames after the quiz opened, so they are taken off to get the
  // moment of opening.
  const float shownAt = eng::time().time - 2 * headless.frameSeconds();
  // A person's tap is not taken for the computer.
  quiz->selectAnswer((quiz->numAnswAI + 1) % 3);
  // The computer's answer is fixed as soon as the quiz opens. Adding 1 modulo 3 gives a valid
  // answer that is never the computer's, so a tap that got through would show here.
  EXPECT_EQ(quiz->numAnsw, -1);

  // workAIdisplay goes off after two seconds, when the choice is marked. The result follows two
  // seconds later, so povtorEvents is still 0 at this point.
  ASSERT_TRUE(runUntil([&] { return !quiz->workAIdisplay->activeSelf(); }, 5));
  EXPECT_NEAR(eng::time().time - shownAt, 2, 0.05);
  EXPECT_EQ(answer(size_t(quiz->numAnswAI)).label()->color, Balance::onSelectAnswer);
  EXPECT_EQ(Balance::povtorEvents[1], 0);

  ASSERT_TRUE(runUntil([] { return Balance::povtorEvents[1] == 1; }, 5));
  EXPECT_NEAR(eng::time().time - shownAt, 4, 0.05);
  EXPECT_FALSE(shown(quiz->canvasQuizAnswer));
  EXPECT_FALSE(shown(&quiz->gameObject()));
}

TEST_F(QuizTest, PictureQuestionsFrameTheTappedTile) {
  Balance::imagesDict["apple"] = std::make_shared<eng::Texture>(64, 64);
  Balance::imagesDict["ship"] = std::make_shared<eng::Texture>(128, 64);
  // The answers are keys of imagesDict. The third has no entry there, so its tile has no texture
  // but can still be chosen. The right answer has well 2, which picks "1" from the point's "0|1".
  setQuestions({question(1, {"apple", "ship", "not_loaded"}, 1, {2, 1, 1}, {}, "pic")});
  startOnQuizPoint("n0", "0|1", true);
  ASSERT_TRUE(shown(quiz->canvasQuizPic));
  EXPECT_FALSE(shown(&quiz->gameObject()));
  EXPECT_EQ(pic->question->text, "Question in group 1");
  ASSERT_EQ(pic->arrAnsw.size(), 3u);
  auto tile = [&](size_t i) -> AnswerPrefabPic& {
    return *pic->arrAnsw[i]->getComponent<AnswerPrefabPic>();
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pic->arrAnsw[i]->name(), "answer_" + std::to_string(i));
    EXPECT_FALSE(tile(i).framed());
  }
  EXPECT_EQ(tile(1).selectImage->texture, Balance::imagesDict["ship"]);
  EXPECT_EQ(tile(2).selectImage->texture, nullptr);
  // The wide picture keeps its shape.
  const eng::Vec2 ship = tile(1).selectImage->rect().size();
  EXPECT_NEAR(ship.x / ship.y, 2, 0.01);

  const int dings = soundsOf(3);
  tap(quiz->butAnswerPic->gameObject());
  EXPECT_EQ(soundsOf(3), dings + 1);
  EXPECT_TRUE(shown(quiz->canvasQuizPic));

  tap(*pic->arrAnsw[1]);
  // The choice is kept in CanvasQuiz for picture questions too, and the confirm button comes from
  // there. CanvasQuizPic holds the tiles.
  EXPECT_EQ(quiz->numAnsw, 1);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tile(i).framed(), i == 1) << i;
  // The empty tile can be chosen too.
  tap(*pic->arrAnsw[2]);
  EXPECT_EQ(quiz->numAnsw, 2);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tile(i).framed(), i == 2) << i;

  tap(*pic->arrAnsw[0]);
  tap(quiz->butAnswerPic->gameObject());
  ASSERT_TRUE(shown(quiz->canvasQuizAnswer));
  EXPECT_FALSE(shown(quiz->canvasQuizPic));
  EXPECT_EQ(result->myType, 1);
  tap(quiz->butAnswerClose->gameObject());
  EXPECT_EQ(Balance::povtorEvents[1], 1);
}

// At 1.9 seconds nothing may be framed yet; at 2.1 the choice is framed but not carried out; two
// seconds later the result has been applied. The steps leave room on both sides of the limits at 2
// and 4 seconds.
TEST_F(QuizTest, TheComputerFramesItsPictureAfterTwoSeconds) {
  setQuestions({question(1, {"a", "b"}, 1, {1, 1}, {}, "pic")});
  startOnQuizPoint("n0", "1", false);
  // Gives the index of the framed tile, or -1 if there is none.
  auto framed = [&] {
    int n = -1;
    for (size_t i = 0; i < pic->arrAnsw.size(); ++i)
      if (pic->arrAnsw[i]->getComponent<AnswerPrefabPic>()->framed()) n = int(i);
    return n;
  };
  EXPECT_EQ(framed(), -1);
  runFor(1.9f);
  EXPECT_EQ(framed(), -1);
  runFor(0.2f);
  EXPECT_EQ(framed(), quiz->numAnswAI);
  EXPECT_EQ(Balance::povtorEvents[1], 0);
  runFor(2);
  EXPECT_EQ(Balance::povtorEvents[1], 1);
  EXPECT_FALSE(shown(quiz->canvasQuizAnswer));
}

// The quiz game of the collection between two computer seats, in both languages.
class QuizGame : public testing_support::HeadlessTest {
 protected:
};

// Plays a whole game without input for each language, in a new scene each time. A failed game also
// ends the wait, so the checks after it can report the game's own error instead of a timeout.
TEST_F(QuizGame, TheQuizGameFinishesInBothLanguages) {
  for (const char* lang : {"ru", "en"}) {
    SCOPED_TRACE(lang);
    TearDown();
    SetUp();
    session::PlayOptions o;
    o.game = "Q73100002";
    o.lang = lang;
    o.seats = {1, 1};
    o.seed = 1;
    o.haveSeed = true;
    const state::Status started = session::startPlay(o);
    ASSERT_TRUE(started) << started.failure().message();
    int asked = 0;
    bool wasShown = false;
    ASSERT_TRUE(runUntil(
        [&] {
          // The canvas may not exist yet in the first frames, so the pointer is checked before
          // use.
          eng::GameObject* t = eng::find("CanvasQuizTxt");
          const bool now = t && (shown(t) || shown(eng::find("CanvasQuizPic")));
          // Counts the change from hidden to shown, not the frames on screen, so a question that
          // stays open for four seconds counts once.
          if (now && !wasShown) ++asked;
          wasShown = now;
          return session::playState().failed || session::playState().winner != 0;
        },
        7200));
    EXPECT_FALSE(session::playState().failed) << session::playState().error;
    EXPECT_GE(session::playState().winner, 1);
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(logged("result 0"));
  }
}

}  // namespace
