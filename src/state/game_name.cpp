/*
 * Checks identifiers character by character and splits a game name at its first slash into an
 * optional server and an ID.
 */
#include "state/game_name.h"

namespace state {

bool validIdentifier(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdentifier) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

std::optional<GameName> parseGameName(std::string_view name) {
  const size_t slash = name.find('/');
  GameName g;
  if (slash != std::string_view::npos) {
    g.server = std::string(name.substr(0, slash));
    if (!validIdentifier(g.server)) return std::nullopt;
    // The rest may hold no second slash: "a/b/c" leaves "b/c", which is refused.
    name.remove_prefix(slash + 1);
  }
  if (!validIdentifier(name)) return std::nullopt;
  g.id = std::string(name);
  return g;
}

}  // namespace state
