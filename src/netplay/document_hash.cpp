/*
 * Turns a game name, or a folder already at hand, into the hash of its documents, which the
 * content layer computes.
 */
#include "netplay/document_hash.h"

#include "content/document_hash.h"
#include "session/session.h"
#include "state/balance.h"

namespace netplay {

// A malformed name, an unknown game and a game without a folder all give nullopt, so the caller
// cannot tell them apart.
std::optional<Hash> gameHash(const std::string& name) {
  if (!validGameId(name)) return std::nullopt;
  const state::Result<session::GameRef> game = session::findGame(name);
  if (!game || game->folder.empty()) return std::nullopt;
  return gameHash(*game->source());
}

std::string storedGameName() {
  return Balance::onServer && !Balance::serverId.empty()
             ? Balance::serverId + "/" + Balance::GamePath
             : Balance::GamePath;
}

std::optional<Hash> gameHash(const content::FolderSource& source) {
  return content::documentHash(source);
}

std::string hexOf(const Hash& h) {
  return content::hexOf(h);
}

}  // namespace netplay
