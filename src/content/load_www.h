// Downloads a game of a game server (or a user game by identifier) into the store: its
// document, board picture, pictures, sounds and quiz document. Sits on the server scene's
// logic object ("SelectServerLogic") beside the component that implements GameLoadListener,
// which hears endLoadGame() or failLoadGame("082_messageServer_5").
//
// It is the game reader over an HttpSource (and its offline cache): the store changes only when
// every file arrived and read without fault. The identifier and the server folder become
// address segments only when safeUrlSegment allows them. Leaving the scene (or destroying the
// object) drops every transfer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/game_reader.h"
#include "content/http_source.h"
#include "content/load_failure.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class GameLoadListener;

class LoadWWW : public eng::Component {
 public:
  bool onLoad_1 = false;      // game document read
  bool onLoad_2 = false;      // board picture done
  bool onLoad_3 = false;      // pictures done
  bool onLoad_4 = false;      // sounds done
  bool onLoad_5 = false;      // quiz document done, or the game has none
  bool falseLoadWWW = false;  // some download failed
  int numElement = 0;         // files still awaited
  int numElementMax = 0;      // the largest value numElement has had
  bool onStartload = false;   // progress display on
  std::string userPas;        // password of a fetch by identifier; never sent, logged or stored
  std::string myPatch;        // base address, copied from Balance.myPatch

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

  // How the last load ended: its failure, if any.
  const std::optional<LoadFailure>& lastFailure() const { return failure_; }
  // The last game stored was the cached copy, played because the server was unreachable.
  bool playedFromCache() const { return playedFromCache_; }
  // Files of the last load the server answered unchanged (304), taken from the cache.
  int unchangedFiles() const { return source_ ? source_->unchangedFiles() : 0; }

 private:
  void begin(const std::string& server, const std::string& id);
  void ended(const LoadFailure* f);
  void endWithFailure();
  void setInfo(const std::string& text);
  GameLoadListener* listener() const;

  std::string serverId_, gamePath_;  // of the load in progress; stored on success only
  std::shared_ptr<content::HttpSource> source_;
  std::unique_ptr<content::GameReader> reader_;
  bool playedFromCache_ = false;
  std::optional<LoadFailure> failure_;
};
