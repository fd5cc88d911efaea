// `velmora new ID`: a complete game folder to start from — both language documents, a board
// picture with the points drawn and numbered, a preview, a picture its final point shows and,
// with a quiz, quiz documents with two questions. It checks with no error and plays.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace authoring {

inline constexpr int kNewGameMinPoints = 2, kNewGameMaxPoints = 200;

struct NewGameOptions {
  std::string id;                              // the folder's name
  std::filesystem::path parent = ".";          // where the folder is made
  int points = 20;                             // kNewGameMinPoints to kNewGameMaxPoints
  bool quiz = false;                           // a quiz point and two questions
  std::vector<std::string> langs{"ru", "en"};  // languages whose texts are written, first first
  std::string date;                            // "dd.MM.yyyy"; empty: today (UTC)
};

struct NewGameResult {
  bool ok = false;
  std::string error;  // why nothing was made
  std::filesystem::path folder;
  std::vector<std::string> notes;  // what the author should know ("translate ...")
};

NewGameResult makeNewGame(const NewGameOptions& o);

}  // namespace authoring
