// Putting games into a server tree as the game servers serve it:
//   TREE/Velmora/Servers/wserverlist_ru.xml, wserverlist_en.xml   the server list
//   TREE/Velmora/Servers/SERVER/myList_xml_ru.xml, _en.xml         the server's catalogues
//   TREE/Velmora/Servers/SERVER/server_preview.jpg                 its preview
//   TREE/Velmora/Servers/SERVER/GAME/...                           each game's files
//   TREE/Velmora/Scripts/statistic/v3_0/check.php                  the availability check, "ok"
// Every game is checked first; nothing is changed when one has an error, and the files the
// checker finds nothing uses are left out of the tree. Files are written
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
  // The catalogue block the games not yet listed go into: empty gives each its own block
  // ("block_" + id), named by the game's title in each language.
  std::string block;
  std::string blockName;  // the block's name in both catalogues; empty: the first game's title
};

struct PublishResult {
  bool ok = false;
  std::string error;                   // why nothing was published
  std::vector<CheckReport> refused;    // the games with errors, when that is why
  std::vector<std::string> published;  // game identifiers, in the order given
  std::vector<std::string> leftOut;    // "ID/notes.txt": files the checker calls unused
};

PublishResult publish(const PublishOptions& o);

}  // namespace authoring
