/*
 * Loads one game through a GameSource as a coroutine and puts it into Balance only at the very
 * end. read() first waits for the document, then requests the board, preview, pictures and sounds
 * together and awaits them one after another, gathering the results in members. A quiz that is not
 * at hand at once is awaited last. store() then moves everything over in one go, so a failure on
 * the way leaves the previous game in Balance.
 */
#include "content/game_reader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "state/balance.h"

namespace content {

namespace {

// "photo.jpeg" keys as "photo." by the four-character rule; authors are told so.
void warnOddExtension(const std::string& list, const std::string& name) {
  // The dot must be the fourth character from the end: "a.jpg" has 5 - 1 = 4 and passes,
  // "photo.jpeg" has 10 - 5 = 5 and is logged. The name is used either way.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.size() - dot != 4)
    eng::log(list + ": \"" + name + "\" has no three-letter extension; its key is \"" +
             resourceKey(name) + "\"");
}

// `list` must hold a value. readGameDocument ensures that for both lists when it reports no fault,
// so read() calls this only without a failure.
std::vector<std::string> namesOf(const std::optional<std::string>& list) {
  return list->empty() ? std::vector<std::string>{} : listNames(*list);
}

}  // namespace

GameReader::GameReader(std::shared_ptr<const GameSource> source, std::string id,
                       ReadOptions options)
    : source_(std::move(source)), id_(std::move(id)), options_(options) {}

// Each stage runs only if the one before it passed. withLine gets the same text that was parsed,
// since the failure's offset refers to it.
std::optional<LoadFailure> GameReader::readDocument(const std::string& text) {
  std::optional<LoadFailure> f = parseDocument(text, docFile_, xmlDoc_);
  if (!f) f = readGameDocument(xmlDoc_.document_element(), docFile_, options_.format, doc_);
  if (f) f = withLine(std::move(*f), text);
  return f;
}

std::optional<LoadFailure> GameReader::readQuiz(const PendingText& text) {
  if (!text.result)
    return LoadFailure{quizFile_, "",
                       text.refusal.empty() ? "no such quiz document" : text.refusal};
  // Filled locally and moved to quiz_ only once it has been read without fault, because store()
  // takes a set quiz_ as the sign that there are questions to apply.
  QuizDocument quiz;
  std::optional<LoadFailure> f = parseDocument(*text.result, quizFile_, xmlDocQ_);
  if (!f) f = readQuizDocument(xmlDocQ_.document_element(), quizFile_, quiz);
  if (f) return withLine(std::move(*f), *text.result);
  quiz_ = std::move(quiz);
  return std::nullopt;
}

void GameReader::requestFiles(const std::vector<std::string>& images,
                              const std::vector<std::string>& sounds) {
  // Filed from the last name to the first.
  pictures_.resize(images.size());
  // Both vectors get their full size first, so the requests below can fill the slots in an order
  // other than the slot order.
  sounds_.resize(sounds.size());
  // Slots run backwards through the list: of three images, images[2] goes to slot 0 and images[0]
  // to slot 2. A name without a key is never requested and its `file` stays null; fileable() turns
  // down the same names, so read() never awaits a null file.
  auto requestImage = [&](size_t i) {
    auto& n = pictures_[images.size() - 1 - i];
    n.name = images[i];
    n.key = n.name.empty() ? "" : resourceKey(n.name);
    if (!n.key.empty()) n.file = source_->requestTexture("images/" + n.name, limits_);
  };
  auto requestSound = [&](size_t i) {
    auto& n = sounds_[sounds.size() - 1 - i];
    n.name = sounds[i];
    n.key = n.name.empty() ? "" : resourceKey(n.name);
    if (!n.key.empty()) n.file = source_->requestClip("sounds/" + n.name, limits_);
  };
  // The budget is taken in the order the files were once read in, one picture and one sound
  // a frame: the last picture with the board and the preview, then a picture and a sound.
  if (!images.empty()) requestImage(images.size() - 1);
  // The board is decoded straight into its cut: the whole picture is never held.
  const int height = doc_.height;
  // `height` is captured by value because the source may call the function after requestFiles has
  // returned. The cut is taken from the bottom edge: a height of 1500 on a 2048x2048 picture keeps
  // the rows from 548 down.
  board_ = source_->requestTexture("game_sprite.jpg", limits_,
                                   height != 0 ? eng::Resources::AreaOf([height](int w, int h) {
                                     return imageArea(w, h, 0, 0, 2048, height);
                                   })
                                               : nullptr);
  if (options_.preview) preview_ = source_->requestTexture("game_preview.jpg", limits_);
  // Starts at 1 because the last picture is already requested, hence the different bounds. Three
  // pictures and two sounds give images[1], sounds[1], images[0], sounds[0].
  for (size_t k = 1; k < images.size() || k <= sounds.size(); ++k) {
    if (k < images.size()) requestImage(images.size() - 1 - k);
    if (k <= sounds.size()) requestSound(sounds.size() - k);
  }
}

// Call only after `file` has been awaited. A file that failed yields a null pointer, which is
// still filed under its key; only with everyFileRequired does it make the whole load fail, and
// then after the remaining files have been awaited.
template <class T>
std::shared_ptr<T> GameReader::settled(const eng::Pending<T>& file, const std::string& name,
                                       const char* what) {
  if (!file.result) {
    const std::string path = source_->where(name);
    eng::log(file.refusal.empty() ? std::string(what) + " not found: " + path
                                  : std::string(what) + " refused: " + path + ": " + file.refusal);
    if (options_.everyFileRequired) missing_ = true;
  }
  return file.result;
}

// Decides whether a name gets an entry in `dict`; true also means that its file was requested. A
// repeated key is only logged, since the caller's assignment overwrites: for "a.jpg;b.jpg;a.png"
// the key "a" is first a.png and ends as a.jpg.
template <class T, class Dict>
bool GameReader::fileable(const Named<T>& n, const Dict& dict, const char* list) const {
  const std::string where = docFile_ + ", <" + list + ">";
  if (n.name.empty()) return false;
  if (n.key.empty()) {
    eng::log(where + ": \"" + n.name + "\" is too short for a key; skipped");
    return false;
  }
  warnOddExtension(where, n.name);
  // Names are taken last to first, so of two names with one key the earlier wins.
  if (dict.count(n.key))
    eng::log(where + ": key \"" + n.key + "\" repeated; \"" + n.name +
             "\" replaces the later entry");
  return true;
}

// The routine works on the reader's members across its waits, so the reader must outlive it.
eng::Routine GameReader::read(std::function<void(const LoadFailure*)> done) {
  auto fail = [&](const LoadFailure& f) {
    eng::log("load fail: " + f.message());
    if (done) done(&f);
  };
  const std::string docName = "game_xml_" + Balance::prefix + ".xml";
  docFile_ = source_->where(docName);
  std::optional<LoadFailure> failure;
  {
    auto text = source_->requestText(docName);
    co_await *text;
    failure =
        text->result
            ? readDocument(*text->result)
            : LoadFailure{docFile_, "", text->refusal.empty() ? "no such document" : text->refusal};
  }
  const std::vector<std::string> images =
      failure ? std::vector<std::string>{} : namesOf(doc_.images);
  const std::vector<std::string> sounds =
      failure ? std::vector<std::string>{} : namesOf(doc_.sounds);
  // The quiz is read at once when the source has it at hand, so that a faulty one is known
  // before any picture is asked for. An empty name keeps the questions of the previous game.
  if (!failure && !doc_.quizname->empty()) {
    const std::string quizName = *doc_.quizname + ".xml";
    quizFile_ = source_->where(quizName);
    quizText_ = source_->requestText(quizName);
    // Resetting quizText_ marks the quiz as settled; further down a set quizText_ means that it
    // still has to be awaited.
    if (quizText_->done) {
      failure = readQuiz(*quizText_);
      quizText_.reset();
    }
  }
  if (failure) {
    fail(*failure);
    co_return;
  }

  requestFiles(images, sounds);
  // The total equals the number of fileDone calls to come: one for the board and one for each
  // listed name, so 3 pictures and 2 sounds announce 6. Preview and quiz are not counted.
  if (documentRead) documentRead(int(images.size() + sounds.size()) + 1);
  auto part = [&](GamePart p) {
    if (partDone) partDone(p);
  };
  auto counted = [&] {
    if (fileDone) fileDone();
  };
  // Parts with nothing to wait for are reported at once; the same conditions reversed below keep a
  // part from being reported twice.
  part(GamePart::Document);
  if (images.empty()) part(GamePart::Pictures);
  if (sounds.empty()) part(GamePart::Sounds);
  if (!quizText_) part(GamePart::Quiz);

  co_await *board_;
  boardPicture_ = settled(*board_, "game_sprite.jpg", "picture");
  board_.reset();
  counted();
  if (preview_) {
    co_await *preview_;
    previewPicture_ = settled(*preview_, "game_preview.jpg", "picture");
    preview_.reset();
  }
  part(GamePart::Board);
  for (auto& n : pictures_) {
    if (fileable(n, images_, "images")) {
      co_await *n.file;
      images_[n.key] = settled(*n.file, "images/" + n.name, "picture");
      n.file.reset();
    }
    // Skipped names count too, or the progress would never reach the announced total.
    counted();
  }
  if (!images.empty()) part(GamePart::Pictures);
  for (auto& n : sounds_) {
    if (fileable(n, clips_, "sounds")) {
      co_await *n.file;
      clips_[n.key] = settled(*n.file, "sounds/" + n.name, "sound");
      n.file.reset();
    }
    counted();
  }
  if (!sounds.empty()) part(GamePart::Sounds);
  if (quizText_) {
    co_await *quizText_;
    failure = readQuiz(*quizText_);
    quizText_.reset();
    part(GamePart::Quiz);
  }
  // A fault in the quiz takes precedence over missing files, as it says more exactly what is
  // wrong.
  if (!failure && missing_)
    failure = LoadFailure{source_->where(""), "", "some files did not arrive or did not read"};
  if (failure) {
    fail(*failure);
    co_return;
  }
  // Asked after the last wait, so nothing suspends the routine between the answer and store(). On
  // a refusal the routine ends without calling `done`.
  if (mayStore && !mayStore()) co_return;
  store();
  source_->stored();
  if (done) done(nullptr);
}

// Moves the gathered results out of the reader, so it can serve only once per load. The pictures
// and sounds of the previous game are replaced as a whole, and without a preview its preview is
// cleared as well.
void GameReader::store() {
  applyGameDocument(doc_);
  if (quiz_) applyQuizDocument(std::move(*quiz_), options_.format.quizGroups);
  Balance::imagesDict = std::move(images_);
  Balance::soundDict = std::move(clips_);
  Balance::mapSprite = std::move(boardPicture_);
  Balance::previewSprite = std::move(previewPicture_);
  Balance::transformGameGeneral = parseTransform("0|0|0;0|0|0;1.0|1.0|1.0;").value();
  Balance::GamePath = id_;
}

eng::Texture::Area imageArea(int width, int height, int _x, int _y, int _w, int _h) {
  // The origin is clamped first so that width - x0 and height - y0 cannot be negative, as
  // std::clamp needs an upper bound no lower than 0. An area of 2048x500 at 0,0 of a 1024x768
  // picture becomes 1024x500 starting at row 268 from the top.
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

}  // namespace content
