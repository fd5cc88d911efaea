/*
 * Runs quizFixCommand on small documents written to a scratch folder and checks its return code,
 * its console output and the file it leaves. The first test reads the result back and compares the
 * well values of the questions; the second gives it unusable inputs and an unwritable target and
 * expects 1 and a message. Both remove the scratch folder when they finish.
 */
#include "content/quiz_fix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>

namespace {

// Creates the folder on each call, because a test that ran earlier has removed it.
std::filesystem::path scratch(const std::string& name) {
  auto dir = std::filesystem::path(testing::TempDir()) / "velmora-quizfix";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Joins the well texts with commas and passes over other elements, such as the note in the second
// question.
std::string wells(const pugi::xml_node& question) {
  std::string out;
  for (pugi::xml_node w : question.child("quizanswerwell").children("well"))
    out += std::string(out.empty() ? "" : ",") + w.text().get();
  return out;
}

}  // namespace

TEST(QuizFix, SetsTheCorrectAnswersWellToThree) {
  const auto in = scratch("in.xml");
  const auto out = scratch("out.xml");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the command opens the file.
  std::ofstream(in) << R"(<quiz><title>x</title>
    <quizquestvar><quizanswertrue>2</quizanswertrue>
      <quizanswerwell><well>1</well><well>1</well><well>1</well></quizanswerwell></quizquestvar>
    <quizquestvar><quizanswerwell><well>1</well><note/><well>1</well></quizanswerwell>
      <quizanswertrue>1</quizanswertrue></quizquestvar>
    <quizquestvar><quizanswerwell><well>2</well><well>2</well></quizanswerwell></quizquestvar>
  </quiz>)";
  testing::internal::CaptureStdout();
  ASSERT_EQ(quizFixCommand(in.string(), out.string()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "3\n");

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(out.c_str()));
  std::vector<std::string> got;
  // Question one marks answer 2, so 1,1,1 becomes 1,3,1; question two marks 1 and gives 3,1;
  // question three goes on with that 1 and turns 2,2 into 3,2.
  for (pugi::xml_node q : doc.child("quiz").children("quizquestvar")) got.push_back(wells(q));
  // The second question's number comes after its list and still counts; the third has
  // none and keeps the number of the one before.
  EXPECT_EQ(got, (std::vector<std::string>{"1,3,1", "3,1", "3,2"}));
  std::filesystem::remove_all(in.parent_path());
}

TEST(QuizFix, RefusesWhatItCannotRead) {
  const auto bad = scratch("bad.xml");
  const auto nan = scratch("nan.xml");
  std::ofstream(bad) << "<quiz><quizquestvar></quiz>";
  std::ofstream(nan)
      << "<quiz><quizquestvar><quizanswertrue>two</quizanswertrue></quizquestvar></quiz>";
  const auto good = scratch("good.xml");
  // This input is well-formed, so the missing output folder is what makes the last call fail.
  std::ofstream(good) << "<quiz/>";
  const auto out = scratch("never.xml");
  testing::internal::CaptureStderr();
  EXPECT_EQ(quizFixCommand(scratch("missing.xml").string(), out.string()), 1);
  EXPECT_EQ(quizFixCommand(bad.string(), out.string()), 1);
  EXPECT_EQ(quizFixCommand(nan.string(), out.string()), 1);
  EXPECT_EQ(quizFixCommand(good.string(), (good.parent_path() / "no/dir/out.xml").string()), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot read"), std::string::npos);
  EXPECT_NE(err.find("not well-formed"), std::string::npos);
  EXPECT_NE(err.find("quizanswertrue is not an integer"), std::string::npos);
  EXPECT_NE(err.find("cannot write"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out));
  std::filesystem::remove_all(bad.parent_path());
}
