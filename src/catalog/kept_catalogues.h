// The last server list and server catalogues that downloaded whole, kept beside the offline
// game cache so that the games kept there can be reached while the server cannot be.
//
// They live in the cache folder as content::GameCache copies under a name no server can have
// ("~catalogues"): the server list with every server's preview, and per server its catalogue
// with every game's header and preview. What is read back is as untrusted as what the server
// sends: each file only while it matches its recorded hash and size, documents within the
// document cap and pictures within the picture cap, then walked by the same readers; names
// from it become paths only as safe segments. A damaged copy reads as none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace catalog::kept {

using Bytes = std::vector<std::uint8_t>;

// Keeps a server list that arrived whole with its servers' previews (by server identifier).
void keepServers(const std::string& lang, const std::string& list,
                 const std::map<std::string, Bytes>& previews);
std::optional<std::string> serverList(const std::string& lang);
std::optional<Bytes> serverPreview(const std::string& lang, const std::string& server);

// Keeps the catalogue of `server` that arrived whole, with its games' headers and previews
// (by game identifier).
void keepCatalogue(const std::string& lang, const std::string& server, const std::string& catalogue,
                   const std::map<std::string, std::string>& headers,
                   const std::map<std::string, Bytes>& previews);
std::optional<std::string> catalogue(const std::string& lang, const std::string& server);
std::optional<std::string> header(const std::string& lang, const std::string& server,
                                  const std::string& game);
std::optional<Bytes> preview(const std::string& lang, const std::string& server,
                             const std::string& game);

// The game has a whole copy in the offline cache, which plays while the server is away.
bool gameKept(const std::string& lang, const std::string& server, const std::string& game);
// The identifiers of the kept catalogue of `server` whose games have such a copy.
std::vector<std::string> keptGames(const std::string& lang, const std::string& server);

}  // namespace catalog::kept
