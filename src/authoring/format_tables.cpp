/*
 * Keeps the wording and limits of the game format in constant tables and turns them into Markdown.
 * Each table is built on its first use and handed out by const reference; isPointType() and
 * isResultKind() answer from the same rows that are printed, so the two change together.
 * referenceTables() renders the tables through row(), codes() and elements() into strings keyed by
 * name, and withTables() copies a text line by line, putting each string after the marker line
 * that carries its key.
 */
#include "authoring/format_tables.h"

#include <algorithm>
#include <sstream>

#include "authoring/checker.h"
#include "board/board_reader.h"
#include "content/game_document.h"
#include "content/quiz_document.h"
#include "content/url_segment.h"
#include "content/xml_text.h"
#include "state/game_name.h"

namespace authoring {

// The rows are a function-local static, built once on the first call and alive until the program
// ends, so a caller may keep the reference. Types 0, 5 and 8 have separate rows although all are
// plain, because isPointType() accepts just the numbers that have a row here.
const std::vector<PointType>& pointTypes() {
  static const std::vector<PointType> types = {
      {0, "plain", "nothing happens but the point's media"},
      {1, "extra throw", "the player throws again"},
      {2, "missed turn", "the player's next turn is skipped"},
      {3, "jump", "the token moves on to the point named in <eventsmove> (forward or back)"},
      {4, "back to the start", "the token is sent to point 1"},
      {5, "plain", "as 0"},
      {6, "quiz", "a question is asked (<quiztype>); the answer's result (<quizresult>) acts"},
      {7, "carousel entry",
       "the token jumps to the first point of the loop in <carousel> and walks round it until a "
       "jump or a return to the start takes it off"},
      {8, "plain", "as 0"},
      {9, "final point", "reaching it wins; the highest-numbered type 9 point is the finish"},
  };
  return types;
}

bool isPointType(int type) {
  const auto& t = pointTypes();
  return std::any_of(t.begin(), t.end(), [type](const PointType& p) { return p.type == type; });
}

// The number at the front of each name is typed text, printed as it stands, and has to match the
// field's place in an entry. Inserting or moving a row means renumbering the rows after it by
// hand.
const std::vector<ListField>& mediaFields() {
  static const std::vector<ListField> fields = {
      {"0: note", "free text, not read (the samples write \"m\" for points with media)"},
      {"1: spare", "free text, not read"},
      {"2: start pause", "visits on which the media stays silent before it first plays"},
      {"3: repeat pause", "after each playing, the visits on which it stays silent again"},
      {"4: random", "0: the variants play in turn; anything else: a random variant each time"},
      {"5: pictures", "a picture key per variant (a file of <images> without its extension)"},
      {"6: sounds", "a sound key per variant (a file of <sounds> without its extension)"},
      {"7: kinds", "a media kind per variant (table below); empty: the point has no media"},
      {"8: times", "seconds per variant; \"0\" with a sound: the sound's length"},
      {"9: titles", "a title text per variant, empty for none; the only field translated"},
      {"10: view",
       "for kind 2: \"0\" centres the view on the point, anything else on where the "
       "token landed"},
  };
  return fields;
}

// An empty third member is printed as a dash, but does not mean that an entry has no "|" in it:
// eventsmedia has eleven fields with a table of their own in mediaFields(), and quizresult holds a
// run of results that its entry text explains.
const std::vector<BoardList>& boardLists() {
  static const std::vector<BoardList> lists = {
      {"struct", "the point type, 0 to 9 (table below)", {}},
      {"eventsmove", "the target point of a jump (type 3); 0 when there is none", {}},
      {"typemove",
       "the move symbol the info panel shows: \"0\" or empty for none, else a letter \"w\", "
       "\"a\", \"s\" or \"d\" and a digit, the number of points (\"w3\")",
       {}},
      {"pointpos",
       "where the point is, in board units",
       {{"x", "across, 0 at the picture's centre, growing to the right"},
        {"y", "up, 0 at the picture's centre, growing upwards"}}},
      {"sizezone", "the point's touch zone, in board units", {{"w", "width"}, {"h", "height"}}},
      {"eventsmedia", "the point's media: eleven fields (table below)", {}},
      {"quiztype", "for a quiz point (type 6), which question it asks (table below)", {}},
      {"quizresult",
       "for a quiz point, its results separated by \"|\": result k acts when the chosen "
       "answer's <well> is k (table below)",
       {}},
      {"carousel",
       "for a carousel entry (type 7), the loop it leads onto",
       {{"first", "the first point of the loop"}, {"last", "its last point"}}},
  };
  return lists;
}

const std::vector<Code>& mediaKinds() {
  static const std::vector<Code> kinds = {
      {"1", "no picture: the variant's sound and title, for half a second"},
      {"2", "the board itself, zoomed in around a point (field 10 says which)"},
      {"3", "the picture in a window over the board"},
      {"4", "the picture full screen"},
      {"5", "the picture in a window or full screen, one or the other at random"},
      {"other", "nothing is shown; the sound and title play for the variant's time"},
  };
  return kinds;
}

// N stands for a number the author fills in: "r3" picks at random from group 3, "p3" takes that
// group's questions in turn, and "n3" names question 3 itself. r0 and p0 have their own rows
// because they mean the whole document, not a group 0.
const std::vector<Code>& quizCodes() {
  static const std::vector<Code> codes = {
      {"r0", "a random question of the whole quiz document"},
      {"rN", "a random question of group N (1 to 15; games from a server: 1 to 5)"},
      {"nN", "question number N (its <quiznumber>)"},
      {"p0", "the questions of the whole document in turn: 0, 1, 2, ... and again"},
      {"pN", "the questions of group N in turn"},
      {"other", "question number 0"},
  };
  return codes;
}

// isResultKind() matches against the first character of each code, so a row has to start as a real
// result does ("3^P^S" for "3^15^w4"). A catch-all row such as "other" would let results beginning
// with "o" through.
const std::vector<Code>& resultKinds() {
  static const std::vector<Code> kinds = {
      {"0", "nothing moves; the point's media play"},
      {"1", "the player throws again"},
      {"2", "the player misses the next turn"},
      {"3^P^S", "the token jumps to point P, the info panel showing move symbol S (\"3^15^w4\")"},
      {"4", "the token returns to point 1"},
  };
  return kinds;
}

// Judges "3^15^w4" by its "3" alone; what follows is not looked at. A null character, as read from
// an empty string, gives false, since each code in the table has at least one character.
bool isResultKind(char first) {
  for (const Code& c : resultKinds())
    if (c.code[0] == first) return true;
  return false;
}

// Rows stand in the order the reference shows them, because elements() filters without sorting.
// The document name must be spelled exactly as referenceTables() asks for it; a row with another
// spelling would appear in no table and raise no error. Required speaks of the element, not of its
// content: images is required, yet its value may be empty.
const std::vector<DocumentElement>& documentElements() {
  static const std::vector<DocumentElement> elements = {
      {"game", "section", "id", false,
       "the game's identifier: its folder's name (a game of a server tree may write "
       "\"SERVER/ID\"); the catalogue of shipped games starts the game by it"},
      {"game", "section", "gamename", false, "the title"},
      {"game", "section", "author", false, "the author's name"},
      {"game", "section", "authorlink", false, "a web address of the author; may be empty"},
      {"game", "section", "dateload", false,
       "the publication date, dd.MM.yyyy (\"24.12.2026\"); server rows sort by it"},
      {"game", "section", "description", false, "the description on the game's panel"},
      {"game", "section", "numpoints", true, "the number of points, a whole number"},
      {"game", "section", "images", true,
       "the pictures: file names of the images folder separated by \";\"; may be empty"},
      {"game", "section", "sounds", true,
       "the sounds: file names of the sounds folder separated by \";\"; may be empty"},
      {"game", "section", "mapsprite", false,
       "the board picture's placement: x|y|z;x|y|z;x|y|z; (position, rotation in degrees, "
       "scale); empty gives scale 0"},
      {"game", "section", "liderboard", false, "the online leaderboard's identifier; empty: none"},
      {"game", "section", "struct", true, "board list: point types"},
      {"game", "section", "eventsmove", true, "board list: jump targets"},
      {"game", "section", "eventsmedia", true, "board list: media"},
      {"game", "section", "pointpos", true, "board list: positions"},
      {"game", "section", "sizezone", true, "board list: touch zones"},
      {"game", "section", "typemove", true, "board list: move symbols"},
      {"game", "section", "quiztype", true, "board list: questions of quiz points"},
      {"game", "section", "quizresult", true, "board list: results of quiz points"},
      {"game", "section", "height", false,
       "the height in pixels of the board inside a 2048-pixel-wide picture; 0 or empty: all of "
       "it (shipped games only)"},
      {"game", "section", "quizname", true,
       "the quiz document's name without \".xml\"; empty: the game has none"},
      {"game", "section", "carousel", false, "board list: carousel loops"},
      {"quiz", "root", "quizquestvar", false, "one question, in question order"},
      {"quiz", "quizquestvar", "quiznumber", true,
       "the question's number: its place among the questions, from 0"},
      {"quiz", "quizquestvar", "quizgroup", true,
       "its group, 1 to 15 (games from a server: 1 to 5); the computer player takes the lower "
       "groups for easy ones"},
      {"quiz", "quizquestvar", "quiztype", true,
       "\"txt\": the answers are texts; anything else: picture keys"},
      {"quiz", "quizquestvar", "quizquest", true, "the question"},
      {"quiz", "quizquestvar", "quizanswers", true, "one <answer> per answer, in display order"},
      {"quiz", "quizanswers", "answer", true, "an answer's text, or a picture key of <images>"},
      {"quiz", "quizquestvar", "quizanswertrue", true, "the right answer's number, from 1"},
      {"quiz", "quizquestvar", "quizanswerwell", true, "one <well> per answer"},
      {"quiz", "quizanswerwell", "well", true,
       "the number (from 1) of the result of the point's <quizresult> this answer triggers"},
      {"quiz", "quizquestvar", "quizanswertext", true, "one <meida> per answer"},
      {"quiz", "quizanswertext", "meida", true,
       "a comment shown after this answer was chosen; empty for none (spelled so)"},
      {"catalogue", "block", "blockid", false, "the block's identifier"},
      {"catalogue", "block", "blockname", false, "the name shown under each of its games"},
      {"catalogue", "block", "blockgames", true, "the block's games"},
      {"catalogue", "blockgames", "game", false,
       "a game's identifier (its folder); a server row shows a block's first game"},
      {"server list", "server", "serverid", true,
       "the server's identifier, its folder under Velmora/Servers/"},
      {"server list", "server", "servername", true, "the name shown"},
      {"server list", "server", "servernumgames", false,
       "the number of games, shown as written; 0 or none: the server cannot be chosen"},
      {"server list", "server", "serverupdate", false,
       "the date of its last change, dd.MM.yyyy; newest first sorts by it"},
  };
  return elements;
}

// Except for two, the values are constants defined elsewhere, so the printed figure follows when
// one changes. The 2 for the fewest answers and the 15 for quiz groups are plain numbers, to be
// edited together with texts that repeat them, such as "1 to 15" in quizCodes().
const std::vector<Limit>& limits() {
  static const std::vector<Limit> all = {
      {"points of a board", board::kMaxPoints, "more would only slow the start and every turn"},
      {"characters of a game's or server's identifier",
       static_cast<long long>(state::kMaxIdentifier),
       "ASCII letters, digits, \"_\" and \"-\": a plain file name and address segment"},
      {"fields of an <eventsmedia> entry, at least", board::kMediaFields, "fields 0 to 10"},
      {"names in <images> or <sounds>", static_cast<long long>(kMaxListNames),
       "a game loads one file a frame"},
      {"bytes of a file name (UTF-8)", static_cast<long long>(kMaxFileNameBytes),
       "its percent-encoded form still fits a file name of the download cache"},
      {"bytes of a document", static_cast<long long>(content::kMaxDocumentBytes),
       "larger documents are refused before they are read"},
      {"levels of nested elements", content::kMaxNesting, "deeper documents are refused"},
      {"answers of a question, at least", 2, ""},
      {"answers of a question, at most", static_cast<long long>(kMaxAnswers), ""},
      {"quiz groups", 15, "games from a server file groups 1 to 5 only"},
  };
  return all;
}

namespace {

// A bare "|" would end the Markdown cell even between backticks, so "x|y|z" becomes "x\|y\|z" and
// stays in one column. A line break would pass through and cut the row in two, so table texts have
// to be single lines.
std::string escapeCell(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '|')
      out += "\\|";
    else
      out += c;
  }
  return out;
}

