/*
 * Reads one language document in stages: size, bytes, XML, element lines, fields and at last the
 * board. A stage that cannot go on returns what has been gathered so far, so present, parsed and
 * board tell how far the reading came. boardStrings() hands the document's lists to the board
 * reader, and listEntries() finds the shortest of them, to which the board is then cut.
 */
#include "authoring/game_package.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "content/xml_text.h"

namespace authoring {

int PackageDocument::lineOf(const std::string& element) const {
  auto it = lines.find(element);
  return it == lines.end() ? 0 : it->second;
}

int lineAt(const std::string& text, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  const size_t end = std::min(text.size(), static_cast<size_t>(offset));
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, so that parser offsets fit the text lineAt()
  // counts in.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

board::BoardStrings boardStrings(const GameDocument& doc) {
  board::BoardStrings s;
  s.numpoints = doc.numpoints.value_or(0);
  s.structure = doc.structure.value_or("");
  s.eventsmove = doc.eventsmove.value_or("");
  s.typemove = doc.typemove.value_or("");
  s.eventsmedia = doc.eventsmedia.value_or("");
  s.pointpos = doc.pointpos.value_or("");
  s.sizezone = doc.sizezone.value_or("");
  s.quiztype = doc.quiztype.value_or("");
  s.quizresult = doc.quizresult.value_or("");
  s.carousel = doc.carousel;
  return s;
}

std::map<std::string, int> listCounts(const GameDocument& doc) {
  const board::BoardStrings s = boardStrings(doc);
  std::map<std::string, int> out;
  for (const auto& [element, text] : {std::pair{"struct", &s.structure},
                                      {"eventsmove", &s.eventsmove},
                                      {"typemove", &s.typemove},
                                      {"eventsmedia", &s.eventsmedia},
                                      {"pointpos", &s.pointpos},
                                      {"sizezone", &s.sizezone},
                                      {"quiztype", &s.quiztype},
                                      {"quizresult", &s.quizresult}}) {
    auto entries = content::split(*text, ';');
    // A closing ";" is the usual way to end a list; it adds no entry.
    if (entries.size() > 1 && entries.back().empty()) entries.pop_back();
    out[element] = static_cast<int>(entries.size());
  }
  return out;
}

// The start value lies one above the largest board, so it also caps the result when the lists are
// longer than that.
int listEntries(const GameDocument& doc) {
  int least = board::kMaxPoints + 1;
  for (const auto& [element, n] : listCounts(doc)) least = std::min(least, n);
  return least;
}

PackageDocument readPackageDocument(const std::filesystem::path& folder, const std::string& lang) {
  PackageDocument d;
  d.file = "game_xml_" + lang + ".xml";
  std::error_code ec;
  const auto size = std::filesystem::file_size(folder / d.file, ec);
  if (ec) return d;
  d.present = true;
  if (size > content::kMaxDocumentBytes) {
    d.failures.push_back(tooLarge(d.file, size));
    return d;
  }
  auto text = readFile(folder / d.file);
  if (!text) {
    d.failures.push_back(LoadFailure{d.file, "", "cannot be read"});
    return d;
  }
  pugi::xml_document xml;
  if (auto f = parseDocument(*text, d.file, xml)) {
    // The failure from parseDocument() is passed on as it is, so the text is parsed a second time
    // just to learn the offset where it breaks. If this parse succeeds, parseLine stays 0.
    pugi::xml_document probe;
    const auto r = probe.load_buffer(text->data(), text->size());
    if (!r) d.parseLine = lineAt(*text, r.offset);
    d.failures.push_back(*f);
    return d;
  }
  d.parsed = true;
  for (pugi::xml_node section : xml.document_element().children())
    for (pugi::xml_node element : section.children())
      if (element.type() == pugi::node_element) {
        // emplace() leaves an existing key alone, which makes this the line of the first
        // occurrence.
        d.lines.emplace(element.name(), lineAt(*text, element.offset_debug()));
        if (std::string_view(element.name()) == "id") d.id = content::innerText(element);
      }
  readGameDocument(xml.document_element(), d.file, GameDocumentFormat::shipped(), d.doc,
                   &d.failures);
  if (!d.doc.numpoints) return d;
  board::BoardDescription b;
  board::readBoard(boardStrings(d.doc), b, &d.boardFaults);
  // A list cut short ends in the empty entry after its closing ";": the points from there on
  // are only the count's mismatch, said once by the checker, not faults of their own.
  const int entries = listEntries(d.doc);
  // With a count of 20 and a shortest list of 12, points 13 to 20 go, together with their faults.
  // A final point among them is reset to 0, and the loop then settles on the highest type 9 point
  // left, if there is one.
  if (entries < b.size()) {
    b.points.resize(size_t(std::max(entries, 0)));
    if (b.finalPoint > entries) b.finalPoint = 0;
    for (int p = 1; p <= b.size(); ++p)
      if (b.point(p).type == 9) b.finalPoint = p;
    std::erase_if(d.boardFaults,
                  [entries](const board::BoardFault& f) { return f.point > entries; });
  }
  d.board = std::move(b);
  return d;
}

}  // namespace authoring
