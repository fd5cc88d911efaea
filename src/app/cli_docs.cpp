/*
 * Turns the CLI11 parser of the program into a man page, a bash completion and a zsh completion,
 * and writes the three texts into a folder. Each generator walks the same lists: the named
 * commands, the options with a non-empty group, and the program's options that also work beside a
 * command. valuesOf decides once what may follow an option, and bashValues and zshAction put that
 * answer into the syntax of their shell. The parser is only read, through CliDocs::app, which has
 * to be set before a generator is called.
 */
#include "app/cli_docs.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "app/cli_help.h"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// ---- What the parser holds ----

std::vector<const CLI::App*> commandsOf(const CLI::App& app) {
  std::vector<const CLI::App*> out;
  // The empty filter asks CLI11 for every defined subcommand; the overload without an argument
  // gives only those parsed on the current command line. CLI11 keeps option groups as subcommands
  // without a name, and those are nothing a user can type.
  for (const CLI::App* sub : app.get_subcommands({}))
    if (!sub->get_name().empty()) out.push_back(sub);
  return out;
}

// The options a reader sees: not the hidden ones (an empty group).
std::vector<const CLI::Option*> shownOptions(const CLI::App& app) {
  std::vector<const CLI::Option*> out;
  for (const CLI::Option* o : app.get_options())
    if (!o->get_group().empty()) out.push_back(o);
  return out;
}

// The comparison uses the one preferred name, dashes included: the first long name, or the short
// one if there is no long name. An option with both "-x" and "--long" therefore has to be listed
// in CliDocs::commandless as "--long".
bool commandless(const CliDocs& d, const CLI::Option& o) {
  return std::find(d.commandless.begin(), d.commandless.end(), o.get_name(false, false)) !=
         d.commandless.end();
}

// The options of the program that stand before or after any command.
std::vector<const CLI::Option*> sharedOptions(const CliDocs& d) {
  std::vector<const CLI::Option*> out;
  for (const CLI::Option* o : shownOptions(*d.app))
    if (!commandless(d, *o)) out.push_back(o);
  return out;
}

// CLI11 marks an option that takes any number of values with this very large maximum. An option
// with a fixed count, such as two values, stays below it and is not shown as repeatable.
bool repeatable(const CLI::Option& o) {
  return o.get_expected_max() >= CLI::detail::expected_max_vector_size;
}

// Every name of an option: "-h", "--help".
std::vector<std::string> namesOf(const CLI::Option& o) {
  std::vector<std::string> out;
  for (const std::string& s : o.get_snames()) out.push_back("-" + s);
  for (const std::string& l : o.get_lnames()) out.push_back("--" + l);
  return out;
}

// ---- What a value can be ----

enum class Kind { none, file, dir, game, words };
// words is filled for Kind::words and Kind::game; for a game a folder is accepted beside the
// listed identifiers. The other kinds leave it empty, as the shell finds files and folders by
// itself.
struct Values {
  Kind kind = Kind::none;
  std::vector<std::string> words;
};

// The seat lists of 2 to 4 seats over the given kinds: "ai,ai", "ai,person", ...
std::vector<std::string> seatLists(const std::vector<std::string>& kinds) {
  // last holds the lists that are one seat shorter than those of the current round, starting with
  // the bare kinds. Two kinds give 4, 8 and 16 lists in the three rounds, 28 in all.
  std::vector<std::string> out, last = kinds;
  for (int seats = 2; seats <= 4; ++seats) {
    std::vector<std::string> next;
    for (const std::string& head : last)
      for (const std::string& k : kinds) next.push_back(head + "," + k);
    // The copy into out has to come before the move, which gives the contents of next away.
    out.insert(out.end(), next.begin(), next.end());
    last = std::move(next);
  }
  return out;
}

// An empty text gives no items and a separator at the end adds none, but an empty item between two
// separators is kept: "a||b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, by);) out.push_back(item);
  return out;
}