// The cells "1" and "a|b" give "| 1 | a\|b |" and a newline. Callers pass raw text, since escaping
// happens here, and the number of cells has to agree with the line of dashes they append after the
// heading row.
std::string row(std::initializer_list<std::string> cells) {
  std::string out = "|";
  for (const std::string& c : cells) out += " " + escapeCell(c) + " |";
  return out + "\n";
}

std::string codes(const std::vector<Code>& list, const char* head) {
  std::string t = row({head, "Meaning"}) + "|---|---|\n";
  for (const Code& c : list) t += row({std::string("`") + c.code + "`", c.meaning});
  return t;
}

// The comparison makes a std::string first, since == on two char pointers would compare addresses
// and not letters. A document name that matches no row gives a table with headings alone.
std::string elements(const char* document) {
  std::string t = row({"Element", "In", "Required", "Value"}) + "|---|---|---|---|\n";
  for (const DocumentElement& e : documentElements())
    if (std::string(e.document) == document)
      t += row({std::string("`") + e.element + "`", e.parent, e.required ? "yes" : "no", e.value});
  return t;
}

}  // namespace

// withTables() looks up the name found in a marker line among these keys, so renaming a key means
// changing the marker in the reference too. The string s serves several tables in turn; each
// begins with an assignment that discards the one before.
std::map<std::string, std::string> referenceTables() {
  std::map<std::string, std::string> t;
  std::string s = row({"Type", "Name", "What it does"}) + "|---|---|---|\n";
  for (const PointType& p : pointTypes()) s += row({std::to_string(p.type), p.name, p.effect});
  t["point-types"] = s;

  s = row({"Element", "One entry (one point)", "Fields, separated by \"|\""}) + "|---|---|---|\n";
  for (const BoardList& l : boardLists()) {
    // Declared inside the loop so that it starts empty for each list; the emptiness test below
    // then leaves out the "; " before the first field.
    std::string fields;
    for (const ListField& f : l.fields)
      fields += (fields.empty() ? "" : "; ") + std::string(f.name) + ": " + f.meaning;
    s += row({std::string("`") + l.element + "`", l.entry, fields.empty() ? "—" : fields});
  }
  t["board-lists"] = s;

  s = row({"Field", "Meaning"}) + "|---|---|\n";
  for (const ListField& f : mediaFields()) s += row({f.name, f.meaning});
  t["media-fields"] = s;
  t["media-kinds"] = codes(mediaKinds(), "Kind");
  t["quiz-codes"] = codes(quizCodes(), "Entry");
  t["result-kinds"] = codes(resultKinds(), "Result");
  t["game-elements"] = elements("game");
  t["quiz-elements"] = elements("quiz");
  t["catalogue-elements"] = elements("catalogue");
  t["server-list-elements"] = elements("server list");

  s = row({"Limit", "Value", "Why"}) + "|---|---|---|\n";
  for (const Limit& l : limits()) s += row({l.what, std::to_string(l.value), l.why});
  t["limits"] = s;

  s = row({"Code", "Meaning"}) + "|---|---|\n";
  for (const FindingCode& c : findingCodes())
    s += row({std::string("`") + c.code + "`", c.meaning});
  t["finding-codes"] = s;
  return t;
}

