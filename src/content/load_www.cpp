#include "content/load_www.h"

#include <algorithm>
#include <deque>

#include "content/game_load_listener.h"
#include "content/url_segment.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "state/config.h"

namespace {

// Transfers of one chain that may be on the wire at once. The chain still takes its files
// one after another, in the order the loader names them; only the waiting overlaps.
constexpr size_t kAhead = 8;

const char* kFailText = "082_messageServer_5";
const char* kStoredCopyText = "106_storedCopy";

std::string text(const std::string& key) {
  auto it = Balance::textGame.find(key);
  return it != Balance::textGame.end() ? it->second : key;
}

}  // namespace

struct LoadWWW::Staged {
  GameDocument doc;
  std::map<std::string, eng::TexturePtr> images;
  std::map<std::string, eng::ClipPtr> sounds;
  std::optional<QuizDocument> quiz;
  eng::TexturePtr board;
  std::map<std::string, content::GameCache::File> files;  // for the cache, by file name
};

struct LoadWWW::Got {
  bool ok = false;
  bool refetch = false;
  std::string error;
  eng::TexturePtr texture;
  eng::ClipPtr clip;
  std::string text;
};

eng::net::Conditions LoadWWW::conditions(const std::string& file) const {
  return cache_ ? cache_->conditions(file) : eng::net::Conditions{};
}

LoadWWW::Got LoadWWW::decoded(std::vector<std::uint8_t> bytes, eng::net::Kind kind,
                              const std::string& file) {
  Got g;
  const std::string name = file.substr(file.find_last_of('/') + 1);
  if (kind == eng::net::Kind::Picture) {
    g.texture = eng::Texture::decode(bytes);
    if (g.texture) g.texture->name = name;
  } else if (kind == eng::net::Kind::Sound) {
    g.clip = eng::AudioClip::decode(bytes);
    if (g.clip) g.clip->name = name;
  } else {
    g.text.assign(bytes.begin(), bytes.end());
  }
  g.ok = kind == eng::net::Kind::Picture ? bool(g.texture)
         : kind == eng::net::Kind::Sound ? bool(g.clip)
                                         : true;
  if (!g.ok) g.error = "cached " + file + " does not decode";
  return g;
}

LoadWWW::Got LoadWWW::settle(eng::net::Request& r, const std::string& file) {
  Got g;
  if (!r.ok()) {
    g.error = r.error();
    return g;
  }
  content::GameCache::File keep;
  keep.etag = r.etag();
  keep.lastModified = r.lastModified();
  if (r.notModified()) {
    const eng::net::Conditions was = conditions(file);
    if (!was.keptCopy) {  // not cached after all
      g.refetch = true;
      return g;
    }
    if (keep.etag.empty()) keep.etag = was.etag;
    if (keep.lastModified.empty()) keep.lastModified = was.lastModified;
    keep.keep = true;
    if (r.kind() == eng::net::Kind::Picture || r.kind() == eng::net::Kind::Sound) {
      // The client read and decoded the kept copy off the main thread.
      if (!r.texture() && !r.clip()) {
        eng::log("cache: " + file + " no longer matches or does not decode; fetched again");
        g.refetch = true;
        return g;
      }
      g.ok = true;
      g.texture = r.texture();
      g.clip = r.clip();
    } else {
      auto bytes = cache_->read(file);
      if (!bytes) {
        g.refetch = true;
        return g;
      }
      g = decoded(std::move(*bytes), r.kind(), file);
    }
    ++unchanged_;
  } else {
    g.ok = true;
    g.texture = r.texture();
    g.clip = r.clip();
    if (r.kind() == eng::net::Kind::Document) g.text = r.text();
    keep.bytes = r.bytes();
  }
  if (cache_ && staged_) staged_->files[file] = std::move(keep);
  return g;
}

LoadWWW::Got LoadWWW::fromCache(const std::string& file, eng::net::Kind kind) {
  auto bytes = cache_ ? cache_->read(file) : std::nullopt;
  if (!bytes) {
    Got g;
    g.error = "no cached " + file;
    return g;
  }
  return decoded(std::move(*bytes), kind, file);
}

LoadWWW::LoadWWW() = default;
LoadWWW::~LoadWWW() = default;

void LoadWWW::start() {
  onStartload = false;
  if (Balance::onLocal) {
    myPatch = config::current().serverBase();
    Balance::myPatch = myPatch;
  }
}

void LoadWWW::update() {
  if (!onStartload) return;
  numElementMax = std::max(numElementMax, numElement);
  setInfo(progressText());
}