// The first rule that fits wins: the table of known values, then a value name that spells out its
// choices, then the fixed value names. A flag or a value name not handled here ends as Kind::none,
// so a new value name completes to nothing until it gets a rule.
Values valuesOf(const CliDocs& d, const CLI::App& command, const CLI::Option& o) {
  // Values that only the command's checks know.
  static const std::map<std::string, std::vector<std::string>> known = {
      {"play --seats", seatLists({"ai", "person"})},
      {"host --seats", seatLists({"net", "ai"})},
      {"report --seats", {"2", "3", "4"}},
      {"join --seat", {"ai", "person"}},
  };
  // The key is the command's name, a space and the option's preferred name, as in "host --seats".
  // A table entry spelled with a short name would not be found if the option also has a long one.
  if (auto it = known.find(command.get_name() + " " + o.get_name(false, false)); it != known.end())
    return {Kind::words, it->second};
  const std::string value = valueName(o);
  // A value name "A|B" is its own list of choices and gives the words "A" and "B".
  if (value.find('|') != std::string::npos) return {Kind::words, split(value, '|')};
  if (value == "ID_OR_FOLDER" || value == "GAME") return {Kind::game, d.games};
  if (value == "COMMAND") {
    Values names{Kind::words, {}};
    // The names come from the whole program, not from the command that owns the option, so every
    // command can be completed here.
    for (const CLI::App* c : commandsOf(*d.app)) names.words.push_back(c->get_name());
    return names;
  }
  if (value == "DIR" || value == "GAME_DIR") return {Kind::dir, {}};
  if (value == "FILE") return {Kind::file, {}};
  return {};
}

std::string joined(const std::vector<std::string>& words, const char* by = " ") {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : by) + w;
  return out;
}

// ---- The man page ----

std::string roff(const std::string& text) {
  // A backslash starts an escape in roff and has to be written as "\e". A plain hyphen may be
  // typeset as a typographic one, which no longer works when copied into a shell, so "--json"
  // becomes "\-\-json".
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // roff reads a line that begins with a dot or an apostrophe as a request and would drop it from
  // the page. The zero-width "\&" in front makes it ordinary text.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// After .TP roff takes exactly one line as the tag and indents what follows, so the names and the
// value must stay on one line, with the description on the next. An option --port with the value
// PORT gives the tag "\fB\-\-port\fR \fIPORT\fR".
void manOptions(std::ostream& out, const std::vector<const CLI::Option*>& options) {
  for (const CLI::Option* o : options) {
    out << ".TP\n";
    std::string names;
    for (const std::string& n : namesOf(*o))
      names += (names.empty() ? "" : ", ") + ("\\fB" + roff(n) + "\\fR");
    // A positional argument is shown by its own name in italics, which replaces whatever was
    // collected above, and gets no value name behind it.
    if (o->get_positional()) names = "\\fI" + roff(o->get_name(true, false)) + "\\fR";
    const std::string value = valueName(*o);
    if (!value.empty() && !o->get_positional())
      names += " \\fI" + roff(value) + "\\fR" + (repeatable(*o) ? " ..." : "");
    out << names << "\n" << roff(o->get_description()) << "\n";
  }
}

// ---- bash ----

std::string bashValues(const Values& v) {
  // The returned text is a shell statement that reads $cur, so it works only inside the generated
  // _velmora function. compgen keeps the candidates that begin with $cur, and the "--" stops a
  // word with a leading dash from being taken as an option of compgen.
  switch (v.kind) {
    case Kind::file:
      return "COMPREPLY=($(compgen -f -- \"$cur\"))";
    case Kind::dir:
      return "COMPREPLY=($(compgen -d -- \"$cur\"))";
    case Kind::game:
      return "COMPREPLY=($(compgen -W \"" + joined(v.words) +
             "\" -- \"$cur\") $(compgen -d -- \"$cur\"))";
    case Kind::words:
      return "COMPREPLY=($(compgen -W \"" + joined(v.words) + "\" -- \"$cur\"))";
    case Kind::none:
      break;
  }
  // An empty reply offers nothing, which is right for free values such as a name or a number.
  return "COMPREPLY=()";
}

// ---- zsh ----

// Text inside single quotes, and inside an option's [description].
std::string zq(const std::string& text) {
  // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
  // quote added and the string reopened: "it's" becomes "it'\''s". Brackets and colons separate
  // the parts of an _arguments spec and need a backslash to count as text.
  std::string out;
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else if (c == '[' || c == ']' || c == ':' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;
  }
  return out;
}

// The result is the action, the last field of an _arguments spec. Braces hold code to run, here
// the identifiers followed by folders, and parentheses hold a fixed list of words.
std::string zshAction(const Values& v) {
  switch (v.kind) {
    case Kind::file:
      return "_files";
    case Kind::dir:
      return "_files -/";
    case Kind::game:
      return "{compadd -- " + joined(v.words) + "; _files -/}";
    case Kind::words:
      return "(" + joined(v.words) + ")";
    case Kind::none:
      break;
  }
  // A single space tells _arguments that a value is expected but cannot be completed. zsh then
  // shows the value's name and no matches.
  return " ";
}

// Gives one quoted spec per name, separated by spaces, so an option with "-h" and "--help" yields
// two. A positional argument has one spec without a name.
std::string zshSpec(const CliDocs& d, const CLI::App& command, const CLI::Option& o) {
  const Values v = valuesOf(d, command, o);
  const std::string value = valueName(o);
  if (o.get_positional()) {
    const std::string name = zq(value.empty() ? o.get_name(true, false) : value);
    // "*:" takes all remaining arguments, ":" a required one and "::" an optional one. Repeatable
    // is tested first, so a required repeatable argument also gets "*:".
    const std::string lead = repeatable(o) ? "*:" : o.get_required() ? ":" : "::";
    return "'" + lead + name + ":" + zshAction(v) + "'";
  }
  std::string out;
  for (const std::string& n : namesOf(o)) {
    // Without the leading star zsh stops offering an option once it is on the line. A flag gets no
    // value part, which tells zsh that the next word is not its value.
    std::string spec = (repeatable(o) ? "*" : "") + n + "[" + zq(o.get_description()) + "]";
    if (!value.empty()) spec += ":" + zq(value) + ":" + zshAction(v);
    out += (out.empty() ? "" : " ") + ("'" + spec + "'");
  }
  return out;
}

}  // namespace

