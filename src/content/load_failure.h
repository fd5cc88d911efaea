// What went wrong while reading a game: where (file, element) and what, plus the text key
// the player is shown.
#pragma once

#include <string>

struct LoadFailure {
  std::string file;     // resource path or address of the document
  std::string element;  // element name, empty when the whole document is at fault
  std::string problem;  // what is wrong, for the log
  std::string textKey = "082_messageServer_5";  // text shown to the player

  // "Q73100001/game_xml_en, <numpoints>: not an integer: \"x\""
  std::string message() const {
    std::string m = file;
    if (!element.empty()) m += ", <" + element + ">";
    return m + ": " + problem;
  }
};
