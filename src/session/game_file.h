// The game file: a game as it was played, to resume, watch again or verify. JSON Lines: a
// header, then one line per finished turn with the record's fields and the choices made in it.
//
//   {"velmora_game":1,"program":"3.08","game":"Q73100002","documents":"<sha-256>","lang":"en",
//    "seats":["ai","person"],"rules":"classic","strict":false,"auto":false,"seed":7,
//    "clock":"simulated","throws":[]}
//   {"turn":1,"seat":1,"token":1,"die":4,"from":1,"to":5,"positions":[5,1,0,0,0,0,0,0],
//    "questions":[3],"answers":[1]}
//
// "clock" says where the throws came from: "simulated" (the headless clock, so the seed gives
// every throw again and a changed one is found) or "window" (real time: a throw is what the
// file says). "throws" are the scripted first throws of --dice. The reader is for files from
// anywhere: lines and files are bounded, and every field is checked for its range.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "board/game_logic.h"
#include "board/turn_script.h"
#include "state/result.h"

namespace session {

constexpr int kGameFileFormat = 1;
// Longest line and most turns a game file may have; a longer one is refused.
constexpr size_t kMaxGameFileLine = 4096;
constexpr size_t kMaxGameFileTurns = 20000;

struct GameHeader {
  std::string program;     // version of the program that wrote it
  std::string game;        // identifier, game folder name or SERVER/ID
  std::string documents;   // SHA-256 of the game documents, hex
  std::string lang;        // "ru" or "en"
  std::vector<int> seats;  // per seat: 1 computer, 0 person
  bool modern = false, strict = false, autoMove = false;
  std::uint64_t seed = 0;
  bool simulatedClock = true;
  std::vector<int> throws;  // scripted first throws
  bool network = false;     // played over the network (watched, never resumed)
};

struct GameTurn {
  GameLogic::TurnRecord record;
  board::TurnChoices choices;  // die and token repeat the record's
};

struct GameFile {
  GameHeader header;
  std::vector<GameTurn> turns;
  // The last turn won the game.
  bool finished() const { return !turns.empty() && turns.back().record.winner != 0; }
};

std::string headerLine(const GameHeader& h);
std::string turnLine(const GameTurn& t);
// The game file in `text`; empty with `error` ("line N: ...") when it is not one.
std::optional<GameFile> parseGameFile(std::string_view text, std::string& error);
// The same for a file on disk (also refused when larger than the bounds allow).
state::Result<GameFile> readGameFile(const std::string& path);

// Writes a game file as the game goes: the header at once, every finished turn appended and
// handed to the file, so a killed process leaves every finished turn in it.
class GameFileWriter {
 public:
  GameFileWriter(const std::string& path, const GameHeader& header);
  bool ok() const { return static_cast<bool>(out_); }
  const std::string& path() const { return path_; }
  bool write(const GameTurn& t);

 private:
  std::string path_;
  std::ofstream out_;
};

}  // namespace session
