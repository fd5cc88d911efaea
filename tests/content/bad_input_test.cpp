// A game that cannot be read ends the load with a message, and the store keeps the game
// that was there before.
#include <gtest/gtest.h>

#include <optional>

#include "reader_fixture.h"

namespace {

const std::string kFine = "<images/><sounds/><quizname>quiz</quizname>";

struct BadCase {
  const char* name;
  // None and "" are different faults: none writes no file and gives "no such document", while ""
  // writes an empty file, which is not well-formed XML.
  std::optional<std::string> document;  // none: no file at all
  std::string quiz;                     // written as BAD/quiz.xml when not empty
  std::string logLine;                  // expected in the log
};

std::string quizOf(const std::string& questions) {
  return "<quiz>" + questions + "</quiz>";
}

// Two answers, two wells and two comments agree in length, so a question using them gets past the
// length check and fails for its own fault, such as a correct answer of 3 where 2 exist.
const std::string kLists2 =
    "<quizanswers><answer>a</answer><answer>b</answer></quizanswers>"
    "<quizanswerwell><well>1</well><well>3</well></quizanswerwell>"
    "<quizanswertext><meida/><meida/></quizanswertext>";

}  // namespace

TEST_F(ReaderTest, UnreadableGameFailsWithAMessageAndKeepsThePreviousGame) {
  const std::vector<BadCase> cases = {
      {"missing document", std::nullopt, "", "load fail: BAD/game_xml_en: no such document"},
      {"not well-formed", "<game><s><images></s></game>", "",
       "load fail: BAD/game_xml_en: not well-formed XML"},
      {"empty document", "", "", "load fail: BAD/game_xml_en: not well-formed XML"},
      {"numpoints not an integer", gameDocument("<numpoints>3a</numpoints>" + kFine), "",
       "BAD/game_xml_en:1, <numpoints>: not an integer: \"3a\""},
      {"a fault further down names its line",
       "<game>\n<s>\n<images/><sounds/>\n<quizname/>\n<numpoints>x</numpoints>\n</s>\n</game>", "",
       "load fail: BAD/game_xml_en:5, <numpoints>: not an integer"},
      {"empty numpoints", gameDocument("<numpoints/>" + kFine), "", "<numpoints>: not an integer"},
      {"height not an integer", gameDocument("<height>12.5</height>" + kFine), "",
       "<height>: not an integer: \"12.5\""},
      {"malformed mapsprite", gameDocument("<mapsprite>1|2;3</mapsprite>" + kFine), "",
       "<mapsprite>: not a transform"},
      {"no images", gameDocument("<sounds/><quizname/>"), "", "BAD/game_xml_en, <images>: missing"},
      {"no sounds", gameDocument("<images/><quizname/>"), "", "<sounds>: missing"},
      {"no quizname", gameDocument("<images/><sounds/>"), "", "<quizname>: missing"},
      {"quizname only under the root", "<game><quizname/><s><images/><sounds/></s></game>", "",
       "<quizname>: missing"},
      {"quiz missing", gameDocument(kFine), "", "load fail: BAD/quiz: no such quiz document"},
      {"quiz not well-formed", gameDocument(kFine), "<quiz><quizquestvar></quiz>",
       "load fail: BAD/quiz: not well-formed XML"},
      {"quiz number not an integer", gameDocument(kFine),
       quizOf(question(0, 1) + "<quizquestvar><quiznumber>one</quiznumber></quizquestvar>"),
       "BAD/quiz:1, <quizquestvar[2]/quiznumber>: not an integer: \"one\""},
      {"quiz well not an integer", gameDocument(kFine),
       quizOf(question(0, 1,
                       "<quizanswers><answer>a</answer><answer>b</answer></quizanswers>"
                       "<quizanswerwell><well>1</well><well>x</well></quizanswerwell>"
                       "<quizanswertext><meida/><meida/></quizanswertext>")),
       "<quizquestvar[1]/quizanswerwell/well>: not an integer"},
      {"question without its text", gameDocument(kFine),
       quizOf("<quizquestvar><quiznumber>0</quiznumber><quizgroup>1</quizgroup>"
              "<quiztype>txt</quiztype><quizanswertrue>1</quizanswertrue>" +
              kLists2 + "</quizquestvar>"),
       "<quizquestvar[1]/quizquest>: missing"},
      {"lists of different lengths", gameDocument(kFine),
       quizOf(question(0, 1,
                       "<quizanswers><answer>a</answer><answer>b</answer></quizanswers>"
                       "<quizanswerwell><well>1</well><well>3</well><well>1</well>"
                       "</quizanswerwell><quizanswertext><meida/><meida/></quizanswertext>")),
       "<quizquestvar[1]>: lists differ in length: 2 answers, 3 wells, 2 comments"},
      {"correct answer outside the list", gameDocument(kFine),
       quizOf("<quizquestvar><quiznumber>0</quiznumber><quizgroup>1</quizgroup>"
              "<quiztype>txt</quiztype><quizquest>q</quizquest>"
              "<quizanswertrue>3</quizanswertrue>" +
              kLists2 + "</quizquestvar>"),
       "<quizquestvar[1]/quizanswertrue>: names answer 3 of 2"},
      {"question number past the list", gameDocument(kFine),
       quizOf(question(0, 1) + question(5, 1)),
       "<quizquestvar[2]/quiznumber>: number 5 is outside 0..1"},
  };

  // The rows share one reader, one store and one folder, so each turn sets all of them up again.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The store holds an earlier game.
    Balance::GamePath = "EARLIER";
    Balance::gamename = "Earlier game";
    Balance::numpoints = 7;
    Balance::carousel = "1|2";
    // A null picture is enough here, because the check below looks for the key alone.
    Balance::imagesDict = {{"old", nullptr}};
    Balance::quizList = {BlockQuizItem{}};
    Balance::qGroup_1 = {0};
    // Messages and log lines of the row before would otherwise satisfy the checks of this one.
    spy->failures.clear();
    spy->ended = 0;
    eng::Log::clearCapture();

    auto root = scratchRoot();
    // Without this a quiz.xml or document written by an earlier row would still be there, and the
    // rows that need a file to be absent would test nothing.
    std::filesystem::remove_all(root / "BAD");
    if (c.document) write(root / "BAD/game_xml_en.xml", *c.document);
    if (!c.quiz.empty()) write(root / "BAD/quiz.xml", c.quiz);

    reader->loadXMLResources("BAD");
    // No frame has run since the call, so the message must come from within it, exactly once. The
    // key is the same for every fault; what went wrong is told in the log.
    EXPECT_EQ(spy->failures, (std::vector<std::string>{"082_messageServer_5"}));
    EXPECT_TRUE(logged(c.logLine)) << eng::Log::captured().back();
    EXPECT_TRUE(reader->falseLoadfile);
    // Gives a late end of loading time to show up; a failed load must not report one.
    runFor(0.5f);
    EXPECT_EQ(spy->ended, 0);

    EXPECT_EQ(Balance::GamePath, "EARLIER");
    EXPECT_EQ(Balance::gamename, "Earlier game");
    EXPECT_EQ(Balance::numpoints, 7);
    EXPECT_EQ(Balance::carousel, "1|2");
    EXPECT_EQ(Balance::imagesDict.count("old"), 1u);
    EXPECT_EQ(Balance::quizList.size(), 1u);
    EXPECT_EQ(Balance::qGroup_1, (std::vector<int>{0}));
  }
}

TEST_F(ReaderTest, FailedLoadDoesNotDisturbAGameStillLoading) {
  reader->loadXMLResources("Q00000001");
  // The first game must still be loading at this point, or the failure that follows would have
  // nothing to disturb.
  ASSERT_FALSE(reader->onLoad_2);
  reader->loadXMLResources("NO_SUCH_GAME");
  EXPECT_EQ(spy->failures.size(), 1u);
  // The first load has to reach its end by itself, with its own path and its three pictures in the
  // store.
  ASSERT_TRUE(runUntil([&] { return spy->ended > 0; }, 2.f));
  EXPECT_EQ(Balance::GamePath, "Q00000001");
  EXPECT_EQ(Balance::imagesDict.size(), 3u);
}
