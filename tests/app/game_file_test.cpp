// Game files as a player uses them: a game saved at a turn and resumed writes the rest of the
// uninterrupted game's record byte for byte; a file that does not reproduce is named at its
// first wrong turn; a changed game is refused; the reader's bounds hold at their limits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons see the exact bytes on disk. A file that cannot be opened gives
// an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// std::getline drops the newline and makes no extra element for a final one: "a\nb\n" gives two
// lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Takes the half-open range [from, to), clamped to the end of v, and ends each line with a
// newline. It therefore restores the text given to lines() only if that text ended in a newline.
std::string join(const std::vector<std::string>& v, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < v.size(); ++i) s += v[i] + "\n";
  return s;
}

// The temporary stream is destroyed at the end of the statement, so the text is flushed and the
// file closed before the program is started on it.
void write(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class GameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process get
    // the same name, so TearDown() has to empty it for the next one.
    dir = fs::temp_directory_path() / ("velmora-game-file-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The program is started as a child process and inherits this environment, so these settings
    // keep it from opening a real window or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Run {
    // -1 stands for a run that did not exit normally; it can equal neither of the codes the tests
    // expect, 0 and 1.
    int code = -1;
    std::string out, err;
  };
  // The program, headless, with its output in files.
  Run velmora(const std::string& args) {
    // The command goes through the shell. The fixed paths are quoted here, but args goes in bare
    // so that it can hold several options; callers quote the paths in it with path(). Each run
    // overwrites "out" and "err", which is why both are read into the Run before returning.
    const std::string cmd = std::string("'") + VELMORA_BINARY + "' --headless --data-dir '" +
                            (dir / "data").string() + "' " + args + " >'" + (dir / "out").string() +
                            "' 2>'" + (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    Run r;
    // std::system returns a wait status, not the exit code itself: on Linux, exit code 1 arrives
    // as 256.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out");
    r.err = slurp(dir / "err");
    return r;
  }
  // Quoted for the command line only; the test's own file access uses dir / name.
  std::string path(const std::string& name) { return "'" + (dir / name).string() + "'"; }

  fs::path dir;
};

}  // namespace

// Plays each game once without a break, then cuts it at three turns and resumes it. The part's
// file must be a prefix of the whole file, the resumed record must be the suffix of the whole
// record, and the file saved by the resumed game must equal the whole file.
TEST_F(GameFileTest, AGameSavedAtATurnAndResumedWritesTheRestOfItsRecord) {
  const struct {
    std::string play;
  } games[] = {
      {"--game Q73100001 --seats ai,ai --seed 1"},
      {"--game Q73100002 --seats ai,ai,ai --seed 4"},  // quiz points
      {"--game Q73100003 --seats ai,ai,ai,ai --modern --seed 2"},
      {"--game Q73100002 --seats ai,ai --modern --strict --seed 5"},
  };
  for (const auto& g : games) {
    const Run whole =
        velmora("play " + g.play + " --record " + path("whole.jsonl") + " --save " + path("whole"));
    ASSERT_EQ(whole.code, 0) << g.play << whole.err;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(whole.out.rfind("winner: seat ", 0), 0u) << g.play;
    const std::vector<std::string> record = lines(slurp(dir / "whole.jsonl"));
    const std::vector<std::string> file = lines(slurp(dir / "whole"));
    // The file holds a header and then one line per turn, while the record has turns only. Turn n
    // is therefore file[n] but record[n - 1].
    ASSERT_EQ(file.size(), record.size() + 1) << g.play;
    if (g.play.find("Q73100002") != std::string::npos) {
      // Makes sure this game really stored quiz answers; otherwise the cuts below would pass
      // without covering them.
      EXPECT_NE(slurp(dir / "whole").find("\"answers\":["), std::string::npos) << g.play;
    }
    const size_t turns = record.size();
    // The cuts are after the first turn, in the middle and before the last turn: for a game of 40
    // turns, 1, 20 and 39.
    for (const size_t cut : {size_t(1), turns / 2, turns - 1}) {
      const std::string at = g.play + " cut at " + std::to_string(cut);
      const Run part = velmora("play " + g.play + " --stop-after " + std::to_string(cut) +
                               " --save " + path("part"));
      ASSERT_EQ(part.code, 0) << at << part.err;
      EXPECT_EQ(part.out, "stopped: turns " + std::to_string(cut) + "\n") << at;
      // Every finished turn is in the file, as the uninterrupted game wrote it.
      EXPECT_EQ(slurp(dir / "part"), join(file, 0, cut + 1)) << at;
      // On a resumed game --record gets only the turns played from here on, while --save gets the
      // whole game, earlier turns included.
      const Run rest = velmora("play --resume " + path("part") + " --record " + path("rest") +
                               " --save " + path("again"));
      ASSERT_EQ(rest.code, 0) << at << rest.err;
      EXPECT_EQ(rest.out, whole.out) << at;
      // With a cut at 20, turns 1 to 20 are record[0] to record[19], so the rest begins at
      // record[20].
      EXPECT_EQ(slurp(dir / "rest"), join(record, cut, turns)) << at;
      EXPECT_EQ(slurp(dir / "again"), join(file, 0, file.size())) << at;
    }
    const Run verify = velmora("replay " + path("whole"));
    EXPECT_EQ(verify.code, 0) << g.play << verify.err;
    EXPECT_EQ(verify.out, whole.out) << g.play;
  }
}