void LoadWWW::onDestroy() {
  userPas.clear();
}

std::string LoadWWW::addSymbol(int res, int num) {
  std::string s = std::to_string(res);
  while (int(s.size()) < num) s.insert(s.begin(), '0');
  return s;
}

std::string LoadWWW::progressText() const {
  const int max = std::max(numElementMax, numElement);
  const int p = max == 0 ? 0 : (max - numElement) * 100 / max;
  if (p <= 0) return text("081_messageServer_4") + "...";
  return text("081_messageServer_4") + ": " + addSymbol(p, 2) + "%";
}

void LoadWWW::startLoadWWW(const std::string& name) {
  begin(Balance::serverId, name);
}

void LoadWWW::startLoadWWWUser(const std::string& id, const std::string& pw) {
  setInfo(text("081_messageServer_4") + "...");
  user_ = true;
  userPas = pw;
  begin("usergames", id);
}

void LoadWWW::begin(const std::string& server, const std::string& id) {
  // A load still running on this component gives way to this one.
  for (auto h : running_) stopRoutine(h);
  running_.clear();
  serverId_ = server;
  gamePath_ = id;
  onLoad_1 = onLoad_2 = onLoad_3 = onLoad_4 = onLoad_5 = false;
  staged_ = std::make_unique<Staged>();
  failure_.reset();
  offline_ = false;
  unchanged_ = 0;
  cache_.reset();
  running_.push_back(startRoutine(loadXMLWWW()));
}

std::string LoadWWW::fileUrl(const std::string& relative) const {
  auto server = urlSegment(serverId_);
  auto game = urlSegment(gamePath_);
  if (!server || !game) return {};
  return myPatch + *server + "/" + *game + "/" + relative;
}

eng::Routine LoadWWW::loadXMLWWW() {
  myPatch = Balance::myPatch;
  falseLoadWWW = false;
  xmlDoc.reset();
  const std::string docName = "game_xml_" + Balance::prefix + ".xml";
  const std::string url = fileUrl(docName);
  if (url.empty()) {
    const std::string bad = safeUrlSegment(serverId_) ? gamePath_ : serverId_;
    fault({"game identifier", "", "refused name \"" + bad + "\""});
    endWithFailure();
    co_return;
  }
  eng::log(url);
  if (url.rfind("file://", 0) != 0)
    cache_ = std::make_unique<content::GameCache>(*urlSegment(serverId_), *urlSegment(gamePath_),
                                                  *urlSegment(Balance::prefix));
  {
    auto request = eng::net::getText(url, conditions(docName));
    co_await *request;
    Got got = settle(*request, docName);
    if (got.refetch) {
      request = eng::net::getText(url);
      co_await *request;
      got = settle(*request, docName);
    }
    if (!got.ok && request->unreachable() && cache_ && !cache_->empty()) {
      Got cached = fromCache(docName, eng::net::Kind::Document);
      if (cached.ok) {
        eng::log(request->error() + "; playing the stored copy of " + serverId_ + "/" + gamePath_);
        offline_ = true;
        got = std::move(cached);
      }
    }
    if (!got.ok) {
      std::string why = got.error;
      if (why.rfind(url + ": ", 0) == 0) why.erase(0, url.size() + 2);
      fault({url, "", why});
      endWithFailure();
      co_return;
    }
    if (auto f = parseDocument(got.text, url, xmlDoc)) {
      fault(*f);
      endWithFailure();
      co_return;
    }
  }  // the request is released here
  Staged& s = *staged_;
  if (auto f = readGameDocument(xmlDoc.document_element(), url, GameDocumentFormat::downloaded(),
                                s.doc)) {
    fault(*f);
    endWithFailure();
    co_return;
  }
  // Every name the document gives must be a plain file name before any address is made.
  std::vector<std::string> images = listNames(*s.doc.images), sounds = listNames(*s.doc.sounds);
  for (const auto* list : {&images, &sounds})
    for (const auto& name : *list)
      if (!name.empty() && !safeFileName(name)) {
        fault({url, list == &images ? "images" : "sounds", "refused file name \"" + name + "\""});
        endWithFailure();
        co_return;
      }
  const std::string quizname = *s.doc.quizname;
  if (!quizname.empty() && !safeFileName(quizname + ".xml")) {
    fault({url, "quizname", "refused file name \"" + quizname + "\""});
    endWithFailure();
    co_return;
  }

  onStartload = true;
  if (images.empty() || s.doc.images->empty())
    onLoad_3 = true;
  else
    running_.push_back(startRoutine(loadImgWWW(images)));
  if (sounds.empty() || s.doc.sounds->empty())
    onLoad_4 = true;
  else
    running_.push_back(startRoutine(loadSndWWW(sounds)));
  if (quizname.empty())
    onLoad_5 = true;
  else
    running_.push_back(startRoutine(loadXMLQuizWWW(quizname)));
  numElement += 1;  // the board picture
  onLoad_1 = true;
  running_.push_back(startRoutine(LoadmapSprite()));
  running_.push_back(startRoutine(startLoadresources()));
}

