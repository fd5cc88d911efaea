// The tables of the game format that the checker works by and the format reference prints
// (docs/authoring/format.md): point types, the fields of every "|" list, media kinds, quiz
// codes, result strings, the elements of each document and the limits. The reference's
// tables are made from these by referenceTables(), and a test holds the two equal.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace authoring {

struct PointType {
  int type;
  const char* name;
  const char* effect;
};
// Types 0 to 9, in order; a type outside them is a checker error.
const std::vector<PointType>& pointTypes();
bool isPointType(int type);

struct ListField {
  const char* name;
  const char* meaning;
};
// One board list: its element, what one entry (one point) holds, and the "|" fields of an
// entry when it has several.
struct BoardList {
  const char* element;
  const char* entry;
  std::vector<ListField> fields;
};
const std::vector<BoardList>& boardLists();
// The fields of an "eventsmedia" entry, 0 to 10.
const std::vector<ListField>& mediaFields();

struct Code {
  const char* code;
  const char* meaning;
};
const std::vector<Code>& mediaKinds();   // items of the media kinds field ("1" to "5")
const std::vector<Code>& quizCodes();    // "quiztype" entries of a quiz point ("r0", "p3", ...)
const std::vector<Code>& resultKinds();  // results of "quizresult", by their first character
bool isResultKind(char first);

// An element of one of the four XML documents.
struct DocumentElement {
  const char* document;  // "game", "quiz", "catalogue", "server list"
  const char* parent;    // "section", "question", "block", "blockgames", ...
  const char* element;
  bool required;
  const char* value;
};
const std::vector<DocumentElement>& documentElements();

struct Limit {
  const char* what;
  long long value;
  const char* why;
};
const std::vector<Limit>& limits();

// Every generated table of the reference in Markdown, by the name of its marked place in the
// reference ("point-types" -> "| Type | ... |\n...").
std::map<std::string, std::string> referenceTables();
// `text` (the reference) with every marked place replaced by its table: a table sits between
// "<!-- table:NAME -->" and "<!-- end table -->" lines.
std::string withTables(const std::string& text);

}  // namespace authoring
