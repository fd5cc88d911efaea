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
  budget_.reset(eng::kGameDecodeBudget);

  applyGameDocument(doc);
  Balance::GamePath = id_;
  loadImages(*doc.images);
  loadSounds(*doc.sounds);

  eng::TexturePtr board = LoadPicture("game_sprite.jpg");
  if (doc.height != 0) board = setImageArea(board, 0, 0, 2048, doc.height);
  Balance::mapSprite = board;
  Balance::previewSprite = loadPreview ? LoadPicture("game_preview.jpg") : nullptr;
  Balance::transformGameGeneral = setTransform("0|0|0;0|0|0;1.0|1.0|1.0;");
  onLoad_1 = true;
  return std::nullopt;
}

myTransform LoadGameXML::setTransform(const std::string& data) {
  return parseTransform(data).value_or(myTransform{});
}

void LoadGameXML::loadImages(const std::string& data) {
  Balance::imagesDict.clear();
  if (data.empty()) {
    onLoad_2 = true;
    return;
  }
  startRoutine(loadImg(listNames(data)));
}

void LoadGameXML::loadSounds(const std::string& data) {
  Balance::soundDict.clear();
  if (data.empty()) {
    onLoad_3 = true;
    return;
  }
  startRoutine(loadSoundResource(listNames(data)));
}

eng::Routine LoadGameXML::loadImg(std::vector<std::string> names) {
  for (size_t i = names.size(); i-- > 0;) {
    const std::string& name = names[i];
    if (!name.empty()) {
      const std::string key = resourceKey(name);
      if (key.empty()) {
        eng::log(docFile_ + ", <images>: \"" + name + "\" is too short for a key; skipped");
      } else {
        warnOddExtension(docFile_ + ", <images>", name);
        // Names are taken last to first, so of two names with one key the earlier wins.
        if (Balance::imagesDict.count(key))
          eng::log(docFile_ + ", <images>: key \"" + key + "\" repeated; \"" + name +
                   "\" replaces the later entry");
        Balance::imagesDict[key] = LoadPicture("images/" + name);
      }
    }
    co_await eng::waitSeconds(eng::time().deltaTime);
  }
  onLoad_2 = true;
}

eng::Routine LoadGameXML::loadSoundResource(std::vector<std::string> names) {
  co_await eng::waitSeconds(eng::time().deltaTime);
  for (size_t i = names.size(); i-- > 0;) {
    const std::string& name = names[i];
    if (!name.empty()) {
      const std::string key = resourceKey(name);
      if (key.empty()) {
        eng::log(docFile_ + ", <sounds>: \"" + name + "\" is too short for a key; skipped");
      } else {
        warnOddExtension(docFile_ + ", <sounds>", name);
        if (Balance::soundDict.count(key))
          eng::log(docFile_ + ", <sounds>: key \"" + key + "\" repeated; \"" + name +
                   "\" replaces the later entry");
        const std::string path = id_ + "/sounds/" + key;
        std::string refusal;
        eng::ClipPtr clip = source_->clip("sounds/" + key, limits_, &refusal);
        if (!clip && refusal.empty()) clip = source_->clip("sounds/" + name, limits_, &refusal);
        if (!clip)
          eng::log(refusal.empty() ? "sound not found: " + path
                                   : "sound refused: " + path + ": " + refusal);
        Balance::soundDict[key] = clip;
      }
    }
    if (i > 0) co_await eng::waitSeconds(eng::time().deltaTime);
  }
  onLoad_3 = true;
}

eng::TexturePtr LoadGameXML::LoadPicture(const std::string& _filePath) {
  const std::string base = _filePath.size() > 4 ? _filePath.substr(0, _filePath.size() - 4) : "";
  const std::string path = id_ + "/" + base;
  std::string refusal;
  eng::TexturePtr picture = base.empty() ? nullptr : source_->texture(base, limits_, &refusal);
  // A name whose extension is not four characters long is found by its full name.
  if (!picture && refusal.empty()) picture = source_->texture(_filePath, limits_, &refusal);
  if (!picture)
    eng::log(refusal.empty() ? "picture not found: " + path
                             : "picture refused: " + path + ": " + refusal);
  return picture;
}

eng::TexturePtr LoadGameXML::setImageArea(const eng::TexturePtr& source, int _x, int _y, int _w,
                                          int _h) {
  if (!source) return nullptr;
  const int x0 = std::clamp(_x, 0, source->width());
  const int y0 = std::clamp(_y, 0, source->height());
  const int w = std::clamp(_w, 0, source->width() - x0);
  const int h = std::clamp(_h, 0, source->height() - y0);
  if (w != _w || h != _h)
    eng::log("picture area " + std::to_string(_w) + "x" + std::to_string(_h) + " cut to " +
             std::to_string(w) + "x" + std::to_string(h) + " of a " +
             std::to_string(source->width()) + "x" + std::to_string(source->height()) + " picture");
  auto out = std::make_shared<eng::Texture>(w, h);
  out->name = source->name;
  // Row r of the block counted from the bottom is row (height - 1 - y0 - r) from the top.
  const int topRow = source->height() - y0 - h;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* from = source->at(x0, topRow + row);
    std::uint8_t* to = &out->pixels()[size_t(row) * size_t(w) * 4];
    for (int col = 0; col < w; ++col) {
      to[col * 4 + 0] = from[col * 4 + 0];
      to[col * 4 + 1] = from[col * 4 + 1];
      to[col * 4 + 2] = from[col * 4 + 2];
      to[col * 4 + 3] = 255;
    }
  }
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
