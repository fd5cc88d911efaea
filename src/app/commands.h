// The sub-commands of the program, one table of them over one parser of the shared options.
//
// Adding a sub-command takes one file and one table line:
//   1. src/app/cmd_<name>.cpp defines, in namespace velmora::cmd,
//        void <stem>Options(CLI::App& sub);        // binds its own options and arguments
//        int <stem>Run(const StartOptions& start); // runs after start-up, returns the exit code
//      keeping the values it binds in its own file (an unnamed namespace).
//   2. One line in VELMORA_COMMANDS of commands.cpp: name, stem, window or headless, summary.
// The help's usage line, the man page and the shell completion are made from the options the
// command binds (app/cli_help.h, app/cli_docs.h): nothing else lists them.
// A check that refuses a value throws CLI::ValidationError with what is accepted; the front
// prints it as one line and exits 2. A refusal found while running is the command's own
// one-line message and exit code 2 (see usageError).
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "app/start_up.h"

namespace velmora {

// Whether a command may open a window. A headless command never does; a window command on a
// machine without a display runs headless and says so.
enum class CommandMode { headless, window };

struct Command {
  const char* name;
  const char* summary;  // what it does, a few words for the help and the man page
  void (*options)(CLI::App& sub);
  int (*run)(const StartOptions& start);
  CommandMode mode;
};

// Every sub-command, in the order the help lists them.
const std::vector<Command>& commands();

// A check for a whole number from min to max. What is no number at all is refused with
// "not a number"; a number out of range or with a fraction with the range.
CLI::Validator wholeNumber(long long min, long long max);

// Prints "velmora: WHAT" on standard error and returns 2, the exit code of bad usage.
int usageError(const std::string& what);

}  // namespace velmora
