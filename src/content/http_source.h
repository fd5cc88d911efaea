// The files of a game on a game server: BASE + SERVER/ID/file, fetched through eng::net as
// bytes and decoded on the engine's decode pool within the caller's limits. Every request goes
// on the wire when it is made (one HTTP/2 connection carries them all). Over https the game is
// kept in the offline cache (GameCache): conditional requests, 304s from the cached bytes,
// stored() writes what arrived, and an unreachable server plays the whole, matching cached
// copy (playedFromCache()). The transfers are routines of `owner` and end with it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "content/game_cache.h"
#include "content/game_source.h"
#include "engine/core/object.h"

namespace content {

class HttpSource : public GameSource {
 public:
  // `base` ends with "/" ("https://HOST/Velmora/Servers/" or a file:// address); every part
  // must be a safe segment (url_segment.h). `cacheBytes` limits the offline cache.
  HttpSource(eng::Component& owner, std::string base, const std::string& server,
             const std::string& id, const std::string& lang, std::uint64_t cacheBytes);
  ~HttpSource() override;

  std::string where(std::string_view file) const override;
  std::shared_ptr<PendingText> requestText(std::string_view file) const override;
  std::shared_ptr<eng::PendingTexture> requestTexture(
      std::string_view file, const eng::DecodeLimits& limits,
      eng::Resources::AreaOf areaOf = nullptr) const override;
  std::shared_ptr<eng::PendingClip> requestClip(std::string_view file,
                                                const eng::DecodeLimits& limits) const override;
  void stored() const override;

  // The game is read from the cached copy: the server could not be reached.
  bool playedFromCache() const;
  // Files the server answered unchanged (304), taken from the cache.
  int unchangedFiles() const;

  struct State;

 private:
  eng::Component& owner_;
  std::shared_ptr<State> state_;
};

}  // namespace content
