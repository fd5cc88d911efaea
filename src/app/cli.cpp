/*
 * Reads the command line of velmora with CLI11 and turns it into one run: a command, a single
 * scene, the window, or a demo game without a display. runCli first declares the shared options
 * and one parser per command, then parses, and only afterwards acts on the result. The options
 * collect in a StartOptions and a NoCommand, and startUp gets the former once it is settled
 * whether the run is headless. Bad values are refused by checks during parsing, and refusal
 * rewords the parser's errors into one line that says what the option accepts.
 */
#include "app/cli.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "app/cli_docs.h"
#include "app/cli_help.h"
#include "app/commands.h"
#include "app/scenes.h"
#include "app/start_up.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/headless/headless.h"
#include "engine/render/offscreen.h"
#include "engine/sdl/window.h"
#include "engine/ui/selectable.h"
#include "frontend/window_file.h"
#include "state/balance.h"
#include "state/scene_names.h"

namespace velmora {

namespace {

// Options of the program without a sub-command: the window, or one scene.
struct NoCommand {
  std::string scene, screenshot;
  // Simulated seconds, used once before the first click and again after each click.
  float after = 1;
  std::string size;
  std::vector<std::string> clicks;
};

// The shown object at a path: its first name among the shown objects of the scene, the rest
// below it ("canvasPlayers/backButton").
eng::GameObject* shownObject(std::string_view path) {
  // Without a slash, first is the whole path and the object itself is the result. With one,
  // everything after the first slash goes to child(), further slashes included.
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& o : eng::engine().scene().objects()) {
    if (o->name() != first || !o->activeInHierarchy()) continue;
    // Several objects may share the first name. When this one has no shown child at the rest of
    // the path, the loop goes on to the next one instead of giving up.
    eng::GameObject* found =
        slash == std::string_view::npos ? o.get() : o->child(path.substr(slash + 1));
    if (found && found->activeInHierarchy()) return found;
  }
  return nullptr;
}

// Presses a shown button or flips a shown toggle, as a tap would. False when there is none.
bool click(std::string_view path) {
  eng::GameObject* o = shownObject(path);
  if (!o) return false;
  // A button that is not interactable does not end the search: the same object may still carry a
  // toggle that can be flipped. When both can be used, the button wins.
  if (auto* b = o->getComponent<eng::ui::Button>(); b && b->interactable) {
    b->press();
    return true;
  }
  if (auto* t = o->getComponent<eng::ui::Toggle>(); t && t->interactable) {
    t->setIsOn(!t->isOn());
    return true;
  }
  return false;
}

// Reads "1280x720" as w = 1280 and h = 720. The outputs may be written even when the result is
// false: "800x" sets w to 800 and then fails on the missing height. Use them only after true.
bool readSize(std::string_view s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  // Both end pointers are compared so that trailing text such as "1280x720px" is refused. The
  // ranges come last because w and h may be unset until both conversions have succeeded.
  return a.ec == std::errc{} && a.ptr == s.data() + x && b.ec == std::errc{} &&
         b.ptr == s.data() + s.size() && w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// The conversion is unsigned, so a minus sign is refused, as is a number past 64 bits or one with
// text after it.
bool readSeed(std::string_view s, std::uint64_t& seed) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), seed);
  return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The options that open one scene without a command.
constexpr const char* kSceneOnly[] = {"--scene", "--screenshot", "--after", "--click"};
// Tells the options that only make sense without a command, so that runCli can leave them out of
// the footer of shared options.
bool sceneOnly(std::string_view name) {
  for (std::string_view only : kSceneOnly)
    if (only == name) return true;
  return false;
}

// Wider than any option's own check: "-5" and "1.5" count as numbers here, so a refused value can
// be told apart as out of range or as no number.
bool isNumber(std::string_view v) {
  double d = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), d);
  return r.ec == std::errc{} && r.ptr == v.data() + v.size();
}

// A check that refuses a value with what the option accepts; a number option refuses what is
// no number at all as "not a number".
CLI::Validator accepts(bool (*ok)(std::string_view), const char* accepted, bool number = false) {
  // CLI11 takes an empty string as acceptance and other text as the error. For --seed, "abc" gives
  // "not a number", while "-5" gives "a whole number from 0 to ..., not "-5"". The validator keeps
  // the pointer to the accepted text, so pass a literal. Its own description is empty because
  // CLI11 would append it to the option's type name in the help.
  return CLI::Validator(
      [ok, accepted, number](std::string& v) {
        if (ok(v)) return std::string();
        if (number && !isNumber(v))
          return "not a number: \"" + v + "\" (" + std::string(accepted) + ")";
        return std::string(accepted) + ", not \"" + v + "\"";
      },
      "");
}

