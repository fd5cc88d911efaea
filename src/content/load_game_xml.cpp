#include "content/load_game_xml.h"

#include <algorithm>

#include "content/game_load_listener.h"
#include "content/game_source.h"
#include "content/quiz_document.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "state/balance.h"

namespace {

// "photo.jpeg" keys as "photo." by the four-character rule; authors are told so.
void warnOddExtension(const std::string& list, const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() - dot != 4)
    eng::log(list + ": \"" + name + "\" has no three-letter extension; its key is \"" +
             resourceKey(name) + "\"");
}

}  // namespace

void LoadGameXML::loadXMLResources(const std::string& id) {
  // A failure leaves the loader describing the game it read before.
  const auto previousSource = source_;
  const std::string previousId = id_, previousFile = docFile_;
  source_ = source ? source : content::shippedGame(id);
  id_ = id;
  docFile_ = id + "/game_xml_" + Balance::prefix;
  falseLoadfile = false;

  const std::string docName = "game_xml_" + Balance::prefix;
  std::optional<LoadFailure> failure;
  if (auto size = source_->size(docName); size && *size > content::kMaxDocumentBytes) {
    failure = tooLarge(docFile_, *size);
  } else if (auto text = source_->text(docName)) {
    failure = parseDocument(*text, docFile_, xmlDoc);
    if (!failure) failure = readXml();
  } else {
    failure = LoadFailure{docFile_, "", "no such document"};
  }
  if (failure) {
    source_ = previousSource;
    id_ = previousId;
    docFile_ = previousFile;
    fail(*failure);
    return;
  }
  startRoutine(startLoadresources());
}

std::optional<LoadFailure> LoadGameXML::readXml() {
  GameDocument doc;
  if (auto f =
          readGameDocument(xmlDoc.document_element(), docFile_, GameDocumentFormat::shipped(), doc))
    return f;

  // The quiz is read before anything else is stored, so that a faulty one leaves the store
  // as it was. An empty name keeps the questions of the previous game.
  if (!doc.quizname->empty())
    if (auto f = loadXMLQuizResources(*doc.quizname)) return f;

  // From here on this game replaces whatever was still loading on this component.
  stopAllRoutines();
  onLoad_1 = onLoad_2 = onLoad_3 = false;
  onLoad_4 = true;  // quiz read above, or none
  // A new budget: decodes of the game before, which may still run, keep theirs.
  budget_ = std::make_shared<eng::DecodeBudget>(eng::kGameDecodeBudget);
  limits_.budget = budget_.get();
  limits_.budgetOwner = budget_;

  applyGameDocument(doc);
  Balance::GamePath = id_;
  requestFiles(doc);
  Balance::transformGameGeneral = setTransform("0|0|0;0|0|0;1.0|1.0|1.0;");
  return std::nullopt;
}