// Old table lines are dropped before fresh ones go in, so running this on its own output gives the
// same text again. Each opening marker needs its end line, spelled exactly and with nothing after
// it; without one, the rest of the text counts as old table and is left out. A last line without a
// newline gains one.
std::string withTables(const std::string& text) {
  const auto tables = referenceTables();
  std::istringstream in(text);
  std::string out, line;
  bool skipping = false;
  while (std::getline(in, line)) {
    // Opening markers inside an old table are passed over with it. The end line clears the flag
    // and falls through to the copy below, which keeps the marker pair for the next run.
    if (skipping) {
      if (line != "<!-- end table -->") continue;
      skipping = false;
    }
    out += line + "\n";
    const std::string open = "<!-- table:";
    // The opening part has 11 characters and the closing one 4, so the size test demands a name
    // and keeps the unsigned subtraction from wrapping. The marker for "limits" has 21 characters:
    // 21 - 11 - 4 leaves the 6 of the name.
    if (line.rfind(open, 0) == 0 && line.size() > open.size() + 4) {
      const std::string name = line.substr(open.size(), line.size() - open.size() - 4);
      auto it = tables.find(name);
      out += it == tables.end() ? "(no table of that name)\n" : it->second;
      skipping = true;
    }
  }
  return out;
}

}  // namespace authoring