namespace {

// Runs a chain of downloads of one kind: requests up to kAhead files ahead, hands them out in
// order. `next()` gives the request for the next name (empty names give nullptr).
class Chain {
 public:
  Chain(std::vector<std::string> urls, std::vector<eng::net::Conditions> when, eng::net::Kind kind)
      : urls_(std::move(urls)), when_(std::move(when)), kind_(kind) {}
  // The request of entry i, started now if it was not yet; keeps kAhead ahead on the wire.
  eng::net::Request* at(size_t i) {
    while (started_ < urls_.size() && started_ < i + kAhead) {
      if (urls_[started_].empty())
        wire_.push_back(nullptr);
      else
        wire_.push_back(eng::net::Client::get().get(urls_[started_], kind_, when_[started_]));
      ++started_;
    }
    return wire_[i - released_].get();
  }
  void release(size_t i) {
    while (released_ <= i && !wire_.empty()) {
      wire_.pop_front();
      ++released_;
    }
  }

 private:
  std::vector<std::string> urls_;
  std::vector<eng::net::Conditions> when_;
  eng::net::Kind kind_;
  std::deque<eng::net::RequestPtr> wire_;
  size_t started_ = 0, released_ = 0;
};

}  // namespace

eng::Routine LoadWWW::loadImgWWW(std::vector<std::string> names) {
  return loadFilesWWW(std::move(names), eng::net::Kind::Picture);
}

eng::Routine LoadWWW::loadSndWWW(std::vector<std::string> names) {
  return loadFilesWWW(std::move(names), eng::net::Kind::Sound);
}

eng::Routine LoadWWW::loadFilesWWW(std::vector<std::string> names, eng::net::Kind kind) {
  const bool pictures = kind == eng::net::Kind::Picture;
  numElement += int(names.size());
  std::reverse(names.begin(), names.end());  // taken from the last to the first
  std::vector<std::string> files, urls;
  std::vector<eng::net::Conditions> when;
  for (const auto& n : names) {
    files.push_back(n.empty() ? "" : (pictures ? "images/" : "sounds/") + fileSegment(n).value());
    urls.push_back(n.empty() || offline_ ? "" : fileUrl(files.back()));
    when.push_back(conditions(files.back()));
  }
  Chain chain(urls, when, kind);
  for (size_t i = 0; i < names.size(); ++i) {
    eng::net::Request* r = chain.at(i);
    if (r || (offline_ && !names[i].empty())) {
      Got got;
      if (r) {
        co_await *r;
        got = settle(*r, files[i]);
        if (got.refetch) {
          auto again = eng::net::Client::get().get(urls[i], kind);
          co_await *again;
          got = settle(*again, files[i]);
        }
      } else {
        got = fromCache(files[i], kind);
      }
      const std::string key = resourceKey(names[i]);
      if (!got.ok) {
        eng::log(got.error);
        falseLoadWWW = true;
      } else if (key.empty()) {
        eng::log(fileUrl(files[i]) + ": \"" + names[i] + "\" is too short for a key; skipped");
      } else if (pictures) {
        staged_->images[key] = got.texture;
      } else {
        staged_->sounds[key] = got.clip;
      }
    }
    chain.release(i);
    numElement -= 1;
  }
  (pictures ? onLoad_3 : onLoad_4) = true;
}

eng::Routine LoadWWW::loadOneWWW(std::string file, eng::net::Kind kind,
                                 std::function<void(Got&)> use) {
  Got got;
  if (offline_) {
    got = fromCache(file, kind);
  } else {
    // Conditionally when the cache holds the file; once more unconditionally when the cached
    // copy no longer matches.
    for (bool conditional : {true, false}) {
      auto r = eng::net::Client::get().get(fileUrl(file), kind,
                                           conditional ? conditions(file) : eng::net::Conditions{});
      co_await *r;
      got = settle(*r, file);
      if (!got.refetch) break;
    }
  }
  use(got);
}

