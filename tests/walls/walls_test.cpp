// The walls of the house, kept by reading the sources: which folder may include which, and
// that the test reset of the store walks every field of Balance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(VELMORA_TEST_FIXTURES).parent_path().parent_path() / "src";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every `#include "FOLDER/..."` of the sources under src/<folder>, as "file: included path".
std::vector<std::pair<std::string, std::string>> includesOf(const std::string& folder) {
  static const std::regex include(R"re(#include\s+"([^"]+)")re");
  std::vector<std::pair<std::string, std::string>> out;
  const fs::path dir = kSource / folder;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string text = slurp(e.path());
    for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m)
      out.emplace_back(fs::relative(e.path(), kSource).string(), (*m)[1].str());
  }
  return out;
}

const std::vector<std::string> kGameFolders = {"state",    "content",  "board",    "media",
                                               "frontend", "catalog",  "services", "netplay",
                                               "session",  "authoring"};

TEST(Walls, FoldersIncludeOnlyWhatIsBelowThem) {
  std::vector<std::string> everythingAboveEngine = kGameFolders;
  everythingAboveEngine.insert(everythingAboveEngine.end(), {"scenes", "app"});
  std::vector<std::string> everythingButEngine = everythingAboveEngine;
  everythingButEngine.push_back("serve");
  const struct {
    std::vector<std::string> folders;
    std::vector<std::string> forbidden;
  } rules[] = {
      {{"engine"}, everythingButEngine},
      // The local web server runs nginx and php-fpm for any caller; it knows no game.
      {{"serve"}, everythingAboveEngine},
      {{"state", "content", "services"},
       {"board", "media", "frontend", "catalog", "netplay", "session", "authoring", "scenes",
        "app"}},
      {{"session"}, {"catalog", "services", "netplay", "authoring", "scenes", "app"}},
      {kGameFolders, {"scenes", "app", "serve"}},
      {{"scenes"}, {"app"}},
  };
  ASSERT_TRUE(fs::exists(kSource / "engine")) << kSource;
  for (const auto& rule : rules)
    for (const std::string& folder : rule.folders)
      for (const auto& [file, included] : includesOf(folder)) {
        const std::string top = included.substr(0, included.find('/'));
        for (const std::string& no : rule.forbidden)
          EXPECT_NE(top, no) << file << " includes " << included;
      }
}

// Scene names are written once, in state/scene_names.h: a literal name elsewhere in the code
// (outside comments) would load a scene that may since have been renamed.
TEST(Walls, SceneNamesAreWrittenOnlyInTheirHeader) {
  static const std::regex named(R"re(=\s*"(\w+)";)re");
  const std::string header = slurp(kSource / "state" / "scene_names.h");
  std::vector<std::string> names;
  for (std::sregex_iterator m(header.begin(), header.end(), named), end; m != end; ++m)
    names.push_back('"' + (*m)[1].str() + '"');
  ASSERT_GE(names.size(), 6u);
  for (const auto& e : fs::recursive_directory_iterator(kSource)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    if (e.path().filename() == "scene_names.h") continue;
    std::istringstream lines(slurp(e.path()));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      const std::string code = line.substr(0, line.find("//"));
      for (const std::string& name : names)
        EXPECT_EQ(code.find(name), std::string::npos)
            << fs::relative(e.path(), kSource).string() << ":" << number << " writes " << name;
    }
  }
}

// Balance's writable fields, read from its header, are all in the list that
// Balance::resetForTests walks (BALANCE_WRITABLE_FIELDS in balance.cpp).
TEST(Walls, TheStoreResetWalksEveryFieldOfBalance) {
  static const std::regex field(R"(static inline (?!const\b|constexpr\b)(.+?)\s+(\w+)\s*[={;])");
  static const std::regex listed(R"(F\((\w+)\))");
  const std::string header = slurp(kSource / "state" / "balance.h");
  const std::string source = slurp(kSource / "state" / "balance.cpp");
  const size_t list = source.find("#define BALANCE_WRITABLE_FIELDS");
  ASSERT_NE(list, std::string::npos);
  const std::string macro = source.substr(list, source.find("\n\n", list) - list);
  std::set<std::string> walked;
  for (std::sregex_iterator m(macro.begin(), macro.end(), listed), end; m != end; ++m)
    walked.insert((*m)[1].str());
  int fields = 0;
  for (std::sregex_iterator m(header.begin(), header.end(), field), end; m != end; ++m) {
    if ((*m)[2].str().ends_with('_')) continue;  // private bookkeeping, reset by hand
    ++fields;
    EXPECT_TRUE(walked.count((*m)[2].str()))
        << "Balance::" << (*m)[2].str() << " is missing from BALANCE_WRITABLE_FIELDS";
  }
  EXPECT_GT(fields, 100);
}

}  // namespace
