// Plain records shared through the store: quiz questions, catalogue blocks and games,
// servers. An absent text is an empty string; an absent picture is a null pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/texture.h"

// One question of a game's quiz document; its index in Balance::quizList is its number.
struct BlockQuizItem {
  int quiznumber = 0;
  int quizgroup = 0;
  std::string quiztype;  // "txt" for text answers, anything else for picture answers
  std::string quizquest;
  int quizanswertrue = 0;  // 1-based number of the correct answer
  std::vector<std::string> quizanswers;
  std::vector<int> quizanswerwell;          // per answer: 1-based number of the result it triggers
  std::vector<std::string> quizanswertext;  // per answer: comment shown after it, may be empty
};

// One game of a catalogue (shipped or server).
struct GameItem {
  std::string id;  // game identifier, also its folder name
  std::string gamename;
  std::string author;
  std::string authorlink;
  std::string dateload;
  std::string description;
  eng::TexturePtr preview;  // may be null
};

// One block of a catalogue: an identifier, a name and its games in document order.
struct BlockItem {
  std::string blockid;
  std::string blockname;
  std::vector<GameItem> listGames;
};

// One entry of the server list.
struct ServerItem {
  std::string serverid;
  std::string servername;
  std::string serverupdate;
  std::string servernumgames;
  eng::TexturePtr serverimage;  // downloaded preview, may be null
};
