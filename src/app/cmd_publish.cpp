// velmora publish GAME_DIR... --tree DIR --server ID [--name TEXT] [--block ID]
// [--block-name TEXT]: games into a server tree (authoring/publisher.h).
#include <cstdio>

#include "app/commands.h"
#include "authoring/publisher.h"

namespace velmora::cmd {

namespace {
// Puts game folders into a server tree. The options are gathered here as plain text, and
// publishRun copies them into PublishOptions, leaves the work to authoring::publish and prints
// what was refused, left out and published.
std::vector<std::string> games;
std::string tree, server, name, block, blockName;
}  // namespace

void publishOptions(CLI::App& sub) {
  sub.add_option("GAME_DIR", games, "game folders to add or replace")
      ->type_name("GAME_DIR")
      ->required()
      ->check(CLI::ExistingDirectory.description(""));
  sub.add_option("--tree", tree, "the server tree (its Velmora/Servers is written)")
      ->type_name("DIR")
      ->required();
  sub.add_option("--server", server, "the server's identifier (its folder)")
      ->type_name("ID")
      ->required();
  sub.add_option("--name", name, "the server's name in the server list")->type_name("TEXT");
  sub.add_option("--block", block,
                 "the catalogue block the new games go into (default: a block for each)")
      ->type_name("ID");
  sub.add_option("--block-name", blockName,
                 "the block's name in the catalogues (default: the game's title)")
      ->type_name("TEXT");
}

int publishRun(const StartOptions&) {
  authoring::PublishOptions o;
  for (const std::string& g : games) o.games.emplace_back(g);
  o.tree = tree;
  o.server = server;
  o.name = name;
  o.block = block;
  o.blockName = blockName;
  const authoring::PublishResult r = authoring::publish(o);
  // Printed before the result is tested, so the reasons for refusing a game come ahead of the
  // error line.
  for (const authoring::CheckReport& c : r.refused) std::fputs(c.text().c_str(), stdout);
  if (!r.ok) {
    std::fprintf(stderr, "velmora: %s\n", r.error.c_str());
    // rfind with position 0 tests only the start of the text. An error that begins with "--" names
    // an option and gives 2, the code for wrong usage, provided no game was refused; other
    // failures give 1.
    return r.refused.empty() && r.error.rfind("--", 0) == 0 ? 2 : 1;
  }
  for (const std::string& f : r.leftOut)
    std::printf("left out %s: nothing in the game uses it\n", f.c_str());
  for (const std::string& id : r.published)
    std::printf("published %s on %s\n", id.c_str(), server.c_str());
  return 0;
}

}  // namespace velmora::cmd
