/*
 * Turns catalogue documents into lists of blocks with their games. readBlocks walks a text and
 * asks a supplied reader for the entry of each listed identifier; readXml passes the reader for
 * shipped games, which loads the game's own document and picture from the resources.
 * loadXMLResources stores the result in Balance::blokSelect and reports to SelectLogic, with
 * Balance::onSelectXML remembering that the list is held. A bad game only drops out of its block,
 * while a bad catalogue fails as a whole.
 */
#include "catalog/load_select_xml.h"

#include <pugixml.hpp>

#include "catalog/select_logic.h"
#include "content/xml_text.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "state/balance.h"
#include "state/game_name.h"

namespace {

// The header of the game in folder `folder`, or nothing (logged) when it cannot be listed.
std::optional<GameItem> readGame(const std::string& folder) {
  // Gives nullopt so that the checks below can log and leave in a single return.
  auto leftOut = [&](const std::string& why) {
    eng::log("catalogue: game " + folder + " left out: " + why);
    return std::nullopt;
  };
  // Folder names become resource paths: only identifiers.
  if (!state::validIdentifier(folder)) return leftOut("not a plain identifier");
  const std::string docName = folder + "/game_xml_" + Balance::prefix;
  // The size is asked for before reading, so an oversized document is not loaded; an unknown size
  // passes on to the read, which reports a missing document.
  if (auto size = eng::resources().fileSize(docName); size && *size > content::kMaxDocumentBytes)
    return leftOut(docName + ": " + content::tooLargeText());
  const std::optional<std::string> doc = eng::resources().text(docName);
  if (!doc) return leftOut("no document " + docName);
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_buffer(doc->data(), doc->size());
  if (!parsed)
    return leftOut(docName + ": " + parsed.description() + " at " +
                   content::describeOffset(*doc, parsed.offset));
  if (content::nestingDepth(xml, content::kMaxNesting) > content::kMaxNesting)
    return leftOut(docName + ": " + content::tooDeepText());
  GameItem g;
  for (pugi::xml_node child : xml.document_element().children())
    for (pugi::xml_node field : child.children()) {
      const std::string_view name = field.name();
      if (name == "id")
        g.id = content::innerText(field);
      else if (name == "gamename")
        g.gamename = content::innerText(field);
      else if (name == "author")
        g.author = content::innerText(field);
      else if (name == "authorlink")
        g.authorlink = content::innerText(field);
      else if (name == "dateload")
        g.dateload = content::innerText(field);
      else if (name == "description")
        g.description = content::innerText(field);
    }
  // The game is started by its "id": a different one would load another game, or none.
  if (g.id != folder) return leftOut(docName + ": id \"" + g.id + "\" is not its folder");
  g.preview = eng::resources().texture(folder + "/game_preview");
  return g;
}

}  // namespace

std::optional<LoadFailure> LoadSelectXML::readXml(const std::string& text, const std::string& file,
                                                  std::vector<BlockItem>& blocks) {
  return readBlocks(text, file, blocks, readGame);
}

// The failing checks come before the walk, so `blocks` is untouched on failure; on success the new
// blocks are appended to what it holds.
std::optional<LoadFailure> LoadSelectXML::readBlocks(
    const std::string& text, const std::string& file, std::vector<BlockItem>& blocks,
    const std::function<std::optional<GameItem>(const std::string& id)>& readGame) {
  if (text.size() > content::kMaxDocumentBytes)
    return LoadFailure{file, "", content::tooLargeText()};
  pugi::xml_document xml;
  // Comments directly under the root count as blocks (without games), as elements do.
  const pugi::xml_parse_result parsed =
      xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
  if (!parsed)
    return LoadFailure{
        file, "",
        std::string(parsed.description()) + " at " + content::describeOffset(text, parsed.offset)};
  const pugi::xml_node root = xml.document_element();
  if (!root) return LoadFailure{file, "", "no root element"};
  if (content::nestingDepth(xml, content::kMaxNesting) > content::kMaxNesting)
    return LoadFailure{file, "", content::tooDeepText()};
  // A root holding a comment and one element gives two blocks, the first without fields or games.
  for (pugi::xml_node blockNode : root.children()) {
    BlockItem block;
    for (pugi::xml_node field : blockNode.children()) {
      const std::string_view name = field.name();
      if (name == "blockid") {
        block.blockid = content::innerText(field);
      } else if (name == "blockname") {
        block.blockname = content::innerText(field);
      } else if (name == "blockgames") {
        // A repeated list replaces the earlier one.
        std::vector<GameItem> games;
        // Entries for which the reader gives nothing are skipped, so a block may end up with an
        // empty list and is still added.
        for (pugi::xml_node game : field.children("game"))
          if (auto g = readGame(content::innerText(game))) games.push_back(std::move(*g));
        block.listGames = std::move(games);
      }
    }
    blocks.push_back(std::move(block));
  }
  return std::nullopt;
}

void LoadSelectXML::start() {
  auto* logic = gameObject().getComponent<SelectLogic>();
  // The list is held in Balance, not in the component, so a scene opened again reports at once
  // without reading.
  if (Balance::onSelectXML) {
    if (logic) logic->onLoadXML();
    return;
  }
  loadXMLResources();
}

void LoadSelectXML::loadXMLResources() {
  auto* logic = gameObject().getComponent<SelectLogic>();
  std::string file = "myList_xml_" + Balance::prefix;
  std::optional<std::string> text = eng::resources().text(file);
  if (!text) {
    // Falls back to the English list; `file` changes with it so that a failure names the one tried
    // last. The game documents are still looked up under Balance::prefix.
    file = "myList_xml_en";
    text = eng::resources().text(file);
  }
  std::vector<BlockItem> blocks;
  std::optional<LoadFailure> failure;
  if (!text)
    failure = LoadFailure{file, "", "missing"};
  else
    failure = readXml(*text, file, blocks);
  if (failure) {
    eng::log("catalogue not read: " + failure->message());
    if (logic) logic->onLoadXMLFail(failure->textKey);
    return;
  }
  // Emptied first: a kept list from an earlier read must not be listed twice.
  Balance::blokSelect = std::move(blocks);
  if (logic) logic->onLoadXML();
  // Set on success alone, so after a failure the next start() reads again.
  Balance::onSelectXML = true;
}