std::vector<std::string> gameIdentifiers(const fs::path& resources) {
  std::vector<std::string> ids;
  std::error_code ec;
  // The error code keeps a folder that is missing or cannot be opened from throwing: the loop then
  // has no entries and the list stays empty.
  for (const auto& e : fs::directory_iterator(resources, ec))
    if (e.is_directory(ec) && fs::exists(e.path() / "game_xml_en.xml", ec))
      ids.push_back(e.path().filename().string());
  // The order of directory entries is unspecified; sorting keeps the generated files the same from
  // one build to the next.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string manPage(const CliDocs& d) {
  std::ostringstream out;
  const CLI::App& app = *d.app;
  out << ".\\\" The man page of velmora, made by velmora --write-docs from its command line.\n"
      << ".TH VELMORA 1 \"\" \"velmora " << d.version << "\" \"User Commands\"\n"
      << ".SH NAME\nvelmora \\- play roll\\-and\\-move board games\n"
      << ".SH SYNOPSIS\n.B velmora\n[\\fIOPTIONS\\fR]\n";
  // roff would fill the usage lines into one paragraph; .br starts each on a line of its own.
  for (const CLI::App* c : commandsOf(app)) out << ".br\n" << roff(usageLine(*c)) << "\n";
  out << ".SH DESCRIPTION\n"
      << roff(app.get_description()) << "\n"
      << "A game is a folder with a document per language, a board picture, pictures, sounds\n"
         "and an optional quiz. Up to four seats (a person or the computer) share one device;\n"
         "the first token to reach the final point wins.\n"
      << ".PP\nWithout a command, \\fBvelmora\\fR opens its window; without a display it plays\n"
         "a demo game between four computer seats headless. The options before a command\n"
         "also stand after it.\n"
      << ".SH OPTIONS\n";
  manOptions(out, shownOptions(app));
  out << ".SH COMMANDS\n";
  for (const CLI::App* c : commandsOf(app)) {
    // The full stop is added here, so the descriptions of commands are written without one.
    out << ".SS " << c->get_name() << "\n"
        << roff(c->get_description()) << ".\n.PP\n"
        << roff(usageLine(*c)) << "\n";
    std::vector<const CLI::Option*> options;
    // CLI11 gives the commands a help option of their own, which would otherwise be repeated in
    // every section.
    for (const CLI::Option* o : shownOptions(*c))
      if (o != c->get_help_ptr()) options.push_back(o);
    manOptions(out, options);
  }
  out << ".SH ENVIRONMENT\n"
      << ".TP\n.B VELMORA_ASSETS\nThe folder holding the assets (\\fIResources/\\fR and "
         "\\fIservers/\\fR). Without it,\nvelmora looks beside the program and in "
         "\\fI../share/velmora/assets\\fR relative to it.\n"
      << ".TP\n.B XDG_DATA_HOME\nThe settings file lives in \\fI$XDG_DATA_HOME/velmora\\fR "
         "(default \\fI~/.local/share/velmora\\fR).\n"
      << ".TP\n.B XDG_STATE_HOME\nThe window's place and size, the servers' seen dates and the "
         "log of a run\nwithout a terminal live in \\fI$XDG_STATE_HOME/velmora\\fR (default "
         "\\fI~/.local/state/velmora\\fR).\n"
      << ".TP\n.B XDG_CONFIG_HOME\nThe configuration file is "
         "\\fI$XDG_CONFIG_HOME/velmora/velmora.toml\\fR.\n"
      << ".TP\n.B XDG_CACHE_HOME\nDownloaded games are kept in "
         "\\fI$XDG_CACHE_HOME/velmora\\fR.\n"
      << ".SH EXIT STATUS\n0 success; 1 the game or package cannot be played or a file cannot "
         "be written;\n2 bad usage.\n";
  return out.str();
}

