// The game file reader: any bytes are read or refused with a line number, and a file that is
// read writes back to lines that read to the same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "session/game_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<session::GameFile> file = session::parseGameFile(text, error);
  if (!file) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  std::string again = session::headerLine(file->header) + "\n";
  for (const session::GameTurn& t : file->turns) again += session::turnLine(t) + "\n";
  std::string error2;
  const std::optional<session::GameFile> back = session::parseGameFile(again, error2);
  if (!back || back->turns.size() != file->turns.size()) std::abort();
  std::string once = session::headerLine(back->header) + "\n";
  for (const session::GameTurn& t : back->turns) once += session::turnLine(t) + "\n";
  if (once != again) std::abort();
  return 0;
}
