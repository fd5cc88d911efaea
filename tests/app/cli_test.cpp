// The velmora program as a user runs it: version, help, every refusal of bad usage with its
// one line, headless play with a reproducible record, off-screen screenshots.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands.h"

namespace {

// code stays -1 when the program could not be started or was ended by a signal; no test expects
// that value.
struct Result {
  int code = -1;
  std::string out, err;
};

// Reads in binary so that comparisons are byte for byte; a file that cannot be opened gives "".
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test an empty folder of its own and an environment without display or sound. Tests
// call velmora(), which runs the real program through a shell and returns exit code, standard
// output and standard error separately.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart; within one process
    // TearDown removes the folder before the next test makes it again.
    dir = std::filesystem::temp_directory_path() / ("velmora-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The program inherits these: SDL takes its dummy video driver and OpenAL Soft its null
    // output. Without the two unsetenv calls, PlayWithoutADisplaySaysSoAndPlaysHeadless would
    // depend on the desktop it runs on.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the program with fixed arguments (no user input reaches the shell).
  Result velmora(const std::string& args) {
    // popen gives back standard output only, so standard error goes to a file, which each run
    // overwrites.
    const auto errFile = dir / "stderr.txt";
    const std::string cmd =
        std::string("'") + VELMORA_BINARY + "' " + args + " 2>'" + errFile.string() + "'";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Comes after reading to the end, since pclose waits for a program that may itself be waiting
    // for room in the pipe. Its value is a wait status: on Linux exit code 2 arrives as 512.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(errFile);
    return r;
  }

  std::filesystem::path dir;
};

}  // namespace

