/*
 * Holds the game checker to its findings: a small valid game folder is broken in one way at a time
 * and the report searched for the matching finding. A test changes the fields of a MiniGame,
 * writes it to disk and only then calls checkGame, which works on the folder. Shipped games must
 * pass without errors, the unchanged small game without findings at all, and the last two tests
 * pin the JSON and text forms of a report. Points in findings count from 1 while the lists count
 * from 0, so structure[2] is point 3.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "authoring/checker.h"
#include "authoring/mini_game.h"
#include "engine/core/engine.h"

using authoring::Severity;
using testing_support::MiniGame;

namespace {

// Two questions, numbered 0 and 1, both of group 1. In each the answers, the wells and the media
// entries come in twos. Cases below rely on this: group 5 is empty, question 9 does not exist, and
// taking out one well leaves lists of 1 and 2 entries.
const char* kQuiz = R"(<quizxml>
  <quizquestvar><quiznumber>0</quiznumber><quizgroup>1</quizgroup><quiztype>txt</quiztype>
    <quizquest>Q</quizquest><quizanswers><answer>a</answer><answer>b</answer></quizanswers>
    <quizanswertrue>1</quizanswertrue><quizanswerwell><well>3</well><well>1</well></quizanswerwell>
    <quizanswertext><meida></meida><meida></meida></quizanswertext></quizquestvar>
  <quizquestvar><quiznumber>1</quiznumber><quizgroup>1</quizgroup><quiztype>txt</quiztype>
    <quizquest>Q</quizquest><quizanswers><answer>a</answer><answer>b</answer></quizanswers>
    <quizanswertrue>1</quizanswertrue><quizanswerwell><well>3</well><well>1</well></quizanswerwell>
    <quizanswertext><meida></meida><meida></meida></quizanswertext></quizquestvar>
</quizxml>)";

// A row is met when one finding has exactly this severity, file and point, 0 being a finding tied
// to no point, and holds the text of says.
struct Case {
  const char* name;
  std::function<void(MiniGame&)> change;
  Severity severity;
  const char* file;
  int point;
  const char* says;  // part of the message
};

// Turns point 3 into a quiz point. complete() has to come first: quiztype and quizresult are empty
// until it fills them to six entries, and index 2 would not exist.
void quizPoint(MiniGame& g, const char* type, const char* result) {
  g.quizname = "quiz_xml";
  g.quiz = kQuiz;
  g.complete();
  g.structure[2] = "6";
  g.quiztype[2] = type;
  g.quizresult[2] = result;
}

}  // namespace

TEST(Check, SampleGamesAndServerGamesHaveNoErrors) {
  const auto root = eng::defaultAssetsDir() / "Resources";
  for (const char* id : {"Q73100001", "Q73100002", "Q73100003"}) {
    const authoring::CheckReport r = authoring::checkGame(root / id);
    EXPECT_EQ(r.errors(), 0) << r.text();
  }
  // Every game of the packaged server tree, however many servers it has.
  const auto servers = eng::defaultAssetsDir() / "servers" / "Velmora" / "Servers";
  // Opening with an error code turns a folder that is not there, or a plain file beside the
  // servers, into an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& server : std::filesystem::directory_iterator(servers, ec))
    for (const auto& game : std::filesystem::directory_iterator(server.path(), ec))
      if (std::filesystem::exists(game.path() / "game_xml_en.xml")) {
        const authoring::CheckReport r = authoring::checkGame(game.path());
        EXPECT_EQ(r.errors(), 0) << r.text();
      }
}

TEST(Check, EachFaultGivesItsFinding) {
  // Only structure starts filled. A change that sets an entry of another list by index calls
  // complete() first, or it would write past an empty vector.
  const std::vector<Case> cases = {
      {"not a number", [](MiniGame& g) { g.structure[2] = "x"; }, Severity::error,
       "game_xml_en.xml", 3, "is not a number"},
      {"every list shorter than numpoints", [](MiniGame& g) { g.numpoints = 8; }, Severity::error,
       "game_xml_en.xml", 0, "numpoints says 8, the lists have 6"},
      {"one list shorter", [](MiniGame& g) { g.ruChanges["eventsmove"] = "0;0;0;0;0;"; },
       Severity::error, "game_xml_ru.xml", 0, "numpoints says 6, <eventsmove> has 5"},
      {"more entries than numpoints",
       [](MiniGame& g) {
         // Point 5 becomes the final point, so the board is whole within its five points and the
         // sixth entries are the surplus.
         g.numpoints = 5;
         g.structure[4] = "9";
       },
       Severity::warning, "game_xml_en.xml", 0, "the game ignores the entries past"},
      {"id is not the folder's name", [](MiniGame& g) { g.id = "MINI00009"; }, Severity::error,
       "game_xml_ru.xml", 0, "is not the folder's name \"MINI00001\""},
      {"ids of the languages differ",
       [](MiniGame& g) {
         g.id = "MINI00009";
         g.ruChanges["id"] = "MINI00001";
       },
       Severity::error, "game_xml_en.xml", 0, "differs from \"MINI00001\" of game_xml_ru.xml"},
      {"a fault behind a reader error",
       [](MiniGame& g) {
         // The height is not a number and points 2 and 4 jump to each other; the circle must be
         // reported in spite of the first fault.
         g.height = "x";
         g.complete();
         g.structure[1] = g.structure[3] = "3";
         g.eventsmove[1] = "4";
         g.eventsmove[3] = "2";
       },
       Severity::error, "game_xml_en.xml", 2, "round in a circle"},
      {"no final point", [](MiniGame& g) { g.structure[5] = "0"; }, Severity::error,
       "game_xml_en.xml", 0, "no final point"},
      {"languages differ", [](MiniGame& g) { g.ruChanges["struct"] = "0;0;0;1;0;9;"; },
       Severity::error, "game_xml_en.xml", 4, "differs"},
      {"jump to 0",
       [](MiniGame& g) {
         g.complete();
         g.structure[1] = "3";
       },
       Severity::error, "game_xml_en.xml", 2, "jump target 0"},
      {"type above 9", [](MiniGame& g) { g.structure[1] = "12"; }, Severity::error,
       "game_xml_en.xml", 2, "not one of 0 to 9"},
      {"carousel without bounds", [](MiniGame& g) { g.structure[1] = "7"; }, Severity::error,
       "game_xml_en.xml", 2, "without its loop"},
      {"carousel outside the board",
       [](MiniGame& g) {
         g.complete();
         g.structure[1] = "7";
         g.carousel[1] = "3|9";
       },
       Severity::error, "game_xml_en.xml", 2, "not a run of points"},
      {"jumps in a circle",
       [](MiniGame& g) {
         g.complete();
         g.structure[1] = g.structure[3] = "3";
         g.eventsmove[1] = "4";
         g.eventsmove[3] = "2";
       },
       Severity::error, "game_xml_en.xml", 2, "round in a circle"},
      {"final point out of reach",
       [](MiniGame& g) {
         g.complete();
         g.structure[1] = "7";
         // A token caught in the loop of points 3 and 4 never gets to point 6. The finding is
         // expected on point 3, where the loop starts, not on the carousel at point 2.
         g.carousel[1] = "3|4";
       },
       Severity::error, "game_xml_en.xml", 3, "plays forever"},
      {"point no token stops on",
       [](MiniGame& g) {
         g.numpoints = 7;
         // The seventh point lies behind the final point 6, so a token finishes before it could
         // stand there.
         g.structure.push_back("0");
       },
       Severity::warning, "game_xml_en.xml", 7, "no token can ever stop"},
      {"point outside the picture",
       [](MiniGame& g) {
         g.complete();
         g.pointpos[3] = "20|0";
       },
       Severity::error, "game_xml_en.xml", 4, "outside the 1000x300 board picture"},
      {"touch zones overlap",
       [](MiniGame& g) {
         g.complete();
         // Points 4 and 5 share one position; the finding is expected on the lower point, with the
         // other named in the message.
         g.pointpos[3] = g.pointpos[4];
       },
       Severity::warning, "game_xml_en.xml", 4, "overlaps that of point 5"},
      {"picture missing",
       [](MiniGame& g) {
         g.images = "fox.jpg;owl.jpg";
         g.unwritten = {"owl.jpg"};
       },
       Severity::error, "images/owl.jpg", 0, "is missing"},
      {"file nothing uses", [](MiniGame& g) { g.extraFiles = {"images/old.png"}; },
       Severity::warning, "images/old.png", 0, "nothing in the game uses"},
      {"picture key not listed",
       [](MiniGame& g) {
         g.complete();
         g.eventsmedia[2] = "m|0|0|0|0|owl||3|2|An owl|0";
       },
       Severity::error, "game_xml_en.xml", 3, "picture key \"owl\""},
      {"quiz result not 0 to 4", [](MiniGame& g) { quizPoint(g, "r1", "3^5^w2|7"); },
       Severity::error, "game_xml_en.xml", 3, "does not start with 0 to 4"},
      {"quiz jump off the board", [](MiniGame& g) { quizPoint(g, "r1", "1|3^40^w3"); },
       Severity::error, "game_xml_en.xml", 3, "does not name a point"},
      {"quiz group empty", [](MiniGame& g) { quizPoint(g, "r5", "1|0|0"); }, Severity::error,
       "game_xml_en.xml", 3, "group 5 is empty"},
      {"fixed question outside the list", [](MiniGame& g) { quizPoint(g, "n9", "1|0|0"); },
       Severity::error, "game_xml_en.xml", 3, "outside the list"},
      {"quiz lists of different lengths",
       [](MiniGame& g) {
         quizPoint(g, "r1", "1|0|0");
         // The searched text is 14 characters long and only its first occurrence goes, so question
         // 0 is left with one well for two answers while question 1 stays whole.
         g.quiz.replace(g.quiz.find("<well>1</well>"), 14, "");
       },
       Severity::error, "quiz_xml.xml", 0, "lists differ in length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MiniGame g;
    c.change(g);
    // Emptied for each case, or files of an earlier one, such as images/old.png, would still be
    // there. The id cases expect this folder name.
    const auto folder = testing_support::freshFolder("MINI00001");
    g.write(folder);
    const authoring::CheckReport r = authoring::checkGame(folder);
    // One matching finding is enough: a fault written to both documents can be reported in each,
    // and a change may raise other findings as well.
    bool found = false;
    for (const authoring::Finding& f : r.findings)
      found |= f.severity == c.severity && f.file == c.file && f.point == c.point &&
               f.message.find(c.says) != std::string::npos;
    EXPECT_TRUE(found) << r.text();
  }
}

TEST(Check, CleanGameHasNoFindingsAndJsonCarriesTheShape) {
  MiniGame g;
  const auto folder = testing_support::freshFolder("MINI00002");
  g.write(folder);
  EXPECT_EQ(authoring::checkGame(folder).findings.size(), 0u)
      << authoring::checkGame(folder).text();

  g.structure[2] = "x";
  g.structure[3] = "y";
  g.write(folder);
  const auto j = nlohmann::json::parse(authoring::checkGame(folder).json());
  EXPECT_EQ(j["game"], "MINI00002");
  EXPECT_EQ(j["folder"], std::filesystem::absolute(folder).string());
  // Every fault, in both documents: two points in each.
  EXPECT_EQ(j["errors"], 4);
  const auto& f = j["findings"][0];
  EXPECT_EQ(f["severity"], "error");
  EXPECT_EQ(f["code"], "board-entry");
  EXPECT_EQ(f["element"], "struct");
  EXPECT_EQ(f["point"], 3);
  EXPECT_GT(f["line"].get<int>(), 3);
  // Every code a finding carries is one the reference lists.
  std::set<std::string> codes;
  for (const auto& c : authoring::findingCodes()) codes.insert(c.code);
  for (const auto& finding : j["findings"]) EXPECT_TRUE(codes.count(finding["code"]));
}

TEST(Check, TextIsTheFormEditorsJumpToWithTheFolderFirst) {
  MiniGame g;
  g.structure[2] = "x";
  const auto folder = testing_support::freshFolder("MINI00003");
  g.write(folder);
  const authoring::CheckReport two = authoring::checkGame(folder);
  const std::string text = two.text();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "velmora: Entering directory '" + std::filesystem::absolute(folder).string() + "'");
  // Both documents are written from the same fields with the same layout, so this number holds for
  // the Russian document whichever one the first finding is from.
  const int line = two.findings.at(0).line;
  EXPECT_NE(text.find("\ngame_xml_ru.xml:" + std::to_string(line) +
                      ": error: <struct> point 3: point type \"x\" is not a number\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\nMINI00003: 2 errors, 0 warnings\n"), std::string::npos) << text;

  // One error, said in the singular; a mismatched count is one finding for all the lists.
  g.structure[2] = "0";
  g.numpoints = 8;
  // Only the English document says 8 now. Its lists of 6 entries give the point-count finding, and
  // 8 against 6 between the languages gives the second.
  g.ruChanges["numpoints"] = "6";
  g.write(folder);
  const authoring::CheckReport one = authoring::checkGame(folder);
  ASSERT_EQ(one.findings.size(), 2u) << one.text();  // the count, and the languages differ
  EXPECT_EQ(one.findings[0].code, "point-count");
  EXPECT_NE(one.text().find("\nMINI00003: 2 errors"), std::string::npos);
  g.ruChanges.clear();
  g.numpoints = 6;
  g.extraFiles = {"notes.txt"};
  g.structure[2] = "x";
  g.write(folder);
  // The x in the English document and the removed Russian one make the two errors; notes.txt is
  // the one warning, which also shows the singular.
  std::filesystem::remove(folder / "game_xml_ru.xml");
  EXPECT_NE(authoring::checkGame(folder).text().find("MINI00003: 2 errors, 1 warning\n"),
            std::string::npos)
      << authoring::checkGame(folder).text();
}
