/*
 * Stores and reads back lists, headers and previews through content::GameCache, each copy
 * addressed by three names. A keep call gathers its files in one map and stores them together; the
 * readers rebuild the same names and give nothing when a name is unsafe or the read fails.
 * keptGames joins the two kinds of copy: it walks a kept catalogue and asks gameKept about the
 * games in it.
 */
#include "catalog/kept_catalogues.h"

#include <algorithm>

#include "catalog/load_select_xml.h"
#include "content/game_cache.h"
#include "content/url_segment.h"
#include "content/xml_text.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "state/config.h"

namespace catalog::kept {

namespace {

// Cache names no server can have: "~" is never part of a safe segment.
const char* kTop = "~catalogues";
// Stands where a catalogue copy has its server identifier, so the server list and a server's
// catalogue never share a copy.
const char* kServers = "~servers";

std::string listFile(const std::string& lang) {
  return "wserverlist_" + lang + ".xml";
}
std::string catalogueFile(const std::string& lang) {
  return "myList_xml_" + lang + ".xml";
}
std::string headerFile(const std::string& lang) {
  return "game_xml_" + lang + ".xml";
}

// The language becomes part of file names and of the cache address, so it must pass the same test
// as a server or game identifier.
bool plainLang(const std::string& lang) {
  return safeUrlSegment(lang);
}

content::GameCache::File file(const std::string& text) {
  content::GameCache::File f;
  f.bytes.assign(text.begin(), text.end());
  return f;
}
content::GameCache::File file(const Bytes& bytes) {
  content::GameCache::File f;
  f.bytes = bytes;
  return f;
}

std::uint64_t pictureCap() {
  return eng::net::Client::get().settings().pictureBytes;
}

std::optional<std::string> document(const content::GameCache& c, const std::string& name) {
  auto bytes = c.read(name, content::kMaxDocumentBytes);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// A non-empty result from the cache is the reason it failed; it is logged and not passed on, so
// callers carry on without being told.
void store(content::GameCache& c, const std::map<std::string, content::GameCache::File>& files) {
  if (std::string why = c.store(files, config::current().cacheBytes); !why.empty())
    eng::log("kept catalogues: " + why);
}

}  // namespace

void keepServers(const std::string& lang, const std::string& list,
                 const std::map<std::string, Bytes>& previews) {
  if (!plainLang(lang)) return;
  std::map<std::string, content::GameCache::File> files{{listFile(lang), file(list)}};
  // An unsafe identifier loses only its preview; the list and the other previews still go to the
  // store.
  for (const auto& [server, bytes] : previews)
    if (safeUrlSegment(server)) files[server + "/server_preview.jpg"] = file(bytes);
  content::GameCache c(kTop, kServers, lang);
  store(c, files);
}

std::optional<std::string> serverList(const std::string& lang) {
  if (!plainLang(lang)) return std::nullopt;
  return document(content::GameCache(kTop, kServers, lang), listFile(lang));
}

std::optional<Bytes> serverPreview(const std::string& lang, const std::string& server) {
  if (!plainLang(lang) || !safeUrlSegment(server)) return std::nullopt;
  return content::GameCache(kTop, kServers, lang)
      .read(server + "/server_preview.jpg", pictureCap());
}

void keepCatalogue(const std::string& lang, const std::string& server, const std::string& catalogue,
                   const std::map<std::string, std::string>& headers,
                   const std::map<std::string, Bytes>& previews) {
  if (!plainLang(lang) || !safeUrlSegment(server)) return;
  std::map<std::string, content::GameCache::File> files{{catalogueFile(lang), file(catalogue)}};
  // For game g1 and language en the header is stored as g1/game_xml_en.xml, the name header()
  // builds again to read it.
  for (const auto& [game, text] : headers)
    if (safeUrlSegment(game)) files[game + "/" + headerFile(lang)] = file(text);
  for (const auto& [game, bytes] : previews)
    if (safeUrlSegment(game)) files[game + "/game_preview.jpg"] = file(bytes);
  content::GameCache c(kTop, server, lang);
  store(c, files);
}

std::optional<std::string> catalogue(const std::string& lang, const std::string& server) {
  if (!plainLang(lang) || !safeUrlSegment(server)) return std::nullopt;
  return document(content::GameCache(kTop, server, lang), catalogueFile(lang));
}

std::optional<std::string> header(const std::string& lang, const std::string& server,
                                  const std::string& game) {
  if (!plainLang(lang) || !safeUrlSegment(server) || !safeUrlSegment(game)) return std::nullopt;
  return document(content::GameCache(kTop, server, lang), game + "/" + headerFile(lang));
}

std::optional<Bytes> preview(const std::string& lang, const std::string& server,
                             const std::string& game) {
  if (!plainLang(lang) || !safeUrlSegment(server) || !safeUrlSegment(game)) return std::nullopt;
  return content::GameCache(kTop, server, lang).read(game + "/game_preview.jpg", pictureCap());
}

// The game's own copy is addressed by server, game and language, not under kTop: game g1 of server
// a in en is (a, g1, en), while the catalogue listing it is (~catalogues, a, en).
bool gameKept(const std::string& lang, const std::string& server, const std::string& game) {
  if (!plainLang(lang) || !safeUrlSegment(server) || !safeUrlSegment(game)) return false;
  return content::GameCache(server, game, lang).verified();
}

std::vector<std::string> keptGames(const std::string& lang, const std::string& server) {
  std::vector<std::string> ids;
  const auto text = catalogue(lang, server);
  if (!text) return ids;
  std::vector<BlockItem> blocks;
  // A true result is taken as a failed read and gives an empty list. The callback returns an item
  // holding just its identifier, so no kept header is needed to walk the blocks.
  if (LoadSelectXML::readBlocks(*text, catalogueFile(lang), blocks,
                                [](const std::string& id) -> std::optional<GameItem> {
                                  GameItem g;
                                  g.id = id;
                                  return g;
                                }))
    return ids;
  // A game listed in several blocks is returned once, at its first place.
  for (const BlockItem& b : blocks)
    for (const GameItem& g : b.listGames)
      if (gameKept(lang, server, g.id) && std::find(ids.begin(), ids.end(), g.id) == ids.end())
        ids.push_back(g.id);
  return ids;
}

}  // namespace catalog::kept
