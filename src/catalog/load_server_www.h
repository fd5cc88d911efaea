// The server list of the server scene: asks the maker's host whether the game service is
// available, downloads the list of servers and every server's preview (all at once), and lays
// the servers out as a row in document order or newest first. Sits on "SelectServerLogic".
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
#include "engine/core/scene.h"
#include "state/records.h"

namespace eng::ui {
class ScrollRect;
}

class LoadServerWWW : public eng::Component {
 public:
  pugi::xml_document xmlDoc;
  std::int32_t loadElement = 0;  // downloads started and not yet finished well
  eng::GameObject* lineServer = nullptr;
  eng::Template prefabServer;
  std::vector<eng::GameObject*> listblock;  // entries shown, in display order
  eng::ui::ScrollRect* scrollrect = nullptr;
  std::string myPatch;

  void startLoadWWW();
  void setStartServerList();
  void setUpdateSelectDate();
  void setUpdateSelectName();
  void clearBlocks();

  // The walk of a server list into records; false when the text is not a server list.
  static bool readServers(const std::string& text, std::vector<ServerItem>& servers);

 private:
  // The server cannot be reached: the list kept from the last visit, with only the servers
  // whose games are in the offline cache; false when there is none to show.
  bool useKept(bool startCheck);
  eng::Routine loadKeptPreview(size_t i);
  eng::Routine checkServerWWW();
  eng::Routine loadXMLWWW();
  void readXml();
  void loadServerPreview();
  eng::Routine loadPreview(std::string name, size_t i);
  eng::Routine checkLoad();
  eng::GameObject* makeEntry(size_t server);
  void setInfo(const std::string& key);
  // The previews of one server list share one budget; kept alive by decodes under way.
  std::shared_ptr<eng::DecodeBudget> previewBudget_;
  // What arrived of the list under way, kept once all of it has; nothing when it is the kept one.
  std::string listText_;
  std::map<std::string, std::vector<std::uint8_t>> previewBytes_;
  bool fromKept_ = false;
};
