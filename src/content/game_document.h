// The walk of a game document, shared by the shipped and the downloaded reader. The walk
// fills a staging record; nothing reaches the store until the whole document (and its quiz
// document) has been read without fault, so a bad game never leaves half of itself behind.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/load_failure.h"
#include "state/balance.h"

// How the two readers differ.
struct GameDocumentFormat {
  bool readHeight = true;  // "height" cuts the board picture (shipped games only)
  int quizGroups = 15;     // quiz groups 1..quizGroups are filed (downloaded games: 5)

  static GameDocumentFormat shipped() { return {true, 15}; }
  static GameDocumentFormat downloaded() { return {false, 5}; }
};

// Everything a game document says. Plain fields stay empty when the document lacks them, and
// the store then keeps its previous value.
struct GameDocument {
  std::optional<std::string> gamename;
  std::optional<std::string> author;
  std::optional<std::string> authorlink;
  std::optional<std::string> dateload;
  std::optional<std::string> description;
  std::optional<int> numpoints;
  std::optional<std::string> images;  // required
  std::optional<std::string> sounds;  // required
  std::optional<myTransform> transformSprite;
  std::optional<std::string> liderboard;
  std::optional<std::string> structure;
  std::optional<std::string> eventsmove;
  std::optional<std::string> eventsmedia;
  std::optional<std::string> pointpos;
  std::optional<std::string> sizezone;
  std::optional<std::string> typemove;
  std::optional<std::string> quiztype;
  std::optional<std::string> quizresult;
  int height = 0;                       // 0: the whole board picture
  std::optional<std::string> quizname;  // required; empty text: no quiz document
  std::string carousel;                 // "" when the document has none
};

// The most names an "images" or "sounds" list may hold (a game loads one file per frame;
// the sample games list up to 30).
inline constexpr size_t kMaxListNames = 1000;

// Walks the children of the root's children. `file` names the document in failures.
// Returns the first fault met, or nothing when `out` holds a complete document. With `all`
// the walk reads on past a fault and gathers every one there (the authors' validator).
std::optional<LoadFailure> readGameDocument(const pugi::xml_node& root, const std::string& file,
                                            const GameDocumentFormat& format, GameDocument& out,
                                            std::vector<LoadFailure>* all = nullptr);

// Parses `text` as XML into `doc`; a failure says where the text stops being well-formed.
// Text over content::kMaxDocumentBytes and elements nested deeper than content::kMaxNesting
// are refused, so that no document can exhaust memory or the stack of a later walk.
std::optional<LoadFailure> parseDocument(const std::string& text, const std::string& file,
                                         pugi::xml_document& doc);
// The refusal of a document of `bytes` bytes, over content::kMaxDocumentBytes; readers check
// the size of a file before reading it.
LoadFailure tooLarge(const std::string& file, std::uintmax_t bytes);

// Writes the document's text and number fields to `Balance`: present fields replace the
// stored ones; `carousel` is always replaced. Pictures, sounds and the quiz are the
// readers' own business.
void applyGameDocument(const GameDocument& doc);

// A transform string "x|y|z;x|y|z;x|y|z;" (position, angles, scale). Empty text gives all
// zeros; anything else must hold three groups of three numbers.
std::optional<myTransform> parseTransform(std::string_view data);

// The key of a picture or sound file name: the name minus its last four characters
// ("pic1.jpg" -> "pic1"). Empty when nothing is left.
std::string resourceKey(std::string_view name);

// The entries of an "images" or "sounds" list (split at ";", empty entries kept so that the
// loaders can step over them as they are met).
std::vector<std::string> listNames(std::string_view data);