void LoadGameXML::requestFiles(const GameDocument& doc) {
  const std::vector<std::string> images =
      doc.images->empty() ? std::vector<std::string>{} : listNames(*doc.images);
  const std::vector<std::string> sounds =
      doc.sounds->empty() ? std::vector<std::string>{} : listNames(*doc.sounds);
  // Filed from the last name to the first.
  std::vector<NamedPicture> pictures(images.size());
  std::vector<NamedSound> clips(sounds.size());
  auto requestImage = [&](size_t i) {
    NamedPicture& n = pictures[images.size() - 1 - i];
    n.name = images[i];
    n.key = n.name.empty() ? "" : resourceKey(n.name);
    if (!n.key.empty()) n.file = LoadPicture("images/" + n.name);
  };
  auto requestSound = [&](size_t i) {
    NamedSound& n = clips[sounds.size() - 1 - i];
    n.name = sounds[i];
    n.key = n.name.empty() ? "" : resourceKey(n.name);
    if (n.key.empty()) return;
    n.file = source_->requestClip("sounds/" + n.key, limits_);
    if (!n.file->result && n.file->done && n.file->refusal.empty())
      n.file = source_->requestClip("sounds/" + n.name, limits_);
  };
  // The budget is taken in the order the files used to be read in, one picture and one sound
  // a frame: the last picture with the board and the preview, then a picture and a sound.
  if (!images.empty()) requestImage(images.size() - 1);
  // The board is decoded straight into its cut: the whole picture is never held.
  const int height = doc.height;
  auto board =
      height != 0
          ? LoadPicture("game_sprite.jpg",
                        [height](int w, int h) { return imageArea(w, h, 0, 0, 2048, height); })
          : LoadPicture("game_sprite.jpg");
  auto preview = loadPreview ? LoadPicture("game_preview.jpg") : nullptr;
  for (size_t k = 1; k < images.size() || k <= sounds.size(); ++k) {
    if (k < images.size()) requestImage(images.size() - 1 - k);
    if (k <= sounds.size()) requestSound(sounds.size() - k);
  }

  // What the previous game showed goes now, as its dictionaries do.
  Balance::mapSprite = nullptr;
  Balance::previewSprite = nullptr;
  loadImages(std::move(pictures));
  loadSounds(std::move(clips));
  startRoutine(loadBoard(std::move(board), std::move(preview)));
}

myTransform LoadGameXML::setTransform(const std::string& data) {
  return parseTransform(data).value_or(myTransform{});
}

void LoadGameXML::loadImages(std::vector<NamedPicture> names) {
  Balance::imagesDict.clear();
  if (names.empty()) {
    onLoad_2 = true;
    return;
  }
  startRoutine(loadImg(std::move(names)));
}

void LoadGameXML::loadSounds(std::vector<NamedSound> names) {
  Balance::soundDict.clear();
  if (names.empty()) {
    onLoad_3 = true;
    return;
  }
  startRoutine(loadSoundResource(std::move(names)));
}

eng::Routine LoadGameXML::loadBoard(std::shared_ptr<eng::PendingTexture> board,
                                    std::shared_ptr<eng::PendingTexture> preview) {
  co_await *board;
  Balance::mapSprite = picture(*board, "game_sprite.jpg");
  board.reset();
  if (preview) {
    co_await *preview;
    Balance::previewSprite = picture(*preview, "game_preview.jpg");
  }
  onLoad_1 = true;
}

eng::Routine LoadGameXML::loadImg(std::vector<NamedPicture> names) {
  for (NamedPicture& n : names) {
    if (n.name.empty()) continue;
    if (n.key.empty()) {
      eng::log(docFile_ + ", <images>: \"" + n.name + "\" is too short for a key; skipped");
      continue;
    }
    warnOddExtension(docFile_ + ", <images>", n.name);
    // Names are taken last to first, so of two names with one key the earlier wins.
    if (Balance::imagesDict.count(n.key))
      eng::log(docFile_ + ", <images>: key \"" + n.key + "\" repeated; \"" + n.name +
               "\" replaces the later entry");
    co_await *n.file;
    Balance::imagesDict[n.key] = picture(*n.file, "images/" + n.name);
    n.file.reset();
  }
  onLoad_2 = true;
}

eng::Routine LoadGameXML::loadSoundResource(std::vector<NamedSound> names) {
  for (NamedSound& n : names) {
    if (n.name.empty()) continue;
    if (n.key.empty()) {
      eng::log(docFile_ + ", <sounds>: \"" + n.name + "\" is too short for a key; skipped");
      continue;
    }
    warnOddExtension(docFile_ + ", <sounds>", n.name);
    if (Balance::soundDict.count(n.key))
      eng::log(docFile_ + ", <sounds>: key \"" + n.key + "\" repeated; \"" + n.name +
               "\" replaces the later entry");
    co_await *n.file;
    const std::string path = id_ + "/sounds/" + n.key;
    if (!n.file->result)
      eng::log(n.file->refusal.empty() ? "sound not found: " + path
                                       : "sound refused: " + path + ": " + n.file->refusal);
    Balance::soundDict[n.key] = n.file->result;
    n.file.reset();
  }
  onLoad_3 = true;
}

