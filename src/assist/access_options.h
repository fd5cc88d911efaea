// The options for reading and hearing a game, kept in "access.txt" of the data folder (one
// "key=value" line each) beside the settings record, whose fields stay as they are.
#pragma once

#include <filesystem>

namespace assist {

struct AccessOptions {
  static constexpr const char* kFileName = "access.txt";
  bool turnLines = true;   // turn banner and the line for what just happened
  bool largeDie = false;   // the die drawn twice as large
  bool speech = false;     // spoken feedback through speech-dispatcher
  bool largeText = false;  // every panel's text larger
};

// The options of this run, read from the data folder the first time they are asked for.
AccessOptions& options();
// Reads the file again (a missing file gives the defaults).
void loadOptions();
// Writes the options to the data folder; false when it cannot (the reason is logged).
bool saveOptions();
// Puts the options that the engine draws with into effect (the large text).
void applyOptions();
// How much larger the large text draws every panel's labels (as far as each still fits).
inline constexpr float kLargeTextScale = 1.3f;
// Tests: the defaults, read again from the data folder at the next ask.
void forgetOptions();

}  // namespace assist
