// The one reader of a game, over any source: the document, then the quiz document and every
// picture and sound at once within one decode budget of the game, everything staged, and the
// store changed only at the end, when the whole game was read. A failure leaves the store
// holding the previous game whole.
//
//   content::GameReader r(source, "Q73100001", content::ReadOptions::shipped());
//   r.partDone = [](content::GamePart p) { ... };   // optional
//   component.startRoutine(r.read([](const LoadFailure* f) { ... }));
//
// The reader is driven by a routine of the component it sits on, so that leaving the scene (or
// a new game replacing this one) ends it and drops every request it made.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "content/game_document.h"
#include "content/game_source.h"
#include "content/load_failure.h"
#include "content/quiz_document.h"
#include "engine/core/decode_limits.h"
#include "engine/core/routine.h"

namespace content {

// How a shipped and a downloaded game are read differently.
struct ReadOptions {
  GameDocumentFormat format;
  bool preview = true;  // the preview picture is read (the catalogue shows it)
  // A picture, sound or board picture that is missing or refused fails the game; otherwise its
  // entry is filed empty and the game goes on.
  bool everyFileRequired = false;

  static ReadOptions shipped() { return {GameDocumentFormat::shipped(), true, false}; }
  static ReadOptions downloaded() { return {GameDocumentFormat::downloaded(), false, true}; }
};

// The parts of a game whose files have all been staged (none is stored before the end).
enum class GamePart { Document, Board, Pictures, Sounds, Quiz };

class GameReader {
 public:
  GameReader(std::shared_ptr<const GameSource> source, std::string id, ReadOptions options);

  // Told when a part is complete. Document: the document (and a quiz already at hand) read
  // without fault, `counted` files (pictures, sounds, the board) on their way.
  std::function<void(GamePart)> partDone;
  std::function<void(int counted)> documentRead;
  // Told as each counted file has been staged.
  std::function<void()> fileDone;
  // Asked before anything is stored; false keeps nothing (and `done` is not called).
  std::function<bool()> mayStore;

  // Reads the game and, when it was read whole, stores it; then calls `done` with nothing, or
  // with the failure after logging "load fail: ...".
  eng::Routine read(std::function<void(const LoadFailure*)> done);

 private:
  template <class T>
  struct Named {
    std::string name, key;
    std::shared_ptr<eng::Pending<T>> file;
  };
  std::optional<LoadFailure> readDocument(const std::string& text);
  std::optional<LoadFailure> readQuiz(const PendingText& text);
  void requestFiles(const std::vector<std::string>& images, const std::vector<std::string>& sounds);
  // The result of a request that is done, with the log line of a file missing or refused.
  template <class T>
  std::shared_ptr<T> settled(const eng::Pending<T>& file, const std::string& name,
                             const char* what);
  // Whether the entry `n` of list `list` is filed (logs a name without a key, a repeated key).
  template <class T, class Dict>
  bool fileable(const Named<T>& n, const Dict& dict, const char* list) const;
  void store();

  std::shared_ptr<const GameSource> source_;
  std::string id_;
  ReadOptions options_;
  std::string docFile_, quizFile_;
  pugi::xml_document xmlDoc_, xmlDocQ_;
  GameDocument doc_;
  std::optional<QuizDocument> quiz_;
  std::shared_ptr<PendingText> quizText_;
  std::vector<Named<eng::Texture>> pictures_;
  std::vector<Named<eng::AudioClip>> sounds_;
  std::shared_ptr<eng::PendingTexture> board_, preview_;
  std::map<std::string, eng::TexturePtr> images_;
  std::map<std::string, eng::ClipPtr> clips_;
  eng::TexturePtr boardPicture_, previewPicture_;
  bool missing_ = false;  // a required file did not arrive or did not read
  // The decoded pictures and sounds of one game share one budget.
  std::shared_ptr<eng::DecodeBudget> budget_ =
      std::make_shared<eng::DecodeBudget>(eng::kGameDecodeBudget);
  eng::DecodeLimits limits_{.budget = budget_.get(), .budgetOwner = budget_};
};

// The block of a picture of `width` x `height` that setImageArea(_x, _y, _w, _h) keeps, rows
// of the block counted from the bottom, as an area counted from the top; a block reaching past
// the picture is cut to it, with a log line.
eng::Texture::Area imageArea(int width, int height, int _x, int _y, int _w, int _h);

}  // namespace content
