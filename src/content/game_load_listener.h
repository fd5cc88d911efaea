// Told by the game reader when a game has finished loading or could not be loaded. The
// catalogue scene's logic implements it on the same scene object as the reader.
#pragma once

#include <string>

class GameLoadListener {
 public:
  virtual ~GameLoadListener() = default;
  // The document, pictures, sounds and quiz are all in the store.
  virtual void endLoadGame() = 0;
  // The game cannot be started; `textKey` names the text to show the player. The store
  // still holds the previous game.
  virtual void failLoadGame(const std::string& textKey) = 0;
};
