// The fingerprint of a game compared when a device joins: SHA-256 over the game's documents
// in both languages, so that two devices with the same game name but another board are told
// apart.
#pragma once

#include <optional>
#include <string>

#include "content/game_source.h"
#include "netplay/messages.h"

namespace netplay {

// The hash of the documents of a game folder; nullopt when it has none.
std::optional<Hash> gameHash(const content::FolderSource& source);
// The same for game `name` (ID or SERVER/ID, as session::findGame resolves it) as this device
// holds it; nullopt when this device does not hold it.
std::optional<Hash> gameHash(const std::string& name);
// The name of the game in the store: SERVER/ID for a downloaded one, else its identifier.
std::string storedGameName();
// Hex form, for log lines.
std::string hexOf(const Hash& h);

}  // namespace netplay