// The generated function works in three steps: it finds the command among the words before the
// cursor, completes a value if the previous word is an option that takes one, and otherwise offers
// options, command names or the command's argument.
std::string bashCompletion(const CliDocs& d) {
  const CLI::App& app = *d.app;
  const auto commands = commandsOf(app);
  std::vector<std::string> names, shared;
  for (const CLI::App* c : commands) names.push_back(c->get_name());
  for (const CLI::Option* o : sharedOptions(d))
    for (const std::string& n : namesOf(*o)) shared.push_back(n);
  // all is offered while no command has been typed; shared leaves out the commandless options and
  // is joined to each command's own.
  std::vector<std::string> all;
  for (const CLI::Option* o : shownOptions(app))
    for (const std::string& n : namesOf(*o)) all.push_back(n);

  std::ostringstream out;
  // The shell loop starts behind the program's name and stops before the word under the cursor, so
  // a command still being typed does not count as chosen.
  out << "# bash completion of velmora, made by velmora --write-docs from its command line.\n"
      << "_velmora() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "  local command= i\n"
      << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "    case ${COMP_WORDS[i]} in\n"
      << "      " << joined(names, "|") << ") command=${COMP_WORDS[i]}; break ;;\n"
      << "    esac\n  done\n";
  // The value after an option.
  out << "  case $command:$prev in\n";
  // Writes one case per option name, with a pattern such as "host:--port". Its return skips the
  // later steps, so an option's value is never completed as a command or argument.
  auto valueCases = [&](const std::string& command, const CLI::App& owner) {
    for (const CLI::Option* o : shownOptions(owner)) {
      if (o->get_positional() || valueName(*o).empty()) continue;
      for (const std::string& n : namesOf(*o))
        out << "    " << command << ":" << n << ") " << bashValues(valuesOf(d, owner, *o))
            << "; return ;;\n";
    }
  };
  for (const CLI::App* c : commands) valueCases(c->get_name(), *c);
  // The shell takes the first pattern that matches, so the "*" cases have to follow those of the
  // commands. They serve the program's options with or without a command, and a command's own
  // option of the same name wins.
  valueCases("*", app);
  out << "  esac\n";
  // An option, a command, or a command's argument.
  out << "  case $command in\n";
  for (const CLI::App* c : commands) {
    std::vector<std::string> options = shared;
    std::string argument;
    for (const CLI::Option* o : shownOptions(*c)) {
      if (o->get_positional()) {
        // Only the first positional argument decides what is offered for a word that does not
        // begin with a dash.
        if (argument.empty()) argument = bashValues(valuesOf(d, *c, *o));
        continue;
      }
      for (const std::string& n : namesOf(*o)) options.push_back(n);
    }
    out << "    " << c->get_name() << ")\n"
        << "      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"" << joined(options)
        << "\" -- \"$cur\"))\n";
    if (!argument.empty()) out << "      else " << argument << "\n";
    out << "      fi ;;\n";
  }
  // "-o filenames" lets readline treat the replies as paths, for instance by adding a slash after
  // a folder.
  out << "    *)\n"
      << "      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"" << joined(all)
      << "\" -- \"$cur\"))\n"
      << "      else COMPREPLY=($(compgen -W \"" << joined(names) << "\" -- \"$cur\"))\n"
      << "      fi ;;\n"
      << "  esac\n}\n"
      << "complete -o filenames -F _velmora velmora\n";
  return out.str();
}