eng::Routine LoadWWW::LoadmapSprite() {
  return loadOneWWW("game_sprite.jpg", eng::net::Kind::Picture, [this](Got& got) {
    if (got.ok) {
      staged_->board = got.texture;
      numElement -= 1;
    } else {
      eng::log(got.error);
      falseLoadWWW = true;
    }
    onLoad_2 = true;
  });
}

eng::Routine LoadWWW::loadXMLQuizWWW(std::string name) {
  const std::string file = fileSegment(name + ".xml").value();
  return loadOneWWW(file, eng::net::Kind::Document, [this, url = fileUrl(file)](Got& got) {
    if (!got.ok) {
      eng::log(got.error);
      falseLoadWWW = true;
    } else {
      QuizDocument quiz;
      std::optional<LoadFailure> f = parseDocument(got.text, url, xmlDocQ);
      if (!f) f = readQuizDocument(xmlDocQ.document_element(), url, quiz);
      if (f) {
        eng::log("load fail: " + f->message());
        falseLoadWWW = true;
      } else {
        staged_->quiz = std::move(quiz);
      }
    }
    onLoad_5 = true;
  });
}

eng::Routine LoadWWW::startLoadresources() {
  co_await eng::waitUntil(
      [this] { return onLoad_1 && onLoad_2 && onLoad_3 && onLoad_4 && onLoad_5; });
  Balance::falseLoadWWW = falseLoadWWW;
  if (falseLoadWWW) {
    eng::log("load fail");
    failure_ = LoadFailure{fileUrl(""), "", "some files did not arrive or did not read"};
    endWithFailure();
    co_return;
  }
  // The player left in the frame the last file arrived (the scene goes at the end of it): the
  // download was left unfinished, so nothing of it is kept.
  if (!eng::Engine::get().scenes.pendingName().empty()) {
    eng::log("the scene was left before the download of " + gamePath_ + " ended: nothing is kept");
    staged_.reset();
    onStartload = false;
    userPas.clear();
    co_return;
  }
  commit();
  if (playedFromCache_)
    eng::log("the stored copy of " + Balance::serverId + "/" + Balance::GamePath + " is played");
  else if (unchanged_ > 0)
    eng::log(std::to_string(unchanged_) + " unchanged files taken from the cache");
  // The last file's 100 % is shown before the scene changes; a copy played because the server
  // could not be reached says so instead.
  setInfo(playedFromCache_ ? text(kStoredCopyText) : progressText());
  eng::log("end picture sound and xml load");
  onStartload = false;
  userPas.clear();
  if (GameLoadListener* l = listener())
    l->endLoadGame();
  else
    eng::log("game downloaded, but nothing on \"" + gameObject().name() + "\" listens");
}

void LoadWWW::commit() {
  Staged& s = *staged_;
  applyGameDocument(s.doc);
  Balance::imagesDict = std::move(s.images);
  Balance::soundDict = std::move(s.sounds);
  if (s.quiz) applyQuizDocument(std::move(*s.quiz), GameDocumentFormat::downloaded().quizGroups);
  Balance::mapSprite = s.board;
  Balance::transformGameGeneral = parseTransform("0|0|0;0|0|0;1.0|1.0|1.0;").value();
  Balance::GamePath = gamePath_;
  Balance::gameID = gamePath_;
  Balance::serverId = serverId_;
  playedFromCache_ = offline_;
  if (cache_ && offline_) {
    cache_->touch();
  } else if (cache_) {
    if (std::string why = cache_->store(s.files, config::current().cacheBytes); !why.empty())
      eng::log("cache: " + why);
  }
  staged_.reset();
}

void LoadWWW::fault(LoadFailure f) {
  eng::log("load fail: " + f.message());
  failure_ = std::move(f);
}

void LoadWWW::endWithFailure() {
  falseLoadWWW = true;
  Balance::falseLoadWWW = true;
  onStartload = false;
  userPas.clear();
  staged_.reset();
  setInfo(text(kFailText));
  if (GameLoadListener* l = listener()) l->failLoadGame(kFailText);
}

void LoadWWW::setInfo(const std::string& t) {
  if (eng::GameObject* info = eng::find("loadingserverInfo"))
    if (auto* label = info->getComponent<eng::ui::Text>()) label->setText(t);
}

GameLoadListener* LoadWWW::listener() const {
  return gameObject().getComponent<GameLoadListener>();
}
