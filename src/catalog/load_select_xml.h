// Reads the shipped catalogue "myList_xml_<prefix>" and the header and preview of every game
// it lists into Balance::blokSelect, once per run (again after a language switch). Sits on the
// catalogue scene's logic object beside SelectLogic, which it tells when the list is ready.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/load_failure.h"
#include "engine/core/object.h"
#include "state/records.h"

class LoadSelectXML : public eng::Component {
 public:
  void start() override;
  // Reads the catalogue into the store and tells SelectLogic (onLoadXML, or onLoadXMLFail
  // when the catalogue itself cannot be read).
  void loadXMLResources();
  // The walk of a catalogue text into blocks, in the current language. A listed game whose
  // document is missing or malformed, whose "id" is not its folder, or whose folder is no
  // plain identifier is left out with a log line; a catalogue that does not parse is a
  // failure. `file` names the resource for log lines.
  static std::optional<LoadFailure> readXml(const std::string& text, const std::string& file,
                                            std::vector<BlockItem>& blocks);
  // The same walk with another reader of the "game" entries (a server catalogue lists bare
  // identifiers): `readGame` gives the entry of an identifier, or nothing to leave it out.
  static std::optional<LoadFailure> readBlocks(
      const std::string& text, const std::string& file, std::vector<BlockItem>& blocks,
      const std::function<std::optional<GameItem>(const std::string& id)>& readGame);
};