// Exit code 2 marks wrong usage. Each case compares the whole of standard error, so a log line
// beside the refusal fails it too. Two wordings are kept apart: "--seed x" is no number, while
// "--seed -1" is one outside the range.
TEST_F(CliTest, EveryRefusalIsOneLineNamingTheOptionAndWhatItAccepts) {
  // Complete by itself, so the option added to it is the only thing to refuse.
  const std::string play = "play --headless --game Q73100001 --seats ai,ai ";
  const struct {
    std::string args, line;
  } cases[] = {
      {"--lang de", "--lang: ru or en, not \"de\""},
      {"--seed x", "--seed: not a number: \"x\" (a whole number from 0 to 18446744073709551615)"},
      {"--seed -1", "--seed: a whole number from 0 to 18446744073709551615, not \"-1\""},
      {"--size 0x0", "--size: WxH with W and H from 1 to 8192, not \"0x0\""},
      {"--after x", "--after: not a number: \"x\" (seconds from 0 to 3600)"},
      {"--after 3601", "--after: seconds from 0 to 3600, not \"3601\""},
      {"serve --port http", "--port: not a number: \"http\" (a whole number from 1 to 65535)"},
      {"report Q73100001 --seats 5", "--seats: a whole number from 2 to 4, not \"5\""},
      {"report Q73100001 --seed x", "--seed: not a number: \"x\" (S, seed of the played games)"},
      {"--data-dir",
       "--data-dir needs a value: DIR, folder of the settings file (default: "
       "$XDG_DATA_HOME/velmora)"},
      {"--no-such-option",
       "unknown argument --no-such-option (velmora --help lists the commands and options)"},
      {"fly", "unknown argument fly (velmora --help lists the commands and options)"},
      {"--screenshot x.png", "--screenshot needs --scene NAME"},
      {"--scene demo_ui --click x", "--click needs --scene NAME --screenshot FILE"},
      {"--scene 003_Menu --screenshot x.png --after 0.2 --click canvasPlayers/backButton",
       "--click: no shown, interactable button or toggle at canvasPlayers/backButton"},
      {"--scene no_such_scene", "--scene: no scene named no_such_scene"},
      {"--scene demo_ui " + play, "--scene opens a scene without a command, not with play"},
      {"play --headless --seats ai,ai", "--game is required: ID_OR_FOLDER, or --resume FILE"},
      {"play --headless --game Q73100001 --seats ai",
       "--seats: 2 to 4 seats of ai or person separated by commas, not \"ai\""},
      {"play --headless --game Q73100001 --seats ai,ai,ai,ai,ai",
       "--seats: 2 to 4 seats of ai or person separated by commas, not \"ai,ai,ai,ai,ai\""},
      {"--headless play --game Q73100001 --seats ai,robot",
       "--seats: 2 to 4 seats of ai or person separated by commas, not \"ai,robot\""},
      {"--headless play --game Q73100001 --seats ai,person",
       "--seats: headless play takes ai seats only, not ai,person"},
      {play + "--dice 3,7", "--dice: die values 1 to 6 separated by commas, not \"3,7\""},
      {play + "--dice 3,,4", "--dice: die values 1 to 6 separated by commas, not \"3,,4\""},
      {play + "--lang de", "--lang: ru or en, not \"de\""},
      {play + "--record", "--record needs a value: FILE, write one JSON line per finished turn"},
      {play + "--fast", "unknown argument --fast (velmora --help lists the commands and options)"},
      {"quiz-fix only-one",
       "OUT is required: FILE, where to write it with every correct answer leading to result 3"},
      {"help nope",
       "help: no command named nope; the commands are play, quiz-fix, new, check, report, publish, "
       "serve, host, join, replay, hosts"},
  };
  for (const auto& c : cases) {
    const Result r = velmora(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err, "velmora: " + c.line + "\n") << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST_F(CliTest, VersionAndHelpOfTheProgramAndOfACommand) {
  // The option works before a command and after one; the play form must print the version instead
  // of asking for the missing --game.
  for (const char* args : {"--version", "play --version"}) {
    const Result v = velmora(args);
    EXPECT_EQ(v.code, 0);
    EXPECT_EQ(v.out, "velmora 3.08\n");
  }
  const Result h = velmora("--help");
  EXPECT_EQ(h.code, 0);
  // Every command's usage line lists all its options, with plain value names.
  for (const char* part :
       {"--data-dir DIR", "--config FILE", "velmora quiz-fix IN OUT\n",
        "velmora report GAME [--seats N] [--strict] [--modern] [--games G] [--jobs J] [--seed S] "
        "[--fair-die] [--json] [--quiet] [--plot DIR]\n",
        "velmora serve [--port PORT] [--tree DIR]",
        "velmora join [ADDRESS[:PORT]] [--internet CODE] [--name NAME]"})
    EXPECT_NE(h.out.find(part), std::string::npos) << part;
  EXPECT_EQ(velmora("help").out, h.out);
  const Result p = velmora("help play");
  EXPECT_EQ(p.code, 0);
  EXPECT_NE(p.out.find("Usage: velmora play [--game ID_OR_FOLDER] [--seats LIST]"),
            std::string::npos)
      << p.out;
  EXPECT_NE(p.out.find("--record FILE"), std::string::npos);
  EXPECT_EQ(velmora("play --help").out, p.out);
  // No command's help shows what CLI11 adds to a value's name.
  for (const char* command : {"play", "quiz-fix", "new", "check", "report", "publish", "serve",
                              "host", "join", "replay", "hosts"}) {
    const std::string text = velmora(std::string("help ") + command).out;
    for (const char* internal : {"REQUIRED", ":INT", " in [", ":DIR", ":{"})
      EXPECT_EQ(text.find(internal), std::string::npos) << command << ": " << internal;
  }
}

// Only the second run passes --lang ru, so a record that changed with the interface language could
// fail here too.
TEST_F(CliTest, HeadlessPlayEndsWithAWinnerAndTheSameSeedGivesTheSameRecord) {
  // Shared options stand before or after the command alike.
  const std::string game = " --game Q73100001 --seats ai,ai,ai ";
  const Result a = velmora("--data-dir '" + dir.string() + "' --seed 7 play --headless" + game +
                           "--record '" + (dir / "a.jsonl").string() + "'");
  const Result b = velmora("play" + game + "--record '" + (dir / "b.jsonl").string() +
                           "' --headless --seed 7 --lang ru --data-dir '" + dir.string() + "'");
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  // rfind with position 0 looks at the start only, which makes this a prefix test.
  EXPECT_EQ(a.out.rfind("winner: seat ", 0), 0u);
  const std::string ra = slurp(dir / "a.jsonl");
  // Two missing records would compare equal as "" and "", so emptiness is ruled out first.
  EXPECT_FALSE(ra.empty());
  EXPECT_EQ(ra, slurp(dir / "b.jsonl"));
  EXPECT_NE(ra.find("\"winner\""), std::string::npos);
}

// The command has no --headless: the fixture has removed the display variables, and the program
// has to notice and fall back. The notice is tested as a prefix because log lines may follow it.
TEST_F(CliTest, PlayWithoutADisplaySaysSoAndPlaysHeadless) {
  const Result r = velmora("play --game Q73100002 --seats ai,ai --seed 4");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("winner: seat ", 0), 0u) << r.out;
  EXPECT_EQ(r.err.rfind("velmora: no display found, play runs headless\n", 0), 0u) << r.err;
}

// Exit code 1 stands for correct usage whose work failed. Standard output must stay empty, so no
// winner is announced when the record could not be written.
TEST_F(CliTest, AGameThatCannotBePlayedOrRecordedExitsWithOneAndSaysWhy) {
  // An empty folder named like a game of the collection takes nothing from that game.
  std::filesystem::create_directories(dir / "Q73100001");
  const std::string play = "play --headless --seats ai,ai --seed 1 --game ";
  // The two record cases fail at different moments: /dev/full opens but refuses the data written
  // to it, while the file under "no" cannot be opened because that folder does not exist.
  const struct {
    std::string args, lastLine;
  } cases[] = {
      {play + "NoSuchGame1",
       "the game NoSuchGame1 cannot be read (Download Error); see the log above"},
      {play + "a/b/c",
       "a/b/c: a downloaded game is SERVER/ID, each made of letters, digits, \"_\" and \"-\""},
      {play + "'" + (dir / "Q73100001").string() + "'",
       "the game Q73100001 cannot be read (Download Error); see the log above"},
      {play + "Q73100001 --record /dev/full", "cannot write the record file /dev/full"},
      {play + "Q73100001 --record '" + (dir / "no" / "r.jsonl").string() + "'",
       "cannot write the record file " + (dir / "no" / "r.jsonl").string()},
  };
  for (const auto& c : cases) {
    const Result r = velmora(c.args);
    EXPECT_EQ(r.code, 1) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    // Log lines may come first, so only the last line is compared. Starting at size() - 2 skips
    // the final newline: in "log\nend\n", 8 characters, the search starts at 6, finds the newline
    // at 3, and the line begins at 4. Without an earlier newline the whole text is taken.
    const size_t last = r.err.rfind('\n', r.err.size() - 2);
    EXPECT_EQ(r.err.substr(last == std::string::npos ? 0 : last + 1),
              "velmora: " + c.lastLine + "\n")
        << c.args;
  }
}

TEST_F(CliTest, SceneScreenshotWritesAPicture) {
  const auto png = dir / "ui.png";
  const Result r = velmora("--scene demo_ui --screenshot '" + png.string() + "' --after 0.5");
  EXPECT_EQ(r.code, 0);
  const std::string bytes = slurp(png);
  // An ASSERT, because substr below throws when its start lies beyond the text, as with a missing
  // file. A PNG file has one byte before the letters PNG, hence substr(1, 3).
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

TEST_F(CliTest, AuthorsToolsAnswerWithTheirExitCodes) {
  const std::filesystem::path sample = std::filesystem::path(VELMORA_ASSETS_DIR) / "Resources";
  Result r = velmora("check Q73100003");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Q73100003: 0 errors, 0 warnings"), std::string::npos) << r.out;

  // A copy with a point type that is not a number: exit 1, and publishing it changes nothing.
  const auto bad = dir / "Q73100009";
  std::filesystem::copy(sample / "Q73100003", bad, std::filesystem::copy_options::recursive);
  for (const char* lang : {"ru", "en"}) {
    const auto doc = bad / (std::string("game_xml_") + lang + ".xml");
    std::string text = slurp(doc);
    // Both replacements keep the length, 10 and 14 characters. If the sample no longer holds the
    // searched text, find gives npos and replace throws, which fails the test instead of checking
    // an unchanged copy.
    text.replace(text.find("<struct>0;"), 10, "<struct>x;");
    // The id follows the new folder name, which leaves the point type as the change to be found,
    // once in each language's document: the 2 errors expected below.
    text.replace(text.find("<id>Q73100003<"), 14, "<id>Q73100009<");
    std::ofstream(doc, std::ios::binary) << text;
  }
  r = velmora("check '" + bad.string() + "' --json");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("\"errors\": 2"), std::string::npos) << r.out;
  const auto tree = dir / "tree";
  r = velmora("publish '" + bad.string() + "' --tree '" + tree.string() + "' --server demo");
  EXPECT_EQ(r.code, 1);
  // The refused game must leave no tree behind, not even an empty folder.
  EXPECT_FALSE(std::filesystem::exists(tree));

  r = velmora("publish '" + (sample / "Q73100003").string() + "' --tree '" + tree.string() +
              "' --server demo");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(tree / "Velmora/Servers/demo/Q73100003/game_sprite.jpg"));

  r = velmora("report Q73100003 --games 8 --jobs 2 --json");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"available\": true"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"games\": 8"), std::string::npos) << r.out;

  // A game of a server, in local mode the packaged tree's: checked and reported as any other.
  r = velmora("check adventure/W20001");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("W20001: 0 errors"), std::string::npos) << r.out;
  r = velmora("report adventure/W20001 --seats 2 --games 8 --jobs 2 --json");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"games\": 8"), std::string::npos) << r.out;
  r = velmora("check adventure/W29999");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "velmora: adventure/W29999: the packaged server tree has no such game\n");
}

