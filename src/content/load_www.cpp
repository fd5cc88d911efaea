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
};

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
  {
    auto request = eng::net::getText(url);
    co_await *request;
    if (!request->ok()) {
      std::string why = request->error();
      if (why.rfind(url + ": ", 0) == 0) why.erase(0, url.size() + 2);
      fault({url, "", why});
      endWithFailure();
      co_return;
    }
    if (auto f = parseDocument(request->text(), url, xmlDoc)) {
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
      if (!name.empty() && !safeUrlSegment(name)) {
        fault({url, list == &images ? "images" : "sounds", "refused file name \"" + name + "\""});
        endWithFailure();
        co_return;
      }
  const std::string quizname = *s.doc.quizname;
  if (!quizname.empty() && !safeUrlSegment(quizname + ".xml")) {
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
  Chain(std::vector<std::string> urls, eng::net::Kind kind) : urls_(std::move(urls)), kind_(kind) {}
  // The request of entry i, started now if it was not yet; keeps kAhead ahead on the wire.
  eng::net::Request* at(size_t i) {
    while (started_ < urls_.size() && started_ < i + kAhead) {
      if (urls_[started_].empty())
        wire_.push_back(nullptr);
      else
        wire_.push_back(eng::net::Client::get().get(urls_[started_], kind_));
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
  eng::net::Kind kind_;
  std::deque<eng::net::RequestPtr> wire_;
  size_t started_ = 0, released_ = 0;
};

}  // namespace

eng::Routine LoadWWW::loadImgWWW(std::vector<std::string> names) {
  numElement += int(names.size());
  std::reverse(names.begin(), names.end());  // taken from the last to the first
  std::vector<std::string> urls;
  for (const auto& n : names) urls.push_back(n.empty() ? "" : fileUrl("images/" + urlSegment(n).value()));
  Chain chain(urls, eng::net::Kind::Picture);
  for (size_t i = 0; i < names.size(); ++i) {
    if (eng::net::Request* r = chain.at(i)) {
      co_await *r;
      const std::string key = resourceKey(names[i]);
      if (!r->ok()) {
        eng::log(r->error());
        falseLoadWWW = true;
      } else if (key.empty()) {
        eng::log(urls[i] + ": \"" + names[i] + "\" is too short for a key; skipped");
      } else {
        staged_->images[key] = r->texture();
      }
    }
    chain.release(i);
    numElement -= 1;
  }
  onLoad_3 = true;
}

eng::Routine LoadWWW::loadSndWWW(std::vector<std::string> names) {
  numElement += int(names.size());
  std::reverse(names.begin(), names.end());
  std::vector<std::string> urls;
  for (const auto& n : names) urls.push_back(n.empty() ? "" : fileUrl("sounds/" + urlSegment(n).value()));
  Chain chain(urls, eng::net::Kind::Sound);
  for (size_t i = 0; i < names.size(); ++i) {
    if (eng::net::Request* r = chain.at(i)) {
      co_await *r;
      const std::string key = resourceKey(names[i]);
      if (!r->ok()) {
        eng::log(r->error());
        falseLoadWWW = true;
      } else if (key.empty()) {
        eng::log(urls[i] + ": \"" + names[i] + "\" is too short for a key; skipped");
      } else {
        staged_->sounds[key] = r->clip();
      }
    }
    chain.release(i);
    numElement -= 1;
  }
  onLoad_4 = true;
}

eng::Routine LoadWWW::LoadmapSprite() {
  auto r = eng::net::getPicture(fileUrl("game_sprite.jpg"));
  co_await *r;
  if (r->ok()) {
    staged_->board = r->texture();
    numElement -= 1;
  } else {
    eng::log(r->error());
    falseLoadWWW = true;
  }
  onLoad_2 = true;
}

eng::Routine LoadWWW::loadXMLQuizWWW(std::string name) {
  const std::string url = fileUrl(urlSegment(name + ".xml").value());
  auto r = eng::net::getText(url);
  co_await *r;
  if (!r->ok()) {
    eng::log(r->error());
    falseLoadWWW = true;
  } else {
    QuizDocument quiz;
    std::optional<LoadFailure> f = parseDocument(r->text(), url, xmlDocQ);
    if (!f) f = readQuizDocument(xmlDocQ.document_element(), url, quiz);
    if (f) {
      eng::log("load fail: " + f->message());
      falseLoadWWW = true;
    } else {
      staged_->quiz = std::move(quiz);
    }
  }
  onLoad_5 = true;
}

eng::Routine LoadWWW::startLoadresources() {
  co_await eng::waitUntil([this] { return onLoad_1 && onLoad_2 && onLoad_3 && onLoad_4 && onLoad_5; });
  Balance::falseLoadWWW = falseLoadWWW;
  if (falseLoadWWW) {
    eng::log("load fail");
    failure_ = LoadFailure{fileUrl(""), "", "some files did not arrive or did not read"};
    endWithFailure();
    co_return;
  }
  commit();
  setInfo(progressText());  // the last file's 100 % is shown before the scene changes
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
