// Putting games into a server tree as the game servers serve it:
//   TREE/Velmora/Servers/wserverlist_ru.xml, wserverlist_en.xml   the server list
//   TREE/Velmora/Servers/SERVER/myList_xml_ru.xml, _en.xml         the server's catalogues
//   TREE/Velmora/Servers/SERVER/server_preview.jpg                 its preview
//   TREE/Velmora/Servers/SERVER/GAME/...                           each game's files
// Every game is checked first; nothing is changed when one has an error. Files are written
// beside their place and renamed into it, and a failure puts back what was already replaced,
// so the tree is either as it was or fully published.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/checker.h"

namespace authoring {

struct PublishOptions {
  std::vector<std::filesystem::path> games;  // game folders
  std::filesystem::path tree;
  std::string server;  // letters, digits, "_" and "-"
  std::string name;    // the server's shown name; empty keeps the listed one (or the id)
  std::string date;    // "dd.MM.yyyy" of the update; empty: today (UTC)
};

struct PublishResult {
  bool ok = false;
  std::string error;                   // why nothing was published
  std::vector<CheckReport> refused;    // the games with errors, when that is why
  std::vector<std::string> published;  // game identifiers, in the order given
};

PublishResult publish(const PublishOptions& o);

}  // namespace authoring