TEST_F(CliTest, QuietKeepsOnlyErrorsAndVerboseAddsWhereThingsAre) {
  const std::string play = " play --headless --game Q73100001 --seats ai,ai --seed 1";
  const struct {
    const char* flag;
    bool turnLines, folders;
  } cases[] = {{"-q", false, false}, {"", true, false}, {"-v", true, true}};
  for (const auto& c : cases) {
    const Result r = velmora(std::string(c.flag) + play);
    EXPECT_EQ(r.code, 0) << c.flag;
    EXPECT_EQ(r.out.rfind("winner: seat ", 0), 0u) << c.flag;
    // Compares presence with the expected bool, so a line that should be absent fails as well. The
    // text means "end of turn 1", and its newline keeps turns 10 to 19 from matching.
    EXPECT_EQ(r.err.find("конец хода 1\n") != std::string::npos, c.turnLines) << c.flag;
    EXPECT_EQ(r.err.find(", state folder ") != std::string::npos, c.folders) << c.flag;
  }
}

// Calls the validator directly, without starting the program. "1.5" counts as a number outside the
// accepted ones, while "8080x" and "" are no numbers at all.
TEST(WholeNumber, RefusesWhatIsNoNumberApartFromANumberOutOfRange) {
  const struct {
    const char* value;
    std::string refusal;
  } cases[] = {
      {"1", ""},
      {"65535", ""},
      {"0", "a whole number from 1 to 65535, not \"0\""},
      {"65536", "a whole number from 1 to 65535, not \"65536\""},
      {"1.5", "a whole number from 1 to 65535, not \"1.5\""},
      {"8080x", "not a number: \"8080x\" (a whole number from 1 to 65535)"},
      {"", "not a number: \"\" (a whole number from 1 to 65535)"},
  };
  const CLI::Validator check = velmora::wholeNumber(1, 65535);
  for (const auto& c : cases) {
    // CLI11 validators take a modifiable string, so the constant is copied first; an accepted
    // value gives "".
    std::string value = c.value;
    EXPECT_EQ(check(value), c.refusal) << c.value;
  }
}

