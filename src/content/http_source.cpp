/*
 * Turns a request for a game file into a coroutine that downloads the bytes, has them decoded and
 * settles the pending object the caller already holds. request() chooses between the network and
 * the cached folder, fetch() runs one transfer in at most two rounds, and decoded() picks text,
 * picture or sound by type. The transfers share one State: they file what arrived there, and a
 * fallback to the cached copy diverts the requests made after it. stored() belongs after the whole
 * game was read, as it hands that collection to the cache and empties it.
 */
#include "content/http_source.h"

#include <filesystem>

#include "content/url_segment.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"

namespace content {

// Shared by the source and its running fetches, so a transfer still has its state if the source
// goes before the routine ends.
struct HttpSource::State {
  std::string base;                  // up to and with "SERVER/ID/"
  std::string name;                  // "SERVER/ID", for log lines
  std::unique_ptr<GameCache> cache;  // none over file://
  std::uint64_t cacheBytes = 0;
  std::map<std::string, GameCache::File> arrived;  // for the cache, by file name
  std::shared_ptr<const FolderSource> offline;     // the cached copy, when the server is gone
  int unchanged = 0;

  // A file's path as its address and its cache entry name: every segment percent-encoded.
  static std::string encoded(std::string_view file) {
    std::string out;
    size_t start = 0;
    // Segments are escaped one by one so that the slashes between them survive: "images/my
    // pic.jpg" gives "images/my%20pic.jpg". After the last segment `start` is size + 1, which ends
    // the loop.
    while (start < file.size()) {
      size_t slash = file.find('/', start);
      if (slash == std::string_view::npos) slash = file.size();
      out += eng::net::escape(file.substr(start, slash - start));
      if (slash < file.size()) out += '/';
      start = slash + 1;
    }
    return out;
  }
  std::string url(std::string_view file) const { return base + encoded(file); }
  eng::net::Conditions conditions(const std::string& file) const {
    return cache ? cache->conditions(file) : eng::net::Conditions{};
  }
};

namespace {

using State = HttpSource::State;

// `done` goes last, since it tells a waiter that the other two may be read. A null result with an
// empty refusal reads as "no such file", so other failures need a reason.
template <class T>
void settle(eng::Pending<T>& p, std::shared_ptr<T> result, std::string refusal = {}) {
  p.result = std::move(result);
  p.refusal = std::move(refusal);
  p.done = true;
}

// A document's text, or the picture or sound the bytes decode to (on the decode pool); with
// `folder`, the same request of that folder instead.
template <class T>
std::shared_ptr<eng::Pending<T>> decoded(std::vector<std::uint8_t> bytes, const std::string& name,
                                         const eng::DecodeLimits& limits,
                                         const eng::Resources::AreaOf& areaOf,
                                         const FolderSource* folder = nullptr) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (folder) return folder->requestText(name);
    auto p = std::make_shared<PendingText>();
    settle(*p, std::make_shared<std::string>(bytes.begin(), bytes.end()));
    return p;
  } else if constexpr (std::is_same_v<T, eng::Texture>) {
    if (folder) return folder->requestTexture(name, limits, areaOf);
    return eng::resources().requestDecodedTexture(std::move(bytes), name, limits, areaOf);
  } else {
    if (folder) return folder->requestClip(name, limits);
    return eng::resources().requestDecodedClip(std::move(bytes), name, limits);
  }
}

