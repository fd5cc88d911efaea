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

// Every process-wide owner outside the store (a `static ... get()` or a `static inline` value)
// is on this list with the reset that puts it back to the start of the process, and that reset
// is named where it runs: in session::resetForTests or, for the folders above session, in the
// owner's own state::ProcessReset. A new singleton fails here until it names its reset.
TEST(Walls, EveryProcessWideOwnerNamesItsReset) {
  struct Owner {
    const char* file;   // under src/
    const char* name;   // the static's name
    const char* reset;  // how it goes back, as written where it runs ("" for constants)
    const char* where;  // the file that runs it, under src/
  };
  const Owner owners[] = {
      {"engine/core/engine.h", "get", "", ""},  // the engine: Engine::reset, by its users
      {"engine/net/http.h", "get", "Client::get().configure(eng::net::Settings{})",
       "session/session.cpp"},
      {"engine/audio/audio_device.h", "get", "", ""},         // the sound device: opened once
      {"engine/ui/event_system.h", "dragThreshold", "", ""},  // tuning constants
      {"engine/ui/keyboard_focus.h", "frameColor", "", ""},
      {"engine/ui/keyboard_focus.h", "frameShade", "", ""},
      {"engine/ui/keyboard_focus.h", "frameWidth", "", ""},
      {"state/build_cache.h", "entries_", "state::BuildCache::clear()", "session/session.cpp"},
      {"state/crp_data.h", "settingsLoaded_", "CrpData::resetForTests()", "session/session.cpp"},
      {"board/game_logic.h", "turnObserver", "GameLogic::turnObserver = nullptr",
       "session/session.cpp"},
      {"board/game_logic.h", "boardRefusedHandler", "GameLogic::boardRefusedHandler = nullptr",
       "session/session.cpp"},
      {"board/my_kubic.h", "scriptedValues", "MyKubic::scriptedValues.clear()",
       "session/session.cpp"},
      {"board/net_link.h", "current", "NetLink::current = nullptr", "session/session.cpp"},
      {"board/turn_script.h", "s_", "board::TurnScript::clear()", "session/session.cpp"},
      {"catalog/seen_dates.h", "get", "state::ProcessReset kReset(\"catalog::SeenDates\"",
       "catalog/seen_dates.cpp"},
      {"netplay/running_game.h", "get", "state::ProcessReset kReset(\"netplay::RunningGame\"",
       "netplay/running_game.cpp"},
      {"engine/ui/graphic.h", "largeTextScale",
       "state::ProcessReset kReset(\"assist::AccessOptions\"", "assist/access_options.cpp"},
      {"assist/narrator.h", "listenHeadless", "state::ProcessReset kReset(\"assist::Narrator\"",
       "assist/narrator.cpp"},
  };
  static const std::regex owner(
      R"((?:static\s+[\w:<>,&*\s]+?\s(get)\s*\(\s*\))|(?:static inline (?!const\b|constexpr\b).+?\s+(\w+)\s*[={;]))");
  std::set<std::pair<std::string, std::string>> found;
  for (const auto& e : fs::recursive_directory_iterator(kSource)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string file = fs::relative(e.path(), kSource).string();
    if (file == "state/balance.h") continue;  // the store: its own reset walks every field
    std::istringstream lines(slurp(e.path()));
    for (std::string line; std::getline(lines, line);) {
      const std::string code = line.substr(0, line.find("//"));
      std::smatch m;
      if (std::regex_search(code, m, owner))
        found.insert({file, m[1].matched ? m[1].str() : m[2].str()});
    }
  }
  std::set<std::pair<std::string, std::string>> listed;
  for (const Owner& o : owners) {
    listed.insert({o.file, o.name});
    EXPECT_TRUE(found.count({o.file, o.name})) << o.file << ": " << o.name << " is gone";
    if (*o.reset) {
      EXPECT_NE(slurp(kSource / o.where).find(o.reset), std::string::npos)
          << o.where << " does not run " << o.reset << " for " << o.file << ": " << o.name;
    }
  }
  for (const auto& [file, name] : found)
    EXPECT_TRUE(listed.count({file, name}))
        << file << ": " << name << " is a process-wide owner without a named reset";
}

}  // namespace
