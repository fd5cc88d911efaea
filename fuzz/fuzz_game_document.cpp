// A game document from bytes: parsed as XML, walked with both formats (shipped and
// downloaded), and written to the store when the walk accepts it.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "content/game_document.h"
#include "engine/core/log.h"
#include "state/balance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  Balance::resetForTests();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pugi::xml_document xml;
  if (parseDocument(text, "fuzz/game_xml", xml)) return 0;
  for (const GameDocumentFormat& format :
       {GameDocumentFormat::shipped(), GameDocumentFormat::downloaded()}) {
    GameDocument doc;
    if (!readGameDocument(xml.document_element(), "fuzz/game_xml", format, doc))
      applyGameDocument(doc);
  }
  return 0;
}
