// One language document of a game folder read with the game's own readers, every fault
// gathered, with the line of each element for the authors' messages.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/board_reader.h"
#include "content/game_document.h"
#include "content/load_failure.h"

namespace authoring {

struct PackageDocument {
  std::string file;  // "game_xml_en.xml"
  bool present = false;
  int parseLine = 0;                  // where the text stops being well-formed, 0 when it is
  std::vector<LoadFailure> failures;  // the document reader's faults, every one
  GameDocument doc;
  std::map<std::string, int> lines;  // element name -> line of its first occurrence
  std::vector<board::BoardFault> boardFaults;
  std::optional<board::BoardDescription> board;  // when the board strings read without fault

  int lineOf(const std::string& element) const;
};

PackageDocument readPackageDocument(const std::filesystem::path& folder, const std::string& lang);

// The board strings a document carries, as board construction reads them.
board::BoardStrings boardStrings(const GameDocument& doc);

// Line (from 1) of a byte offset in `text`.
int lineAt(const std::string& text, std::ptrdiff_t offset);

// A whole file's bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace authoring