// Fetches `file` into `out`: conditionally when the cache holds it, once more without
// conditions when the cached copy no longer matches or does not decode.
template <class T>
eng::Routine fetch(std::shared_ptr<State> st, std::string name, eng::net::Kind kind,
                   std::shared_ptr<eng::Pending<T>> out, eng::DecodeLimits limits,
                   eng::Resources::AreaOf areaOf) {
  const std::string file = State::encoded(name), url = st->base + file;
  // The second round runs only after a `continue`, when a 304 could not be served from the cache;
  // other outcomes return in the round they occur.
  for (bool conditional : {true, false}) {
    const eng::net::Conditions when = conditional ? st->conditions(file) : eng::net::Conditions{};
    auto r = eng::net::Client::get().get(url, kind, when);
    co_await *r;
    // Only a non-empty, verified cache stands in for the server. Setting `offline` makes request()
    // send later files straight to that folder; the encoded name is used because cache entries are
    // named so.
    if (!r->ok() && r->unreachable() && st->cache && !st->cache->empty() && !st->offline &&
        st->cache->verified()) {
      eng::log(r->error() + "; playing the stored copy of " + st->name);
      st->offline = std::make_shared<FolderSource>(st->cache->folder());
      auto p = decoded<T>({}, file, limits, areaOf, st->offline.get());
      co_await *p;
      settle(*out, p->result, p->refusal);
      co_return;
    }
    if (!r->ok()) {
      std::string why = r->error();
      // where() gives the same address, so a leading "URL: " is cut and just the reason remains.
      if (why.rfind(url + ": ", 0) == 0) why.erase(0, url.size() + 2);
      settle<T>(*out, nullptr, why);
      co_return;
    }
    GameCache::File keep;
    keep.etag = r->etag();
    keep.lastModified = r->lastModified();
    std::vector<std::uint8_t> bytes;
    const bool notModified = r->notModified();
    if (notModified) {
      auto kept = st->cache ? st->cache->read(file) : std::nullopt;
      if (!kept) continue;  // not cached after all, or damaged
      bytes = std::move(*kept);
      // A 304 may come without validators; the ones sent with the request are then filed again
      // instead of empty ones.
      if (keep.etag.empty()) keep.etag = when.etag;
      if (keep.lastModified.empty()) keep.lastModified = when.lastModified;
      keep.keep = true;
    } else {
      bytes = r->takeBytes();
      // Copied before decoding, because decoded() takes the bytes by move and the cache needs them
      // as they arrived.
      if (st->cache) keep.bytes = bytes;
    }
    r.reset();
    auto p = decoded<T>(std::move(bytes), std::filesystem::path(name).filename().string(), limits,
                        areaOf);
    co_await *p;
    // Cached bytes that do not decode lead to another round, fresh ones are final. Texts never get
    // here, since decoded() gives them a result even for zero bytes.
    if (!p->result) {
      if (notModified) {
        eng::log("cache: " + file + " no longer matches or does not decode; fetched again");
        continue;
      }
      settle<T>(*out, nullptr,
                std::string(std::is_same_v<T, eng::Texture> ? "not a picture (" : "not a sound (") +
                    p->refusal + ")");
      co_return;
    }
    if (notModified) ++st->unchanged;
    // Filed before `out` is settled, so that a reader woken by the last file and going on to
    // stored() finds this one too.
    if (st->cache) st->arrived[file] = std::move(keep);
    settle(*out, p->result);
    co_return;
  }
  // Reached when the round without conditions also ended in a 304 that the cache could not serve.
  settle<T>(*out, nullptr, "the server answered unchanged, but no cached copy matches");
}

// The name, limits and area go into the coroutine by value, because it outlives this call and the
// caller's view. If the owner ends the routine early, `out` stays undone.
template <class T>
std::shared_ptr<eng::Pending<T>> request(eng::Component& owner, const std::shared_ptr<State>& st,
                                         std::string_view file, eng::net::Kind kind,
                                         const eng::DecodeLimits& limits,
                                         const eng::Resources::AreaOf& areaOf) {
  if (st->offline) return decoded<T>({}, State::encoded(file), limits, areaOf, st->offline.get());
  auto out = std::make_shared<eng::Pending<T>>();
  owner.startRoutine(fetch<T>(st, std::string(file), kind, out, limits, areaOf));
  return out;
}

}  // namespace

HttpSource::HttpSource(eng::Component& owner, std::string base, const std::string& server,
                       const std::string& id, const std::string& lang, std::uint64_t cacheBytes)
    : owner_(owner), state_(std::make_shared<State>()) {
  state_->name = server + "/" + id;
  state_->base = std::move(base) + eng::net::escape(server) + "/" + eng::net::escape(id) + "/";
  if (state_->base.rfind("file://", 0) != 0)
    state_->cache = std::make_unique<GameCache>(server, id, lang);
  state_->cacheBytes = cacheBytes;
}

HttpSource::~HttpSource() = default;

std::string HttpSource::where(std::string_view file) const {
  return state_->url(file);
}

std::shared_ptr<PendingText> HttpSource::requestText(std::string_view file) const {
  return request<std::string>(owner_, state_, file, eng::net::Kind::Document, {}, nullptr);
}

std::shared_ptr<eng::PendingTexture> HttpSource::requestTexture(
    std::string_view file, const eng::DecodeLimits& limits, eng::Resources::AreaOf areaOf) const {
  return request<eng::Texture>(owner_, state_, file, eng::net::Kind::Picture, limits, areaOf);
}

std::shared_ptr<eng::PendingClip> HttpSource::requestClip(std::string_view file,
                                                          const eng::DecodeLimits& limits) const {
  return request<eng::AudioClip>(owner_, state_, file, eng::net::Kind::Sound, limits, nullptr);
}

void HttpSource::stored() const {
  State& st = *state_;
  if (!st.cache) return;
  // Offline play writes no files. A failed store() is only logged, since the game itself has
  // already been read.
  if (st.offline) {
    st.cache->touch();
  } else if (std::string why = st.cache->store(st.arrived, st.cacheBytes); !why.empty()) {
    eng::log("cache: " + why);
  }
  st.arrived.clear();
}

bool HttpSource::playedFromCache() const {
  return state_->offline != nullptr;
}

int HttpSource::unchangedFiles() const {
  return state_->unchanged;
}

}  // namespace content
