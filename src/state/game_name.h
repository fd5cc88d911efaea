// The one rule for the identifier of a game or of a server folder, and the name a game is
// given by on the command line and the network: ID (a game of the collection) or SERVER/ID (a
// game of a game server, "usergames/ID" for a user game).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace state {

// The longest identifier.
inline constexpr size_t kMaxIdentifier = 64;

// 1..kMaxIdentifier ASCII letters, digits, "_" or "-", whatever the locale: such a name is a
// plain file name and a plain address segment.
bool validIdentifier(std::string_view id);

struct GameName {
  std::string server;  // empty for a game of the collection
  std::string id;
  // "ID" or "SERVER/ID".
  std::string text() const { return server.empty() ? id : server + "/" + id; }
};

// ID or SERVER/ID, each part an identifier; nothing otherwise.
std::optional<GameName> parseGameName(std::string_view name);

}  // namespace state
