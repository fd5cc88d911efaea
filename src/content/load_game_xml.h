// Reads a game shipped with the application into the store: its document, board and preview
// pictures, pictures, sounds and quiz document. Sits on the catalogue scene's logic object
// beside the component that implements GameLoadListener, which hears how the load ended.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "content/game_document.h"
#include "content/game_source.h"
#include "content/load_failure.h"
#include "engine/core/decode_limits.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/routine.h"
#include "engine/core/texture.h"
#include "state/balance.h"

class GameLoadListener;

class LoadGameXML : public eng::Component {
 public:
  pugi::xml_document xmlDoc;   // the game document
  pugi::xml_document xmlDocQ;  // the quiz document
  bool onLoad_1 = false;       // document read, board and preview pictures set
  bool onLoad_2 = false;       // pictures of "images" loaded
  bool onLoad_3 = false;       // sounds of "sounds" loaded
  bool onLoad_4 = false;       // quiz document read, or the game has none
  bool falseLoadfile = false;  // set when the last load failed
  bool loadPreview = true;  // false where the preview is never shown (play from the command line)
  // Where the next game's files come from; empty: the game's folder in the collection.
  std::shared_ptr<const content::GameSource> source;

  // Starts loading game `id`. When it ends, endLoadGame or failLoadGame of the listener on
  // the same object is called.
  void loadXMLResources(const std::string& id);
  // Reads xmlDoc into the store and starts the picture and sound loaders.
  std::optional<LoadFailure> readXml();
  // Placement from a transform string; all zeros when the text is empty or not a transform.
  static myTransform setTransform(const std::string& data);

  // A picture or sound named in the document, on its way: its name, key and request (none
  // for a name that gives no key).
  template <class T>
  struct Named {
    std::string name, key;
    std::shared_ptr<eng::Pending<T>> file;
  };
  using NamedPicture = Named<eng::Texture>;
  using NamedSound = Named<eng::AudioClip>;

  // Empty the dictionary and start its routine; a list without names is done at once.
  void loadImages(std::vector<NamedPicture> names);
  void loadSounds(std::vector<NamedSound> names);
  // File the pictures and sounds into their dictionaries from the last name to the first, each
  // as soon as it and those before it are decoded.
  eng::Routine loadImg(std::vector<NamedPicture> names);
  eng::Routine loadSoundResource(std::vector<NamedSound> names);
  // The picture of a file name among the game's files, e.g. "images/pic1.jpg", requested now.
  // With `areaOf`, only that block of it (see eng::Resources::requestAreaIn).
  std::shared_ptr<eng::PendingTexture> LoadPicture(const std::string& _filePath,
                                                   eng::Resources::AreaOf areaOf = nullptr);
  // A copy of the _w x _h block at (_x, _y), rows counted from the bottom edge, opaque.
  // A block reaching past the image is cut to the part inside it.
  static eng::TexturePtr setImageArea(const eng::TexturePtr& source, int _x, int _y, int _w,
                                      int _h);
  // The block of setImageArea in a picture of `width` x `height`, rows counted from the top,
  // with the log line of a block cut to the picture.
  static eng::Texture::Area imageArea(int width, int height, int _x, int _y, int _w, int _h);

  // Reads the quiz document `name` of the current game into xmlDocQ, then readXmlQ.
  std::optional<LoadFailure> loadXMLQuizResources(const std::string& name);
  // Replaces the store's questions and groups 1..15 with those of xmlDocQ and sets onLoad_4;
  // a faulty document changes nothing.
  std::optional<LoadFailure> readXmlQ();

  // Waits, once per frame, for the four flags, then tells the listener.
  eng::Routine startLoadresources();

 private:
  void fail(const LoadFailure& failure);
  GameLoadListener* listener() const;

  std::shared_ptr<const content::GameSource> source_;  // files of the game being read
  std::string id_;        // its identifier, which names its files in messages
  std::string docFile_;   // "ID/game_xml_LANG", for failures
  std::string quizFile_;  // "ID/QUIZ", for failures
  // Requests every picture and sound of the document (the order is that in which the budget
  // is taken from), then starts the routines that file them.
  void requestFiles(const GameDocument& doc);
  // Files the board and preview pictures, then sets onLoad_1.
  eng::Routine loadBoard(std::shared_ptr<eng::PendingTexture> board,
                         std::shared_ptr<eng::PendingTexture> preview);
  // The picture of a request once it is done, with the log line of a refusal.
  eng::TexturePtr picture(const eng::PendingTexture& file, const std::string& _filePath) const;

  // The decoded pictures and sounds of one game share one budget, a new one with each game.
  std::shared_ptr<eng::DecodeBudget> budget_ =
      std::make_shared<eng::DecodeBudget>(eng::kGameDecodeBudget);
  eng::DecodeLimits limits_{.budget = budget_.get(), .budgetOwner = budget_};
};
