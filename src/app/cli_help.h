// How the command line reads in its help: plain value names ("GAME", "PORT", "DIR"), and one
// usage line per command made from the options it binds, so a new option shows up by itself.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace velmora {

// The name of an option's value as the help shows it, empty for a flag. A check's own
// description would be appended to it ("INT:INT in [1 - 65535]"): checks describe nothing
// (`.description("")`) and say what they accept when they refuse a value.
std::string valueName(const CLI::Option& o);

// Every option and argument of a command in one line:
// "velmora report GAME [--seats N] [--strict] ... [--plot DIR]". Required options stand
// bare, the others in brackets; a repeatable value ends in "...".
std::string usageLine(const CLI::App& command, const std::string& program = "velmora");

// The formatter of every help text: value names only (no "REQUIRED", no check descriptions),
// a command's usage line in place of CLI11's "[OPTIONS]" summary.
std::shared_ptr<CLI::Formatter> plainFormatter();

}  // namespace velmora
