/*
 * Builds the table of sub-commands from a single list. VELMORA_COMMANDS is expanded twice: once to
 * declare two functions for each row, and once to turn the rows into the Command entries that
 * commands() returns. The stem is pasted into the function names and the mode is used as an
 * enumerator of CommandMode, so a misspelt mode fails to compile and a missing function fails to
 * link. The order of the rows is the order of the table.
 */
#include "app/commands.h"

#include <cstdio>

namespace velmora {

// One line per sub-command: name, stem of the two functions of cmd_<name>.cpp (<stem>Options,
// <stem>Run), whether it may open a window, and its usage line.
#define VELMORA_COMMANDS(X)                                                               \
  X("play", play, window,                                                                 \
    "--game ID_OR_FOLDER --seats ai,ai[,ai[,ai]] [--modern] [--strict] [--auto] "         \
    "[--dice 3,5,1,...] [--record FILE]")                                                 \
  X("quiz-fix", quizFix, headless, "IN OUT")                                              \
  X("check", check, headless, "GAME [--json]")                                            \
  X("report", report, headless,                                                           \
    "GAME [--seats N] [--strict] [--modern] [--games G] [--jobs J] [--seed S] "           \
    "[--json] [--plot DIR]")                                                              \
  X("publish", publish, headless, "GAME_DIR... --tree DIR --server ID [--name TEXT]")     \
  X("serve", serve, headless, "[--port N] [--tree DIR] [--write-config FILE]")            \
  X("host", host, window,                                                                 \
    "--game ID_OR_FOLDER --seats net,ai[,...] [--port N] [--bind ADDRESS] [--name NAME] " \
    "[--modern] [--strict] [--auto] [--record FILE]")                                     \
  X("join", join, window,                                                                 \
    "ADDRESS[:PORT] --name NAME [--game ID_OR_FOLDER] [--seat ai] [--record FILE]")

namespace cmd {
// For the row with stem quizFix this declares quizFixOptions and quizFixRun. The declarations
// stand in namespace cmd, so the definitions must stand there too, outside any unnamed namespace.
#define VELMORA_DECLARE(name, stem, mode, usage) \
  void stem##Options(CLI::App& sub);             \
  int stem##Run(const StartOptions& start);
VELMORA_COMMANDS(VELMORA_DECLARE)
#undef VELMORA_DECLARE
}  // namespace cmd

const std::vector<Command>& commands() {
#define VELMORA_ENTRY(name, stem, mode, usage) \
  Command{name, usage, cmd::stem##Options, cmd::stem##Run, CommandMode::mode},
  // Built on the first call and kept until the program ends, so the returned reference and
  // pointers to its entries stay valid.
  static const std::vector<Command> table = {VELMORA_COMMANDS(VELMORA_ENTRY)};
#undef VELMORA_ENTRY
  return table;
}

// Returning the code lets a command print and leave in one statement: return usageError(...).
int usageError(const std::string& what) {
  std::fprintf(stderr, "velmora: %s\n", what.c_str());
  return 2;
}

}  // namespace velmora
