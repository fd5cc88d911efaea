// velmora check GAME [--json]: the authors' validator (authoring/checker.h).
#include <cstdio>

#include "app/commands.h"
#include "authoring/checker.h"
#include "engine/core/engine.h"

namespace velmora::cmd {

namespace {
// Bound to the parser by reference in checkOptions and read later by checkRun, so they must
// outlive both calls.
std::string game;
bool json = false;
}  // namespace

void checkOptions(CLI::App& sub) {
  sub.add_option("GAME", game, "a game of the collection by identifier, or a game folder")
      ->type_name("GAME")
      ->required();
  sub.add_flag("--json", json, "print the findings as one JSON object");
}

// Gives 1 when the game is not found or the report counts errors, otherwise 0. The report goes to
// stdout and the lookup failure to stderr, so --json output stays parseable.
int checkRun(const StartOptions&) {
  std::string error;
  auto folder = authoring::findGame(game, eng::resources().root(), error);
  if (!folder) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 1;
  }
  const authoring::CheckReport r = authoring::checkGame(*folder);
  std::fputs((json ? r.json() : r.text()).c_str(), stdout);
  return r.errors() ? 1 : 0;
}

}  // namespace velmora::cmd