// Each kind of change to a finished game's file is found at its turn, and says what it is.
TEST_F(GameFileTest, AFileThatDoesNotReproduceNamesItsFirstWrongTurn) {
  ASSERT_EQ(velmora("play --game Q73100002 --seats ai,ai,ai --seed 4 --save " + path("whole")).code,
            0);
  const std::vector<std::string> file = lines(slurp(dir / "whole"));
  // The first turn with a quiz answer, for the tampered answer.
  size_t quiz = 0;
  // Starts after the header, so index 0 is free to mean that no turn with an answer was found.
  for (size_t i = 1; i < file.size() && !quiz; ++i)
    if (file[i].find("\"answers\":[") != std::string::npos) quiz = i;
  ASSERT_GT(quiz, 0u);
  // The (first) number of a field.
  auto numberAt = [](const std::string& line, const std::string& key) {
    // The 3 covers the two quotes and the colon: in "die":4 the number is 6 characters after the
    // opening quote. For an array the position moves past the bracket to its first element. The
    // key must be in the line, as a failed find is not caught.
    const size_t at = line.find("\"" + key + "\":") + key.size() + 3;
    return line[at] == '[' ? at + 1 : at;
  };
  // The line is taken by value, so the original stays intact. The number ends at the next comma or
  // closing bracket, so in an array only the first element changes.
  auto replaced = [&](std::string line, const std::string& key, const std::string& value) {
    const size_t at = numberAt(line, key);
    const size_t end = line.find_first_of(",]}", at);
    return line.replace(at, end - at, value);
  };
  // Turns 1 into 2 and any other number into 1, so the result always differs from the recorded
  // value. std::stoi stops at the first character after the digits.
  auto other = [&](const std::string& line, const std::string& key) {
    const size_t at = numberAt(line, key);
    return std::to_string(std::stoi(line.substr(at)) == 1 ? 2 : 1);
  };
  std::string last = file.back();
  // The field's 10 characters up to the colon plus a one-digit seat make 11.
  last.erase(last.find(",\"winner\""), 11);  // ,"winner":N
  const struct {
    std::string what;
    size_t line;
    std::string changed, reason;
  } cases[] = {
      {"die", 3, replaced(file[3], "die", other(file[3], "die")), "the die shows "},
      {"move", 5, replaced(file[5], "to", "77"), "a move the game cannot make"},
      {"answer", quiz, replaced(file[quiz], "answers", other(file[quiz], "answers")),
       "gives another answer than the file has"},
      {"winner", file.size() - 1, last, "the file's winner is nobody, the game's seat "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> tampered = file;
    tampered[c.line] = c.changed;
    write(dir / "tampered", join(tampered, 0, tampered.size()));
    const Run r = velmora("replay " + path("tampered"));
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    const std::string turn = "velmora: turn " + std::to_string(c.line) + " does not reproduce: ";
    EXPECT_EQ(r.err.rfind(turn, 0), 0u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST_F(GameFileTest, AGameWhoseDocumentsChangedIsRefusedWithOneLine) {
  // The test edits a document, so it plays a copy, named by its path instead of its id.
  const fs::path game = dir / "Q73100001";
  fs::copy(fs::path(VELMORA_ASSETS_DIR) / "Resources" / "Q73100001", game,
           fs::copy_options::recursive);
  const std::string play = "play --game '" + game.string() + "' --seats ai,ai --seed 1 ";
  ASSERT_EQ(velmora(play + "--stop-after 3 --save " + path("part")).code, 0);
  // Resuming works while the copy is unchanged, so the refusal below can come only from the edit.
  ASSERT_EQ(velmora("play --resume " + path("part")).code, 0);
  // The Russian document changes: the hash covers both languages.
  std::ofstream(game / "game_xml_ru.xml", std::ios::app) << "\n";
  const Run r = velmora("play --resume " + path("part"));
  EXPECT_EQ(r.code, 1);
  // Compares the whole of stderr, so a second line would fail too.
  EXPECT_EQ(r.err, "velmora: the game " + game.string() +
                       " has changed since the game file was written: its documents are not "
                       "the ones it was played with\n");
}

TEST_F(GameFileTest, TheReaderRefusesWhatIsNotAGameFileAtItsLine) {
  ASSERT_EQ(
      velmora("play --game Q73100001 --seats ai,ai --seed 1 --stop-after 1 --save " + path("one"))
          .code,
      0);
  const std::vector<std::string> file = lines(slurp(dir / "one"));
  std::string header = file[0];
  const std::string turn = file[1];
  // The longest line taken: the header padded with spaces to the limit, then one more.
  const std::string longest =
      header.substr(0, header.size() - 1) + std::string(4096 - header.size(), ' ') + "}";
  // Replaces the 1 in the first ":1," of the line, which relies on the turn number coming before
  // any other field with that value.
  auto turnNumbered = [&](int n) {
    std::string t = turn;
    return t.replace(t.find(":1,") + 1, 1, std::to_string(n));
  };
  std::string many = header + "\n";
  for (int n = 1; n <= 20001; ++n) many += turnNumbered(n) + "\n";
  // An empty error means the file must be accepted. For a header of h bytes, "longest" has (h - 1)
  // + (4096 - h) + 1 = 4096 bytes; "too long" adds one trailing space, which JSON allows, so only
  // the length is wrong.
  const struct {
    std::string what, text, error;
  } cases[] = {
      {"empty", "", "line 1: the file is empty"},
      {"longest", longest + "\n" + turn + "\n", ""},
      {"too long", longest + " \n" + turn + "\n", "line 1: longer than 4096 bytes"},
      {"not json", header + "\n{\"turn\":1,\n", "line 2: not a JSON object"},
      {"no header", turn + "\n", "line 1: not a game file's header: \"velmora_game\" is missing"},
      {"seat beyond the seats",
       header + "\n" + turn.substr(0, turn.find("\"seat\":")) + "\"seat\":3" +
           turn.substr(turn.find(",\"token\"")) + "\n",
       "line 2: \"seat\" is not a whole number from 1 to 2"},
      {"turn out of order", header + "\n" + turnNumbered(2) + "\n",
       "line 2: turn 2 where turn 1 follows"},
      {"too many turns", many, "line 20002: more than 20000 turns"},
  };
  for (const auto& c : cases) {
    write(dir / "bad", c.text);
    const Run r = velmora("replay " + path("bad"));
    if (c.error.empty()) {
      EXPECT_EQ(r.code, 0) << c.what << r.err;
      continue;
    }
    EXPECT_EQ(r.code, 1) << c.what;
    EXPECT_EQ(r.err, "velmora: " + (dir / "bad").string() + ": " + c.error + "\n") << c.what;
  }
}
