// The authors' validator: reads a game folder with the game's own readers and reports every
// fault it finds (documents, files, board, race, layout, quiz), each with its place.
//
//   authoring::CheckReport r = authoring::checkGame("path/to/Q73100001");
//   std::fputs(r.text().c_str(), stdout);   // or r.json()
//   return r.errors() ? 1 : 0;
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace authoring {

enum class Severity { error, warning };

struct Finding {
  Severity severity = Severity::error;
  std::string code;     // stable name of the kind of finding ("point-count", "file-missing")
  std::string file;     // relative to the game folder ("game_xml_en.xml", "images/fox.jpg")
  int line = 0;         // 0 when there is none
  std::string element;  // document element, empty when none
  int point = 0;        // board point, 0 when none
  std::string message;  // one line
};

struct CheckReport {
  std::string game;    // the folder's name
  std::string folder;  // its full path
  std::vector<Finding> findings;

  int errors() const;
  int warnings() const;
  // The folder first, in the form editors take for the folder of the names that follow
  // ("velmora: Entering directory '/home/me/Q73100001'"), then one line per finding in the
  // form they jump to ("game_xml_en.xml:14: error: <struct> point 4: ..."), then a total
  // ("Q73100001: 1 error, 2 warnings").
  std::string text() const;
  // {"game": ..., "folder": ..., "errors": n, "warnings": n, "findings": [...]}
  std::string json() const;
};

// The codes a finding can carry, each with what it means: the JSON findings carry them and
// the format reference lists them.
struct FindingCode {
  const char* code;
  const char* meaning;
};
const std::vector<FindingCode>& findingCodes();

CheckReport checkGame(const std::filesystem::path& folder);

}  // namespace authoring
