// The JSON Lines record of a game: one line per finished turn, written as it ends.
#pragma once

#include <fstream>
#include <string>

#include "board/game_logic.h"

namespace session {

// The fields of a record line, in their order, without the closing brace (a game file's turn
// line adds its choices after them).
std::string recordFields(const GameLogic::TurnRecord& r);

class RecordWriter {
 public:
  // Opens (and empties) `path`; check ok().
  explicit RecordWriter(const std::string& path);
  // False once the file could not be opened or a line could not be written.
  bool ok() const { return static_cast<bool>(out_); }
  const std::string& path() const { return path_; }
  // Writes the line and hands it to the file, so a record stays whole up to the last
  // finished turn. False when it could not be written.
  bool write(const GameLogic::TurnRecord& r);

 private:
  std::string path_;
  std::ofstream out_;
};

}  // namespace session
