// Damaged documents end in a failure or a complete record, never in a crash or a hang.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "content/game_document.h"
#include "content/quiz_document.h"
#include "support/fixture.h"

namespace {

// Read as raw bytes, so the parser gets the document just as it is stored. A file that cannot be
// opened gives an empty string, which the test's first assertions catch.
std::string readFixture(const std::string& relative) {
  std::ifstream in(testing_support::fixture(relative), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Overwrites, drops or repeats a few bytes, or cuts the text short.
std::string mangle(std::string text, std::mt19937& rng) {
  const int edits = 1 + int(rng() % 4);
  // An edit can empty the text, and the next rng() % text.size() would then divide by zero, so the
  // loop stops there.
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = rng() % text.size();
    switch (rng() % 4) {
      case 0:
        text[at] = static_cast<char>(rng() % 256);
        break;
      case 1:
        // at is below the size, so erase does not throw, and a count that runs past the end is cut
        // to what is left.
        text.erase(at, 1 + rng() % 8);
        break;
      case 2:
        text.insert(at, text.substr(at, 1 + rng() % 16));
        break;
      default:
        text.resize(at);
        break;
    }
  }
  return text;
}

}  // namespace

TEST(MangledInput, ReadersEndInAFailureOrACompleteRecord) {
  const std::string game = readFixture("content/Q00000001/game_xml_en.xml");
  const std::string quiz = readFixture("content/Q00000001/quiz_xml.xml");
  ASSERT_FALSE(game.empty());
  ASSERT_FALSE(quiz.empty());
  // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  std::mt19937 rng(20261223);
  int gamesRead = 0, quizzesRead = 0;
  for (int i = 0; i < 3000; ++i) {
    pugi::xml_document doc;
    GameDocument record;
    const std::string text = mangle(game, rng);
    // Both calls report a failure by a value that tests true, and the reader runs only on text
    // that parsed.
    if (!parseDocument(text, "game", doc) &&
        !readGameDocument(doc.document_element(), "game", GameDocumentFormat::shipped(), record)) {
      ++gamesRead;
      EXPECT_TRUE(record.images && record.sounds && record.quizname);
    }
    QuizDocument questions;
    const std::string qtext = mangle(quiz, rng);
    if (!parseDocument(qtext, "quiz", doc) &&
        !readQuizDocument(doc.document_element(), "quiz", questions)) {
      ++quizzesRead;
      for (const BlockQuizItem& q : questions.questions) {
        EXPECT_EQ(q.quizanswerwell.size(), q.quizanswers.size());
        EXPECT_EQ(q.quizanswertext.size(), q.quizanswers.size());
        EXPECT_GE(q.quizanswertrue, 1);
        // The right answer is counted from 1: with two answers, 1 and 2 pass while 0 and 3 do not.
        EXPECT_LE(size_t(q.quizanswertrue), q.quizanswers.size());
        EXPECT_LT(size_t(q.quiznumber), questions.questions.size());
      }
    }
  }
  // Some damage is harmless (inside a text): both outcomes must have been exercised.
  EXPECT_GT(gamesRead, 0);
  EXPECT_GT(quizzesRead, 0);
  EXPECT_LT(gamesRead, 3000);
  EXPECT_LT(quizzesRead, 3000);
}
