// The fingerprint of a game's documents: SHA-256 over its game documents in both languages,
// each framed by its language and length. A joining device compares it with its host's; a
// game file keeps it, so a game whose documents changed is not played on from the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "content/game_source.h"

namespace content {

using DocumentHash = std::array<std::uint8_t, 32>;

// The hash of the documents `source` holds; nullopt when it holds none.
std::optional<DocumentHash> documentHash(const FolderSource& source);
// Lower-case hex.
std::string hexOf(const DocumentHash& h);

}  // namespace content
