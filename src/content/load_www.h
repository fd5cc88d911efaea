// Downloads a game of a game server (or a user game by identifier) into the store: its
// document, board picture, pictures, sounds and quiz document. Sits on the server scene's
// logic object ("SelectServerLogic") beside the component that implements GameLoadListener,
// which hears endLoadGame() or failLoadGame("082_messageServer_5").
//
// Everything that arrives is staged; the store changes only when every file has arrived and
// read without fault, so a failed download leaves the previous game whole. Names from the
// server (the identifier, the server folder, picture and sound names, the quiz name) become
// address segments only when safeUrlSegment allows them. Leaving the scene (or destroying the
// object) drops every transfer.
//
// A game that arrived whole is kept in the offline cache (content::GameCache). The next load
// of it asks the server with conditional requests and takes unchanged files from the cache;
// when the server cannot be reached at all, a complete cached copy is played instead
// (playedFromCache()).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "content/game_cache.h"
#include "content/game_document.h"
#include "content/load_failure.h"
#include "content/quiz_document.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/net/http.h"

class GameLoadListener;

class LoadWWW : public eng::Component {
 public:
  pugi::xml_document xmlDoc;   // the game document
  pugi::xml_document xmlDocQ;  // the quiz document
  bool onLoad_1 = false;       // game document read
  bool onLoad_2 = false;       // board picture done
  bool onLoad_3 = false;       // pictures done
  bool onLoad_4 = false;       // sounds done
  bool onLoad_5 = false;       // quiz document done, or the game has none
  bool falseLoadWWW = false;   // some download failed
  int numElement = 0;          // files still awaited
  int numElementMax = 0;       // the largest value numElement has had
  bool onStartload = false;    // progress display on
  std::string userPas;         // password of a fetch by identifier; never sent, logged or stored
  std::string myPatch;         // base address, copied from Balance.myPatch

  LoadWWW();
  ~LoadWWW() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  // Downloads game `name` of the server Balance.serverId.
  void startLoadWWW(const std::string& name);
  // Downloads user game `id` (server folder "usergames"); `pw` is kept only until the load
  // ends.
  void startLoadWWWUser(const std::string& id, const std::string& pw);

  // The text of "loadingserverInfo" for the current progress.
  std::string progressText() const;
  // The decimal text of `res` with "0" in front up to `num` characters.
  static std::string addSymbol(int res, int num);

  // The address of a file of the game being loaded ("" when a name is refused).
  std::string fileUrl(const std::string& relative) const;
  // How the last load ended: its failure, if any.
  const std::optional<LoadFailure>& lastFailure() const { return failure_; }
  // The last game stored was the cached copy, played because the server was unreachable.
  bool playedFromCache() const { return playedFromCache_; }
  // Files of the last load the server answered unchanged (304), taken from the cache.
  int unchangedFiles() const { return unchanged_; }

 private:
  struct Staged;
  struct Got;
  // What request `r` for `file` came to: a 304 takes the cached bytes (`refetch` when they no
  // longer match), a 200 is recorded for the cache.
  Got settle(eng::net::Request& r, const std::string& file);
  // The cached copy of `file` (offline play).
  Got fromCache(const std::string& file, eng::net::Kind kind);
  eng::net::Conditions conditions(const std::string& file) const;
  static Got decoded(std::vector<std::uint8_t> bytes, eng::net::Kind kind, const std::string& file);
  void begin(const std::string& server, const std::string& id);
  eng::Routine loadXMLWWW();
  eng::Routine loadImgWWW(std::vector<std::string> names);
  eng::Routine loadSndWWW(std::vector<std::string> names);
  eng::Routine loadFilesWWW(std::vector<std::string> names, eng::net::Kind kind);
  // Fetches one file of the game (from the cache only when offline) and hands it to `use`.
  eng::Routine loadOneWWW(std::string file, eng::net::Kind kind, std::function<void(Got&)> use);
  eng::Routine LoadmapSprite();
  eng::Routine loadXMLQuizWWW(std::string name);
  eng::Routine startLoadresources();
  void fault(LoadFailure f);
  void commit();
  void endWithFailure();
  void setInfo(const std::string& text);
  GameLoadListener* listener() const;

  std::string serverId_, gamePath_;  // of the load in progress; stored on success only
  bool user_ = false;
  std::unique_ptr<Staged> staged_;
  std::unique_ptr<content::GameCache> cache_;  // none in local mode
  bool offline_ = false;                       // this load reads the cache only
  bool playedFromCache_ = false;
  int unchanged_ = 0;
  std::optional<LoadFailure> failure_;
  std::vector<eng::RoutineHandle> running_;
};