TEST_F(CliTest, ServeOnATakenPortExitsWithOneAndSaysWhy) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still 0 from the initialiser, so the system picks a free port; getsockname then
  // tells which one, in network byte order.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 1), 0);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  const Result r = velmora("serve --port " + std::to_string(port));
  // Closed only after the run: the port has to stay taken while the program tries it.
  close(s);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "velmora: serve: port " + std::to_string(port) +
                       " on 127.0.0.1 is taken by another program\n");
  EXPECT_EQ(r.out.find("Serving"), std::string::npos) << r.out;
}

// velmora() waits for the program to end, so the option must print and exit instead of serving.
// The port and folder given here have to turn up in the listen and root lines.
TEST_F(CliTest, ServePrintsTheNginxConfigurationItRunsAsATemplate) {
  const Result r = velmora("serve --print-nginx-config --port 8443 --tree '" + dir.string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  for (const std::string& part :
       std::vector<std::string>{"listen 127.0.0.1:8443 ssl http2;", "root " + dir.string() + ";",
                                "location = /Velmora/Scripts/sendreport.php {",
                                "fastcgi_pass unix:/run/php/php-fpm.sock;"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// The steps build on each other: the folder made by new is checked and then played by its path.
// The last call names a language other than ru and en and is refused as wrong usage, exit code 2.
TEST_F(CliTest, ANewGameChecksCleanAndPlaysHeadless) {
  Result r = velmora("new HNEW00001 --dir '" + dir.string() + "' --quiz");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("made " + (dir / "HNEW00001").string() + ": 20 points and a quiz"),
            std::string::npos)
      << r.out;
  r = velmora("check '" + (dir / "HNEW00001").string() + "'");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("HNEW00001: 0 errors, 0 warnings"), std::string::npos) << r.out;
  r = velmora("--headless play --game '" + (dir / "HNEW00001").string() + "' --seats ai,ai");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("winner: seat"), std::string::npos) << r.out;
  r = velmora("new HNEW00002 --dir '" + dir.string() + "' --lang en,de");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("ru, en or both separated by a comma, not \"en,de\""), std::string::npos)
      << r.err;
}

// Rests on velmora() sending standard error to a file, which is no terminal. The 200 given with
// --games has to come back in the report's text.
TEST_F(CliTest, AReportShowsNoProgressWhenStandardErrorIsNoTerminal) {
  const Result r = velmora("report Q73100003 --games 200 --jobs 2 --fair-die");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("games/s"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("As played (200 games, a fair die, "), std::string::npos) << r.out;
}
