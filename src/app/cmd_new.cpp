// velmora new ID [--dir PARENT] [--points N] [--quiz] [--lang ru,en]: a game folder to start
// from, checked once it is written (authoring/new_game.h).
#include <algorithm>
#include <cstdio>

#include "app/commands.h"
#include "authoring/checker.h"
#include "authoring/new_game.h"

namespace velmora::cmd {

namespace {

// Makes a new game folder from the command line and checks the result at once. newOptions fills
// these variables, with readLangs judging the language list, and newRun parses that list again,
// calls makeNewGame and passes the folder it returns to checkGame. The exit code is 1 both when
// the folder cannot be made and when the check finds errors in it.
authoring::NewGameOptions options;
std::string dir = ".", langs = "ru,en";

// "ru,en", "en": each of ru and en at most once.
bool readLangs(const std::string& text, std::vector<std::string>& out) {
  out.clear();
  size_t start = 0;
  // The <= lets the text after a last comma be read as an empty item and refused: for "ru," start
  // becomes 3, equal to the size, and the item is "". Empty text fails the same way. After a last
  // proper item start is size + 1 and the loop ends.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string l = text.substr(start, comma - start);
    // A repeated language is refused by the count, so "ru,ru" fails at its second item. On failure
    // out keeps the items read so far.
    if ((l != "ru" && l != "en") || std::count(out.begin(), out.end(), l)) return false;
    out.push_back(l);
    start = comma + 1;
  }
  return !out.empty();
}

}  // namespace

void newOptions(CLI::App& sub) {
  sub.add_option("ID", options.id, "the game's identifier, also its folder's name")
      ->type_name("ID")
      ->required();
  sub.add_option("--dir", dir, "the folder to make it in (default: the current one)")
      ->type_name("PARENT")
      ->check(CLI::ExistingDirectory.description(""));
  sub.add_option("--points", options.points, "the number of points (default 20)")
      ->type_name("N")
      ->check(wholeNumber(authoring::kNewGameMinPoints, authoring::kNewGameMaxPoints));
  sub.add_flag("--quiz", options.quiz, "a quiz point and quiz documents with two questions");
  sub.add_option("--lang", langs, "the languages whose texts are written (default ru,en)")
      ->type_name("ru,en")
      ->check(CLI::Validator(
          [](std::string& v) {
            std::vector<std::string> l;
            return readLangs(v, l) ? std::string()
                                   : "ru, en or both separated by a comma, not \"" + v + "\"";
          },
          ""));
}

int newRun(const StartOptions&) {
  // Cannot fail for a given --lang, which was checked while parsing; it also turns the default
  // text into a list.
  readLangs(langs, options.langs);
  options.parent = dir;
  const authoring::NewGameResult r = authoring::makeNewGame(options);
  if (!r.ok) {
    std::fprintf(stderr, "velmora: new: %s\n", r.error.c_str());
    return 1;
  }
  const authoring::CheckReport check = authoring::checkGame(r.folder);
  std::printf("made %s: %d points%s\n", check.folder.c_str(), options.points,
              options.quiz ? " and a quiz" : "");
  for (const std::string& n : r.notes) std::printf("note: %s\n", n.c_str());
  if (!check.findings.empty()) std::fputs(check.text().c_str(), stdout);
  std::printf("try it: velmora play --game %s --seats person,ai\n", check.folder.c_str());
  // Findings that are not errors are printed but leave the exit code 0. With errors the folder
  // stays where it was made.
  return check.errors() ? 1 : 0;
}

}  // namespace velmora::cmd
