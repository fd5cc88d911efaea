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
  bool parsed = false;                // well-formed, with a root: its fields were walked
  int parseLine = 0;                  // where the text stops being well-formed, 0 when it is
  std::vector<LoadFailure> failures;  // the document reader's faults, every one
  GameDocument doc;
  std::map<std::string, int> lines;  // element name -> line of its first occurrence
  std::vector<board::BoardFault> boardFaults;
  std::optional<std::string> id;  // the text of <id>, when there is one
  // The points that read: all of them when `boardFaults` is empty, otherwise those the lists
  // give entries for, a field at fault left at its default. None without a point count.
  std::optional<board::BoardDescription> board;

  int lineOf(const std::string& element) const;
};

PackageDocument readPackageDocument(const std::filesystem::path& folder, const std::string& lang);

// The board strings a document carries, as board construction reads them.
board::BoardStrings boardStrings(const GameDocument& doc);

// The number of entries of each board list ("struct" -> 20), a closing ";" adding none, and
// the least of them.
std::map<std::string, int> listCounts(const GameDocument& doc);
int listEntries(const GameDocument& doc);

// Line (from 1) of a byte offset in `text`.
int lineAt(const std::string& text, std::ptrdiff_t offset);

// A whole file's bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace authoring
