// Damaged and hostile game folders, played by the real program: each ends within seconds
// with its exit code and a message naming what was refused, never with a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string output;  // standard output and standard error
};

Outcome velmora(const std::string& args) {
  const std::string cmd = std::string("'") + VELMORA_BINARY + "' " + args + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string nested(size_t levels) {
  return repeat("<a>", levels) + "x" + repeat("</a>", levels);
}

// Replaces the text of the first <tag> element of a document.
void setElement(const fs::path& file, const std::string& tag, const std::string& value) {
  std::string doc = slurp(file);
  const size_t open = doc.find("<" + tag + ">");
  const size_t close = doc.find("</" + tag + ">", open);
  ASSERT_NE(open, std::string::npos) << tag;
  doc.replace(open + tag.size() + 2, close - open - tag.size() - 2, value);
  spit(file, doc);
}

class HostilePackages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velmora-hostile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A copy of the sample quiz game under the name `id`, changed by `damage`.
  fs::path package(const std::string& id, const std::function<void(const fs::path&)>& damage) {
    const fs::path game = dir / id;
    fs::copy(fs::path(VELMORA_ASSETS_DIR) / "Resources" / "Q73100002", game,
             fs::copy_options::recursive);
    damage(game);
    return game;
  }

  Outcome play(const fs::path& game) {
    return velmora("--data-dir '" + dir.string() + "' play --headless --game '" + game.string() +
                   "' --seats ai,ai --seed 3");
  }

  fs::path dir;
};

struct Case {
  const char* id;
  std::function<void(const fs::path&)> damage;
  int code;
  const char* message;
};

}  // namespace

TEST_F(HostilePackages, EachEndsWithItsExitCodeAndMessage) {
  const Case cases[] = {
      {"deepname",
       [](const fs::path& g) { setElement(g / "game_xml_en.xml", "gamename", nested(140000)); },
       1, "game_xml_en: elements nested deeper than 64 levels"},
      {"deepquiz",
       [](const fs::path& g) { setElement(g / "quiz_xml_en.xml", "quizquest", nested(140000)); },
       1, "quiz_xml_en: elements nested deeper than 64 levels"},
      // Nesting within the limit is read as the text it holds.
      {"deepok",
       [](const fs::path& g) { setElement(g / "game_xml_en.xml", "gamename", nested(60)); }, 0,
       "winner: seat "},
  };
  for (const Case& c : cases) {
    const Outcome r = play(package(c.id, c.damage));
    EXPECT_EQ(r.code, c.code) << c.id << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.id << "\n" << r.output;
  }
}

TEST_F(HostilePackages, QuizFixRefusesDeepNestingBeforeWritingAnything) {
  const fs::path in = dir / "deep.xml", out = dir / "out.xml";
  spit(in, "<quiz><quizquestvar><quizquest>" + nested(5000) + "</quizquest></quizquestvar></quiz>");
  const Outcome r = velmora("quiz-fix '" + in.string() + "' '" + out.string() + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("elements nested deeper than 64 levels"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(out));
}
