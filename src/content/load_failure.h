// What went wrong while reading a game: where (file, element) and what, plus the text key
// the player is shown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct LoadFailure {
  std::string file;     // resource path or address of the document
  std::string element;  // element name, empty when the whole document is at fault
  std::string problem;  // what is wrong, for the log
  std::string textKey = "082_messageServer_5";  // text shown to the player
  std::ptrdiff_t offset = -1;                   // where in the document's text, when the walk knows
  int line = 0;  // the line of `offset`, once a reader has counted it; 0: none

  // "Q73100001/game_xml_en:14, <numpoints>: not an integer: \"x\""
  std::string message() const {
    std::string m = file;
    if (line > 0) m += ":" + std::to_string(line);
    if (!element.empty()) m += ", <" + element + ">";
    return m + ": " + problem;
  }
};

// `f` with the line of its offset in `text` counted.
inline LoadFailure withLine(LoadFailure f, const std::string& text) {
  if (f.offset >= 0 && size_t(f.offset) <= text.size())
    f.line = 1 + int(std::count(text.begin(), text.begin() + f.offset, '\n'));
  return f;
}

// A reader's faults as it meets them: the first one always, and every one when `all` is given
// (the authors' validator). add() says whether the reader has to stop there.
struct LoadFailures {
  std::vector<LoadFailure>* all = nullptr;
  std::optional<LoadFailure> first;

  bool add(LoadFailure f) {
    if (!first) first = f;
    if (!all) return true;
    all->push_back(std::move(f));
    return false;
  }
};
