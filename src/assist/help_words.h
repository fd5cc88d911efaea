// The words of the legend of point types and of the help's mouse and keyboard section, in the
// current language (Balance::prefix).
#pragma once

#include <string>
#include <vector>

namespace assist {

struct LegendEntry {
  std::string picture;  // interface picture of the symbol; empty for a drawn mark
  std::string mark;     // a drawn mark ("?", "★", "1") when there is no picture
  std::string text;
};

std::string legendTitle();
std::string legendButton();
std::vector<LegendEntry> legendEntries();
// Added under the touch help: the same game with a mouse and with the keyboard.
std::string mouseAndKeyboardHelp();

}  // namespace assist