// The generated function completes in two stages. The outer _arguments handles the program's
// options and the first word, then sets a state; for the state "argument" the case on $line[1]
// runs a second _arguments with the specs of that command.
std::string zshCompletion(const CliDocs& d) {
  const CLI::App& app = *d.app;
  std::ostringstream out;
  out << "#compdef velmora\n"
      << "# zsh completion of velmora, made by velmora --write-docs from its command line.\n\n"
      << "_velmora() {\n"
      << "  local curcontext=\"$curcontext\" state line ret=1\n"
      << "  local -a shared everything commands\n"
      << "  shared=(\n";
  for (const CLI::Option* o : sharedOptions(d)) out << "    " << zshSpec(d, app, *o) << "\n";
  out << "  )\n  everything=(\n";
  // Despite its name, the shell array everything holds only the commandless options; the outer
  // _arguments gets it together with shared, the commands get shared alone.
  for (const CLI::Option* o : shownOptions(app))
    if (commandless(d, *o)) out << "    " << zshSpec(d, app, *o) << "\n";
  out << "  )\n  commands=(\n";
  // _describe splits each entry at the first plain colon into name and description, so zq has to
  // escape the colons within both.
  for (const CLI::App* c : commandsOf(app))
    out << "    '" << zq(c->get_name()) << ":" << zq(c->get_description()) << "'\n";
  // The double colon in '*:: :->argument' cuts the words down to the command and what follows it,
  // so the inner _arguments counts from the command. ret stays 1 until one of the calls has found
  // something.
  out << "  )\n"
      << "  _arguments -C $shared $everything '1: :->command' '*:: :->argument' && ret=0\n"
      << "  case $state in\n"
      << "    command) _describe -t commands 'velmora command' commands && ret=0 ;;\n"
      << "    argument)\n"
      << "      curcontext=\"${curcontext%:*:*}:velmora-$line[1]:\"\n"
      << "      case $line[1] in\n";
  for (const CLI::App* c : commandsOf(app)) {
    out << "        " << c->get_name() << ")\n          _arguments $shared";
    for (const CLI::Option* o : shownOptions(*c))
      if (o != c->get_help_ptr()) out << " \\\n            " << zshSpec(d, *c, *o);
    out << " && ret=0 ;;\n";
  }
  out << "      esac ;;\n  esac\n  return ret\n}\n\n_velmora \"$@\"\n";
  return out.str();
}

std::string writeDocs(const CliDocs& d, const fs::path& dir) {
  std::error_code ec;
  // The error is not looked at here: if the folder cannot be made, opening the first file fails
  // and is reported below.
  fs::create_directories(dir, ec);
  // All three texts are complete before the first file is opened.
  const std::pair<const char*, std::string> files[] = {{"velmora.1", manPage(d)},
                                                       {"velmora.bash", bashCompletion(d)},
                                                       {"_velmora", zshCompletion(d)}};
  for (const auto& [name, text] : files) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out << text;
    // The flush brings out write errors, such as a full disk, while they can still be reported.
    // The first failure ends the loop and leaves the files already written in place.
    if (!(out << std::flush)) return "cannot write " + (dir / name).string();
  }
  return {};
}

}  // namespace velmora
