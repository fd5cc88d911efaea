// The schemas shipped with the assets: every shipped and demo document validates with
// xmllint, a game document without <numpoints> does not, and each schema names exactly the
// elements of the format tables, required where the tables say so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "authoring/format_tables.h"
#include "authoring/game_package.h"
#include "authoring/mini_game.h"
#include "engine/core/engine.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSchemas = eng::defaultAssetsDir() / "schema";

// The code stays -1 when the command could not be started or did not exit normally, so it can't be
// mistaken for xmllint's 0.
struct Lint {
  int code = -1;
  std::string out;  // standard output and error together
};

// xmllint with fixed arguments; the paths are this program's own.
Lint xmllint(const fs::path& schema, const fs::path& file) {
  // The quotes keep a path with spaces in one argument, and 2>&1 brings xmllint's validation
  // messages, which go to standard error, into the pipe read below.
  const std::string cmd =
      "xmllint --noout --relaxng '" + schema.string() + "' '" + file.string() + "' 2>&1";
  Lint r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // The pipe is read to its end before pclose; otherwise messages would be lost and the child
  // could be cut off while writing.
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // pclose gives a wait status, not an exit code, so it has to be unpacked first.
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The schema a document of that file name is checked with.
const char* schemaOf(const std::string& name) {
  // rfind from position 0 can match only at the start, which makes it a prefix test. A name with
  // none of the three prefixes falls through to the quiz schema, so a new kind of document needs
  // its own line here.
  if (name.rfind("game_xml_", 0) == 0) return "game.rng";
  if (name.rfind("myList_xml_", 0) == 0) return "catalogue.rng";
  if (name.rfind("wserverlist_", 0) == 0) return "serverlist.rng";
  return "quiz.rng";
}

}  // namespace

TEST(Schema, EveryShippedAndDemoDocumentValidates) {
  int documents = 0;
  for (const char* root : {"Resources", "servers"})
    for (const auto& e : fs::recursive_directory_iterator(eng::defaultAssetsDir() / root)) {
      if (e.path().extension() != ".xml") continue;
      ++documents;
      const Lint r = xmllint(kSchemas / schemaOf(e.path().filename().string()), e.path());
      EXPECT_EQ(r.code, 0) << e.path() << "\n" << r.out;
    }
  // Without this floor the test would pass after finding no documents at all.
  EXPECT_GT(documents, 30);
}

TEST(Schema, RefusesAGameDocumentWithoutNumpointsAndAQuestionWithoutItsAnswers) {
  testing_support::MiniGame g;
  const fs::path folder = testing_support::freshFolder("SCHEMA001");
  g.write(folder);
  const fs::path doc = folder / "game_xml_en.xml";
  // The untouched document must pass first, so that the later refusal can be put down to the
  // removed line. The second xmllint run happens only when the assertion fails.
  ASSERT_EQ(xmllint(kSchemas / "game.rng", doc).code, 0) << xmllint(kSchemas / "game.rng", doc).out;
  std::string text = *authoring::readFile(doc);
  // Relies on the element having a line of its own, indented by four spaces. The erase takes that
  // line with its newline; if the text isn't found, erase throws.
  const size_t at = text.find("    <numpoints>");
  text.erase(at, text.find('\n', at) + 1 - at);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // xmllint opens it.
  std::ofstream(doc, std::ios::trunc) << text;
  const Lint r = xmllint(kSchemas / "game.rng", doc);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.out.find("Expecting an element numpoints"), std::string::npos) << r.out;

  const fs::path quiz = folder / "quiz.xml";
  std::ofstream(quiz) << "<q><quizquestvar><quiznumber>0</quiznumber><quizgroup>1</quizgroup>"
                         "<quiztype>txt</quiztype><quizquest>Q</quizquest>"
                         "<quizanswertrue>1</quizanswertrue><quizanswerwell><well>1</well>"
                         "</quizanswerwell><quizanswertext><meida/></quizanswertext>"
                         "</quizquestvar></q>";
  const Lint q = xmllint(kSchemas / "quiz.rng", quiz);
  EXPECT_NE(q.code, 0);
  EXPECT_NE(q.out.find("Expecting an element quizanswers"), std::string::npos) << q.out;
}

TEST(Schema, NamesTheElementsOfTheFormatTablesRequiredWhereTheySay) {
  // The keys must equal the document names in the format tables: a key that matches none leaves
  // inTables empty and the comparison fails.
  const std::map<std::string, const char*> files = {{"game", "game.rng"},
                                                    {"quiz", "quiz.rng"},
                                                    {"catalogue", "catalogue.rng"},
                                                    {"server list", "serverlist.rng"}};
  for (const auto& [document, file] : files) {
    SCOPED_TRACE(document);
    pugi::xml_document rng;
    ASSERT_TRUE(rng.load_file((kSchemas / file).c_str()));
    // Keyed by name alone, so when a schema declares an element twice, the declaration visited
    // last decides whether it is required.
    std::map<std::string, bool> inSchema;  // element -> required
    for (const pugi::xpath_node& n : rng.select_nodes("//*[local-name()='element'][@name]")) {
      // Required within its parent: no <optional> or <zeroOrMore> up to the parent element.
      bool required = true;
      // The walk stops at the nearest enclosing element: a child that is mandatory inside an
      // optional parent still counts as required.
      for (pugi::xml_node up = n.node().parent(); up && std::string(up.name()) != "element";
           up = up.parent()) {
        const std::string name = up.name();
        if (name == "optional" || name == "zeroOrMore") required = false;
      }
      inSchema[n.node().attribute("name").value()] = required;
    }
    std::map<std::string, bool> inTables;
    for (const authoring::DocumentElement& e : authoring::documentElements())
      if (e.document == document) inTables[e.element] = e.required;
    // Comparing whole maps catches a missing element, an extra one and a differing required flag
    // alike.
    EXPECT_EQ(inSchema, inTables);
  }
}

// The reference's generated tables are those the checker works by. With
// VELMORA_UPDATE_REFERENCE=1 the test writes them into the reference instead.
TEST(Reference, TablesAreTheCheckersAndEveryDocumentIsDescribed) {
  const fs::path file = eng::defaultAssetsDir().parent_path() / "docs/authoring/format.md";
  const auto text = authoring::readFile(file);
  ASSERT_TRUE(text) << file;
  const std::string expected = authoring::withTables(*text);
  // The comparison below still uses the text read before this write, so a run that changes the
  // tables reports a failure and the next run passes.
  if (std::getenv("VELMORA_UPDATE_REFERENCE")) std::ofstream(file, std::ios::trunc) << expected;
  EXPECT_EQ(*text, expected) << "run the test with VELMORA_UPDATE_REFERENCE=1 to rewrite them";
  // The expected text is made from the reference itself, so each table is also looked for between
  // its own markers.
  for (const auto& [name, table] : authoring::referenceTables())
    EXPECT_NE(text->find("<!-- table:" + name + " -->\n" + table + "<!-- end table -->"),
              std::string::npos)
        << name;
  for (const char* heading : {"## The game document", "## The quiz document", "## The catalogue",
                              "## The server list", "## The server tree"})
    EXPECT_NE(text->find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
}
