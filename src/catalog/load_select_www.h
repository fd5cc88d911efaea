// A server's game catalogue: downloads the server's catalogue, then the header and preview of
// every game in it (all at once) while a percentage is shown, and holds it in the store until
// another server is chosen. Sits on "SelectServerLogic".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/decode_limits.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "state/records.h"

class LoadSelectWWW : public eng::Component {
 public:
  pugi::xml_document xmlDoc;
  pugi::xml_document xmlDocGame;
  std::int32_t loadElement = 0;    // downloads started and not yet finished well
  std::int32_t numElementMax = 0;  // the most seen since the component was made
  bool onStartload = false;        // the percentage is shown
  std::string myPatch;

  void start() override;
  void update() override;

  // Shows the held catalogue of server `numServer`, or loads it.
  void startLoadWWW(int numServer);
  // The text of the loading line for the current progress.
  std::string progressText() const;
  static std::string addSymbol(int res, int num);
  // The header fields of a game (name, author, link, date, description) into `g`; false when
  // the text is not a document.
  static bool readHeader(const std::string& text, GameItem& g);

 private:
  // The server cannot be reached: its catalogue kept from the last visit, with only the games
  // in the offline cache; false when there is none to show.
  bool useKept(const std::string& server);
  eng::Routine loadKeptPreview(size_t i, size_t j);
  eng::Routine loadXMLWWW(int numServer);
  void readXml(const std::string& text);
  void loadIDXML();
  eng::Routine loadXMLWWWid(std::string name, size_t i, size_t j);
  eng::Routine loadPreview(std::string name, size_t i, size_t j);
  eng::Routine checkLoad();
  std::string gameUrl(const std::string& id, const std::string& file) const;
  void fail(const std::string& why);
  // The previews of one catalogue share one budget; kept alive by decodes still under way.
  std::shared_ptr<eng::DecodeBudget> previewBudget_;
  // What arrived of the catalogue under way, kept once all of it has; nothing when it is the
  // kept one.
  std::string catalogueText_;
  std::map<std::string, std::string> headers_;
  std::map<std::string, std::vector<std::uint8_t>> previews_;
  bool fromKept_ = false;
};
