// Reads a game shipped with the application (or any game folder) into the store: the game
// reader over the game's folder. Sits on the catalogue scene's logic object beside the
// component that implements GameLoadListener, which hears how the load ended.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/game_reader.h"
#include "content/game_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/texture.h"
#include "state/balance.h"

class GameLoadListener;

class LoadGameXML : public eng::Component {
 public:
  LoadGameXML() = default;
  LoadGameXML(const LoadGameXML&) = delete;  // a reading in progress is not copied
  LoadGameXML& operator=(const LoadGameXML&) = delete;
  bool onLoad_1 = false;       // document read, board and preview pictures staged
  bool onLoad_2 = false;       // pictures of "images" staged
  bool onLoad_3 = false;       // sounds of "sounds" staged
  bool onLoad_4 = false;       // quiz document read, or the game has none
  bool falseLoadfile = false;  // set when the last load failed
  bool loadPreview = true;  // false where the preview is never shown (play from the command line)
  // Where the next game's files come from; empty: the game's folder in the collection.
  std::shared_ptr<const content::GameSource> source;

  // Starts loading game `id`. When it ends, endLoadGame or failLoadGame of the listener on
  // the same object is called. A game whose document or quiz is at fault changes nothing, and
  // a load still running goes on; otherwise this game replaces it.
  void loadXMLResources(const std::string& id);
  // Placement from a transform string; all zeros when the text is empty or not a transform.
  static myTransform setTransform(const std::string& data);
  // A copy of the _w x _h block at (_x, _y), rows counted from the bottom edge, opaque.
  // A block reaching past the image is cut to the part inside it.
  static eng::TexturePtr setImageArea(const eng::TexturePtr& source, int _x, int _y, int _w,
                                      int _h);

 private:
  GameLoadListener* listener() const;
  struct Reading {
    std::unique_ptr<content::GameReader> reader;
    eng::RoutineHandle routine;
  };
  std::vector<Reading> readings_;  // the game being read, and one still to prove itself
};