std::shared_ptr<eng::PendingTexture> LoadGameXML::LoadPicture(const std::string& _filePath,
                                                              eng::Resources::AreaOf areaOf) {
  const std::string base = _filePath.size() > 4 ? _filePath.substr(0, _filePath.size() - 4) : "";
  auto request = [&](const std::string& path) {
    return areaOf ? source_->requestTextureArea(path, limits_, areaOf)
                  : source_->requestTexture(path, limits_);
  };
  std::shared_ptr<eng::PendingTexture> file;
  if (!base.empty()) file = request(base);
  // A name whose extension is not four characters long is found by its full name.
  if (!file || (file->done && !file->result && file->refusal.empty())) file = request(_filePath);
  return file;
}

eng::TexturePtr LoadGameXML::picture(const eng::PendingTexture& file,
                                     const std::string& _filePath) const {
  if (!file.result) {
    const std::string base = _filePath.size() > 4 ? _filePath.substr(0, _filePath.size() - 4) : "";
    const std::string path = id_ + "/" + base;
    eng::log(file.refusal.empty() ? "picture not found: " + path
                                  : "picture refused: " + path + ": " + file.refusal);
  }
  return file.result;
}

eng::Texture::Area LoadGameXML::imageArea(int width, int height, int _x, int _y, int _w, int _h) {
  const int x0 = std::clamp(_x, 0, width);
  const int y0 = std::clamp(_y, 0, height);
  const int w = std::clamp(_w, 0, width - x0);
  const int h = std::clamp(_h, 0, height - y0);
  if (w != _w || h != _h)
    eng::log("picture area " + std::to_string(_w) + "x" + std::to_string(_h) + " cut to " +
             std::to_string(w) + "x" + std::to_string(h) + " of a " + std::to_string(width) + "x" +
             std::to_string(height) + " picture");
  // Row r of the block counted from the bottom is row (height - 1 - y0 - r) from the top.
  return {x0, height - y0 - h, w, h};
}

eng::TexturePtr LoadGameXML::setImageArea(const eng::TexturePtr& source, int _x, int _y, int _w,
                                          int _h) {
  if (!source) return nullptr;
  auto out =
      eng::Texture::copyArea(*source, imageArea(source->width(), source->height(), _x, _y, _w, _h));
  out->name = source->name;
  return out;
}

std::optional<LoadFailure> LoadGameXML::loadXMLQuizResources(const std::string& name) {
  quizFile_ = id_ + "/" + name;
  if (auto size = source_->size(name); size && *size > content::kMaxDocumentBytes)
    return tooLarge(quizFile_, *size);
  auto text = source_->text(name);
  if (!text) return LoadFailure{quizFile_, "", "no such quiz document"};
  if (auto f = parseDocument(*text, quizFile_, xmlDocQ)) return f;
  return readXmlQ();
}

std::optional<LoadFailure> LoadGameXML::readXmlQ() {
  QuizDocument quiz;
  if (auto f = readQuizDocument(xmlDocQ.document_element(), quizFile_, quiz)) return f;
  applyQuizDocument(std::move(quiz), GameDocumentFormat::shipped().quizGroups);
  onLoad_4 = true;
  return std::nullopt;
}

eng::Routine LoadGameXML::startLoadresources() {
  co_await eng::waitUntil([this] { return onLoad_1 && onLoad_2 && onLoad_3 && onLoad_4; });
  if (GameLoadListener* l = listener())
    l->endLoadGame();
  else
    eng::log("game loaded, but nothing on \"" + gameObject().name() + "\" listens");
}

void LoadGameXML::fail(const LoadFailure& failure) {
  falseLoadfile = true;
  eng::log("load fail: " + failure.message());
  if (GameLoadListener* l = listener()) l->failLoadGame(failure.textKey);
}

GameLoadListener* LoadGameXML::listener() const {
  return gameObject().getComponent<GameLoadListener>();
}
