// The fingerprint of a game compared when a device joins: SHA-256 over the game's documents
// in both languages, so that two devices with the same identifier but another board are told
// apart.
#pragma once

#include <optional>
#include <string>

#include "content/game_source.h"
#include "netplay/messages.h"

namespace netplay {

// The hash of a game's documents as its source holds them; nullopt when it has none.
std::optional<Hash> gameHash(const content::GameSource& source);
// The same for a game of the collection by identifier.
std::optional<Hash> shippedGameHash(const std::string& id);
// Hex form, for log lines.
std::string hexOf(const Hash& h);

}  // namespace netplay
