// The settings record of "vars.tb": options, seats and language as 30 fields joined by "&",
// enciphered with CrpData. The menu and catalogue scenes write it; the start-up scene reads
// it.
#pragma once

#include <string>

class LoadSaveLine;

namespace settings {

inline constexpr const char* kFileName = "vars.tb";
inline constexpr int kFieldCount = 30;

// The plain record built from the store.
std::string buildRecord();
// Logs, builds the record, enciphers it and writes it through `line` to "vars.tb".
void saveVar(LoadSaveLine& line);
// Applies a deciphered record to the store. "" or a record without exactly 30 fields changes
// nothing; nor does a record whose fields 0 to 20 do not all read, whose seat count is not
// 1 to 4 or whose throw speed is not a finite number above zero (one line is logged).
void loadVar(const std::string& record);
// A language given for this run alone (the command line's --lang; "" for none): the record's
// language does not replace it, and the record keeps its own language until the player
// switches (`playerChoseLanguage`).
void setRunLanguage(std::string code);
// The player switched the language: from now on the record stores the current one.
void playerChoseLanguage();
// Start-up read: loads "vars.tb" through `line`, deciphers it and applies it.
void readAtStartup(LoadSaveLine& line);

}  // namespace settings