// What an option accepts, from its value's name and its description in the help.
std::string accepted(const CLI::App& app, const std::string& name) {
  // The command's own option first: report's --seed is not the shared one.
  const CLI::Option* o = nullptr;
  // The empty filter asks for all subcommands, not just the parsed ones.
  for (const CLI::App* sub : app.get_subcommands({}))
    if (!o && sub->parsed()) o = sub->get_option_no_throw(name);
  // Next come the shared options, and last the options of any command, which covers an error
  // raised for an option found in neither place before.
  if (!o) o = app.get_option_no_throw(name);
  for (const CLI::App* sub : app.get_subcommands({}))
    if (!o) o = sub->get_option_no_throw(name);
  if (!o) return {};
  return o->get_type_name().empty() ? o->get_description()
                                    : o->get_type_name() + ", " + o->get_description();
}

// One line for every refusal of the parser: the option and what it accepts.
std::string refusal(const CLI::ParseError& e, const CLI::App& app) {
  // The wording matched below is CLI11's own. If the library changes it, the message falls through
  // to the last return and is shown as the library wrote it.
  std::string what = e.what();
  if (const size_t nl = what.find('\n'); nl != std::string::npos) what.resize(nl);
  for (std::string_view lead :
       {"The following arguments were not expected: ", "The following argument was not expected: "})
    if (what.rfind(lead, 0) == 0)
      return "unknown argument " + what.substr(lead.size()) +
             " (velmora --help lists the commands and options)";
  const size_t space = what.find(' ');
  const std::string name = what.substr(0, space);
  if (what.ends_with(" is required")) return name + " is required: " + accepted(app, name);
  // A value that is not of the option's type: "Could not convert: --seed = x".
  if (what.rfind("Could not convert: ", 0) == 0) {
    // 19 is the length of "Could not convert: ". The split is at the first " = ", so a value that
    // holds the same characters stays whole.
    const std::string rest = what.substr(19);
    if (const size_t eq = rest.find(" = "); eq != std::string::npos) {
      const std::string option = rest.substr(0, eq);
      return option + ": not a number: \"" + rest.substr(eq + 3) + "\" (" + accepted(app, option) +
             ")";
    }
  }
  // A value missing after an option: "--log: 1 required FILE missing".
  if (what.ends_with(" missing") && name.ends_with(':')) {
    // For "--log: 1 required FILE missing" the first word is "--log:", and dropping the colon
    // gives the name that accepted() can look up.
    const std::string option = name.substr(0, name.size() - 1);
    return option + " needs a value: " + accepted(app, option);
  }
  // Refusals from the checks made by accepts() arrive here and already say what is accepted.
  return what;
}

// The window, where it was last time unless --size says otherwise.
int runWindow(const StartOptions& start) {
  eng::sdl::WindowOptions w;
  // A width of 0 stands for no --size, which works because readSize refuses zero.
  if (start.width) w.width = start.width, w.height = start.height;
  rememberWindow(w, start.width != 0);
  return eng::sdl::runWindow(w);
}

// The scenes are registered before the name is looked up, and a wrong name is refused before
// startUp runs. In a window, the --after time and the clicks play no part.
int runScene(const StartOptions& start, const NoCommand& o) {
  registerScenes();
  if (!eng::scenes().hasScene(o.scene)) return usageError("--scene: no scene named " + o.scene);
  startUp(start);
  eng::loadScene(o.scene);
  if (!start.headless) return runWindow(start);
  eng::Headless h;
  h.runFor(o.after);
  // Each path is looked up only when its turn comes, so a click may bring up the object that the
  // next one presses. With --after 2 and two clicks, the scene runs 2 + 2 + 2 = 6 simulated
  // seconds before the picture.
  for (const std::string& path : o.clicks) {
    if (!click(path))
      return usageError("--click: no shown, interactable button or toggle at " + path);
    h.runFor(o.after);
  }
  if (o.screenshot.empty()) return 0;
  const int w = start.width ? start.width : 1920, hgt = start.height ? start.height : 1080;
  if (!eng::renderToPng(o.screenshot, w, hgt)) {
    std::fprintf(stderr, "velmora: cannot write %s\n", o.screenshot.c_str());
    return 1;
  }
  return 0;
}

