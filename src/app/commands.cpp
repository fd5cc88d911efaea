/*
 * Expands one macro table twice: into declarations of two functions for each sub-command, then
 * into the rows of the vector that commands() returns. A row whose functions are defined nowhere
 * therefore fails at link time. The rest refuses bad input: wholeNumber while options are parsed,
 * usageError once a command runs.
 */
#include "app/commands.h"

#include <charconv>
#include <cstdio>

namespace velmora {

// One line per sub-command: name, stem of the two functions of cmd_<name>.cpp (<stem>Options,
// <stem>Run), whether it may open a window, and what it does.
#define VELMORA_COMMANDS(X)                                                                  \
  X("play", play, window, "play one whole game, in the window or headless")                  \
  X("quiz-fix", quizFix, headless, "make every correct answer of a quiz lead to result 3")   \
  X("new", new, headless, "make a game folder to start from")                                \
  X("check", check, headless, "check a game's documents, pictures and sounds")               \
  X("report", report, headless, "the exact and the played balance of a game")                \
  X("publish", publish, headless, "add games to a server tree")                              \
  X("serve", serve, headless, "serve a server tree on this machine over HTTPS")              \
  X("host", host, window, "host a game that other devices join over the network")            \
  X("join", join, window, "join a game hosted on another device")                            \
  X("replay", replay, window, "play a game file again: watch it in the window or verify it") \
  X("hosts", hosts, headless, "list the games open on the local network")

namespace cmd {
// Pasting makes the stem new into newOptions and newRun, so the keyword never stands alone as a
// name.
#define VELMORA_DECLARE(name, stem, mode, summary) \
  void stem##Options(CLI::App& sub);               \
  int stem##Run(const StartOptions& start);
VELMORA_COMMANDS(VELMORA_DECLARE)
#undef VELMORA_DECLARE
}  // namespace cmd

const std::vector<Command>& commands() {
// The fields follow the member order of Command, not that of the table row; reordering the struct
// means reordering them here.
#define VELMORA_ENTRY(name, stem, mode, summary) \
  Command{name, summary, cmd::stem##Options, cmd::stem##Run, CommandMode::mode},
  static const std::vector<Command> table = {VELMORA_COMMANDS(VELMORA_ENTRY)};
#undef VELMORA_ENTRY
  return table;
}

CLI::Validator wholeNumber(long long min, long long max) {
  const std::string range =
      "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // The lambda holds copies, since the validator outlives this call. An empty result means the
  // value is accepted.
  return CLI::Validator(
      [min, max, range](std::string& v) {
        long long n = 0;
        const char* end = v.data() + v.size();
        // The whole text must be used up, so "5x" and an empty value fail here.
        if (auto r = std::from_chars(v.data(), end, n); r.ec == std::errc{} && r.ptr == end)
          return n >= min && n <= max ? std::string() : range + ", not \"" + v + "\"";
        // The second parse only picks the message. With 1 to 10, "2.5" or a number too long for
        // long long gets the range, "abc" gets "not a number".
        double d = 0;
        if (auto r = std::from_chars(v.data(), end, d); r.ec == std::errc{} && r.ptr == end)
          return range + ", not \"" + v + "\"";
        return "not a number: \"" + v + "\" (" + range + ")";
      },
      "");
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "velmora: %s\n", what.c_str());
  return 2;
}

}  // namespace velmora
