/*
 * Produces the help texts from the options bound to the parser. PlainFormatter overrides the CLI11
 * hooks for names, values and usage, and draws on valueName and usageLine, which are also open to
 * other code, so that everything printed about an option uses the same words.
 */
#include "app/cli_help.h"

namespace velmora {

namespace {

bool repeatable(const CLI::Option& o) {
  return o.get_expected_max() >= CLI::detail::expected_max_vector_size;
}

// An argument's name in the help: its own name when written in capitals ("GAME", "IN"),
// else its value name ("ADDRESS[:PORT]").
std::string positionalName(const CLI::Option& o) {
  const std::string own = o.get_name(true, false);
  bool capitals = !own.empty();
  // Only the letters a to z count against capitals, so "IN" keeps its own name, while "address"
  // gives way to its value name if it has one.
  for (char c : own) capitals = capitals && !(c >= 'a' && c <= 'z');
  const std::string value = valueName(o);
  return capitals || value.empty() ? own : value;
}

class PlainFormatter : public CLI::Formatter {
 public:
  std::string make_option_name(const CLI::Option* o, bool positional) const override {
    return positional ? positionalName(*o) : o->get_name(false, true);
  }
  std::string make_option_opts(const CLI::Option* o) const override {
    const std::string name = valueName(*o);
    if (name.empty() || o->get_positional()) return {};
    return " " + name + (repeatable(*o) ? " ..." : "");
  }
  std::string make_option_usage(const CLI::Option* o) const override {
    const std::string name = positionalName(*o) + (repeatable(*o) ? "..." : "");
    return o->get_required() ? name : "[" + name + "]";
  }
  // The commands of the program's help: each one's usage line over what it does.
  std::string make_subcommand(const CLI::App* sub) const override {
    return "  " + usageLine(*sub, sub->get_parent()->get_name()) + "\n      " +
           sub->get_description() + "\n";
  }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    // The program has no parent and keeps CLI11's usage; only a command gets its usageLine.
    if (!app->get_parent()) return CLI::Formatter::make_usage(app, name);
    return get_label("Usage") + ": " + usageLine(*app, app->get_parent()->get_name()) + "\n";
  }
};

}  // namespace

std::string valueName(const CLI::Option& o) {
  // CLI11 gives a flag the type size 0.
  return o.get_type_size() == 0 ? std::string() : o.get_type_name();
}

std::string usageLine(const CLI::App& command, const std::string& program) {
  std::string line = program + " " + command.get_name();
  // Two passes put the arguments before the options, whatever order they were bound in.
  for (const CLI::Option* o : command.get_options()) {
    if (!o->get_positional()) continue;
    const std::string name = positionalName(*o) + (repeatable(*o) ? "..." : "");
    line += " " + (o->get_required() ? name : "[" + name + "]");
  }
  for (const CLI::Option* o : command.get_options()) {
    // An empty group marks a hidden option, which stays out of the line like the help option.
    if (o->get_positional() || o == command.get_help_ptr() || o->get_group().empty()) continue;
    std::string item = o->get_name(false, false);
    if (const std::string value = valueName(*o); !value.empty())
      item += " " + value + (repeatable(*o) ? "..." : "");
    line += " " + (o->get_required() ? item : "[" + item + "]");
  }
  return line;
}

std::shared_ptr<CLI::Formatter> plainFormatter() {
  return std::make_shared<PlainFormatter>();
}

}  // namespace velmora