// Plain `velmora`: the application in the window, from the start-up scene; without a display
// the first sample game between four computer seats on the headless clock.
int runDefault(StartOptions start, const Command& play, CLI::App& playApp) {
  if (!start.headless) {
    registerScenes();
    startUp(start);
    eng::loadScene(scene::loading);
    return runWindow(start);
  }
  const std::vector<std::string> seats = {"--game", "Q73100001", "--seats", "ai,ai,ai,ai"};
  // CLI11 expects a vector of arguments in reverse order, hence the reverse iterators. Parsing
  // fills the values that the play command's options are bound to, so it must come before
  // play.run.
  playApp.parse(std::vector<std::string>(seats.rbegin(), seats.rend()));
  startUp(start);
  return play.run(start);
}

}  // namespace

int runCli(int argc, char** argv) {
  CLI::App app("Velmora plays roll-and-move board games.", "velmora");
  app.formatter(plainFormatter());
  // Lets a shared option stand after the command, as in "velmora play --seed 5". Subcommands
  // inherit this setting and the formatter when they are created, so both must be set before
  // add_subcommand.
  app.fallthrough();
  StartOptions start;
  NoCommand none;
  std::string seed;

  app.add_flag_callback(
      "--version",
      [] {
        // Throwing Success ends the parsing, and the handler below turns it into exit code 0.
        std::printf("velmora %s\n", Balance::nVer.c_str());
        throw CLI::Success();
      },
      "print the version");
  app.add_option("--data-dir", start.dataDir,
                 "folder of the settings file (default: $XDG_DATA_HOME/velmora)")
      ->type_name("DIR");
  app.add_option("--config", start.configFile, "configuration file to read")->type_name("FILE");
  app.add_option("--lang", start.lang, "language of the texts (default: the system language)")
      ->type_name("ru|en")
      ->check(accepts([](std::string_view v) { return v == "ru" || v == "en"; }, "ru or en"));
  // Kept as text so that an empty string can mean "not given", since 0 is a valid seed.
  app.add_option("--seed", seed, "seed of every random draw (default: from the clock)")
      ->type_name("N")
      ->check(accepts(
          [](std::string_view v) {
            std::uint64_t n;
            return readSeed(v, n);
          },
          "a whole number from 0 to 18446744073709551615", true));
  app.add_option("--log", start.logFile, "also append the log to FILE")->type_name("FILE");
  app.add_flag_callback(
      "-q,--quiet", [&start] { start.verbosity = -1; }, "log errors only");
  app.add_flag_callback(
      "-v,--verbose", [&start] { start.verbosity = 1; }, "log debug lines too");
  app.add_flag("--headless", start.headless, "never open a window");
  app.add_option("--scene", none.scene, "open the named scene directly")->type_name("NAME");
  app.add_option("--screenshot", none.screenshot,
                 "with --scene: run headless and save the frame as a PNG")
      ->type_name("FILE");
  app.add_option("--after", none.after,
                 "with --screenshot: simulated seconds before the picture (default 1)")
      ->type_name("SECONDS")
      ->check(accepts(
          [](std::string_view v) {
            float s = -1;
            auto r = std::from_chars(v.data(), v.data() + v.size(), s);
            // The comparisons also refuse "nan" and "inf", which from_chars reads as numbers.
            return r.ec == std::errc{} && r.ptr == v.data() + v.size() && s >= 0 && s <= 3600;
          },
          "seconds from 0 to 3600", true));
  app.add_option("--click", none.clicks,
                 "with --screenshot: press the shown button or toggle at a path (NAME or "
                 "PARENT/NAME) after --after seconds, then wait --after seconds again; repeatable")
      ->type_name("PATH");
  app.add_option("--size", none.size,
                 "window or screenshot size (default 1280x720, 1920x1080 headless)")
      ->type_name("WxH")
      ->check(accepts(
          [](std::string_view v) {
            int w, h;
            return readSize(v, w, h);
          },
          "WxH with W and H from 1 to 8192"));

  app.get_formatter()->label("SUBCOMMAND", "COMMAND");
  std::string shared = "Shared options, before or after the command:";
  // Walks the options declared so far, so a new shared option must be added above this loop to be
  // listed. The hidden --write-docs is added later and stays out.
  for (const CLI::Option* o : app.get_options()) {
    const std::string name = o->get_name(false, false);
    if (o == app.get_help_ptr() || name.empty() || sceneOnly(name)) continue;
    const std::string value = valueName(*o);
    shared += " " + name + (value.empty() ? "" : " " + value) + ",";
  }
  // Each entry ends in a comma, and the last one becomes the space before "(see".
  shared.back() = ' ';
  shared += "(see velmora --help).";
  std::vector<CLI::App*> subs;
  for (const Command& c : commands()) {
    CLI::App* sub = app.add_subcommand(c.name, c.summary);
    c.options(*sub);
    sub->footer(shared);
    sub->group("Commands");
    // subs runs parallel to commands(): the same index means the same command in both. The loops
    // further down depend on this, so the help command is not added to it.
    subs.push_back(sub);
  }
  std::string topic;
  CLI::App* help = app.add_subcommand("help", "the usage of a command");
  help->add_option("COMMAND", topic, "a command")->type_name("COMMAND");
  help->footer(shared);
  help->group("Commands");
  // None is allowed too, because the program without a command opens the window or a scene.
  app.require_subcommand(0, 1);
  // The build writes the man page and the shell completion with this (hidden) option.
  std::string docsDir;
  app.add_option("--write-docs", docsDir)->group("");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CallForHelp derives from Success, so it must be caught first or the help would never be
    // printed.
    return app.exit(e, std::cout, std::cerr);
  } catch (const CLI::Success&) {
    return 0;
  } catch (const CLI::ParseError& e) {
    return usageError(refusal(e, app));
  }
  if (!docsDir.empty()) {
    CliDocs docs{&app,
                 Balance::nVer,
                 {std::begin(kSceneOnly), std::end(kSceneOnly)},
                 gameIdentifiers(eng::defaultAssetsDir() / "Resources")};
    const std::string failure = writeDocs(docs, docsDir);
    if (failure.empty()) return 0;
    std::fprintf(stderr, "velmora: %s\n", failure.c_str());
    return 1;
  }
  // The check has already accepted this text, so the conversion succeeds and haveSeed becomes
  // true. The size on the next line is likewise known to be good, so its result is not looked at.
  if (!seed.empty()) start.haveSeed = readSeed(seed, start.seed);
  if (!none.size.empty()) readSize(none.size, start.width, start.height);

  // Answered before the search for assets, so that usage can be read without them.
  if (help->parsed()) {
    if (topic.empty()) {
      std::cout << app.get_formatter()->make_help(&app, "velmora", CLI::AppFormatMode::Normal);
      return 0;
    }
    for (CLI::App* sub : subs)
      if (sub->get_name() == topic) {
        std::cout << sub->help("velmora");
        return 0;
      }
    std::string names;
    for (const Command& c : commands()) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return usageError("help: no command named " + topic + "; the commands are " + names);
  }

  if (!eng::findAssetsDir()) {
    std::string searched;
    for (const auto& dir : eng::assetsSearch())
      searched += (searched.empty() ? "" : ", ") + dir.string();
    std::fprintf(stderr,
                 "velmora: no assets found (a folder holding Resources/); searched %s. "
                 "VELMORA_ASSETS names the folder to use.\n",
                 searched.c_str());
    return 1;
  }

  for (size_t i = 0; i < subs.size(); ++i) {
    if (!subs[i]->parsed()) continue;
    const Command& c = commands()[i];
    // These options are shared with the parser of every command through the fallthrough, so they
    // parse without error after a command and have to be refused here.
    for (const char* only : kSceneOnly)
      if (app.count(only))
        return usageError(std::string(only) + " opens a scene without a command, not with " +
                          c.name);
    // A headless command never opens a window. Others fall back to headless when there is no
    // display, and that has to be settled before startUp receives the options.
    if (c.mode == CommandMode::headless) {
      start.headless = true;
    } else if (!start.headless && !eng::sdl::displayAvailable()) {
      std::fprintf(stderr, "velmora: no display found, %s runs headless\n", c.name);
      start.headless = true;
    }
    startUp(start);
    return c.run(start);
  }

  // The two tests form a chain: --click needs --screenshot, which in turn needs --scene.
  if (!none.clicks.empty() && none.screenshot.empty())
    return usageError("--click needs --scene NAME --screenshot FILE");
  if (!none.screenshot.empty() && none.scene.empty())
    return usageError("--screenshot needs --scene NAME");
  if (!none.scene.empty()) {
    // A picture forces a headless run, because runScene hands over to the window before it reaches
    // the clicks and the screenshot.
    start.headless = start.headless || !none.screenshot.empty() || !eng::sdl::displayAvailable();
    return runScene(start, none);
  }
  if (!start.headless && !eng::sdl::displayAvailable()) {
    std::fputs("velmora: no display found, playing a demo game headless\n", stderr);
    start.headless = true;
  }
  // Looks play up by name, since runDefault needs both the command and its parser. Without such a
  // command the exit code is 1.
  for (size_t i = 0; i < subs.size(); ++i)
    if (std::string_view(commands()[i].name) == "play")
      return runDefault(start, commands()[i], *subs[i]);
  return 1;
}

}  // namespace velmora
