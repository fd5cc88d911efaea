// velmora check GAME [--json] [--picture FILE.png]: the authors' validator (authoring/checker.h).
#include <cstdio>

#include "app/commands.h"
#include "authoring/check_picture.h"
#include "authoring/checker.h"
#include "engine/core/engine.h"
#include "session/session.h"

namespace velmora::cmd {

namespace {
// CLI11 writes into these while it parses, after checkOptions has returned, so they have to
// outlive it; checkRun reads them afterwards.
std::string game, picture;
bool json = false;
}  // namespace

void checkOptions(CLI::App& sub) {
  sub.add_option("GAME", game, "a game folder, an identifier of the collection, or SERVER/ID")
      ->type_name("GAME")
      ->required();
  sub.add_flag("--json", json, "print the findings as one JSON object");
  sub.add_option("--picture", picture,
                 "draw the findings, jumps and carousels on the board picture into a PNG")
      ->type_name("FILE.png");
}

// Returns 1 if the game is not found, the picture fails or the report has errors, else 0.
int checkRun(const StartOptions&) {
  const state::Result<std::filesystem::path> folder = session::gameFolder(game);
  if (!folder) {
    std::fprintf(stderr, "velmora: %s\n", folder.failure().message().c_str());
    return 1;
  }
  const authoring::CheckReport r = authoring::checkGame(*folder);
  // The report is printed before the picture is drawn, so a failed picture does not cost the
  // findings.
  std::fputs((json ? r.json() : r.text()).c_str(), stdout);
  if (!picture.empty()) {
    const authoring::FindingsPicture p = authoring::drawFindings(*folder, r, picture);
    if (!p.ok) {
      std::fprintf(stderr, "velmora: check: --picture: %s\n", p.error.c_str());
      return 1;
    }
    // This goes to stderr to keep stdout a single JSON object under --json.
    std::fprintf(stderr, "the findings are drawn in %s\n", picture.c_str());
  }
  return r.errors() ? 1 : 0;
}

}  // namespace velmora::cmd
