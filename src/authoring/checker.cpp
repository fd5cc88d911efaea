/*
 * Checks a game folder and collects its faults as findings, which CheckReport turns into text or
 * JSON. checkGame drives it: both language documents are read, checked alone and against each
 * other, then one is chosen and its files, quiz documents and board are checked. The check
 * functions append to one shared Check. Their order matters: checkFiles gathers the picture and
 * sound keys that checkQuizDocument and checkMediaKeys look up, and checkQuizDocument stores the
 * questions that checkBoard needs. A fault in the game becomes a finding and ends the run early
 * only when no usable document or board is left.
 */
#include "authoring/checker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "authoring/format_tables.h"
#include "authoring/game_package.h"
#include "authoring/picture_size.h"
#include "authoring/race_model.h"
#include "board/board_strings.h"
#include "content/quiz_document.h"
#include "content/url_segment.h"
#include "content/xml_text.h"
#include "engine/core/audio_clip.h"
#include "engine/core/texture.h"

namespace fs = std::filesystem;

namespace authoring {

int CheckReport::errors() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) {
    return f.severity == Severity::error;
  }));
}

// Whatever is not an error counts as a warning, which is also how text and json print it, so the
// two counts add up to the number of findings.
int CheckReport::warnings() const {
  return static_cast<int>(findings.size()) - errors();
}

namespace {

std::string plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// Writes a finding as "file:line: error: <element> point 5: message", leaving out a line, element
// or point that is not set. The first line follows the form of make, so tools that read build logs
// can resolve the relative file names. The total has to stay the last line, because drawFindings
// cuts it out for its legend.
std::string CheckReport::text() const {
  std::string out = "velmora: Entering directory '" + folder + "'\n";
  for (const Finding& f : findings) {
    out += f.file;
    if (f.line > 0) out += ":" + std::to_string(f.line);
    out += f.severity == Severity::error ? ": error: " : ": warning: ";
    if (!f.element.empty()) out += "<" + f.element + "> ";
    if (f.point > 0) out += "point " + std::to_string(f.point) + ": ";
    out += f.message + "\n";
  }
  out += game + ": " + plural(errors(), "error") + ", " + plural(warnings(), "warning") + "\n";
  return out;
}

// ordered_json keeps the keys in the order they are added. line and point are left out when they
// are 0, while element is written even when empty.
std::string CheckReport::json() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Finding& f : findings) {
    nlohmann::ordered_json j = {{"severity", f.severity == Severity::error ? "error" : "warning"},
                                {"code", f.code},
                                {"file", f.file}};
    if (f.line > 0) j["line"] = f.line;
    j["element"] = f.element;
    if (f.point > 0) j["point"] = f.point;
    j["message"] = f.message;
    list.push_back(std::move(j));
  }
  nlohmann::ordered_json j = {{"game", game},
                              {"folder", folder},
                              {"errors", errors()},
                              {"warnings", warnings()},
                              {"findings", list}};
  return j.dump(2) + "\n";
}

// The checks pass their codes as plain strings and do not look them up here, so a new or renamed
// code has to be entered in this table by hand. drawFindings also looks for "zones-overlap" by
// name. The list is built on the first call and shared by later ones.
const std::vector<FindingCode>& findingCodes() {
  static const std::vector<FindingCode> codes = {
      {"document-missing", "a language document of the folder is missing"},
      {"document-unreadable", "a document is not well-formed XML, too large or has no root"},
      {"document-field",
       "a field of the game document cannot be read (a number that is not "
       "one, a refused file name, a required element missing)"},
      {"id", "<id> differs from the folder's name or between the two languages, or is missing"},
      {"point-count", "<numpoints> differs from the number of entries of the board lists"},
      {"board-entry", "an entry of a board list cannot be read"},
      {"languages-differ", "the two language documents describe different boards"},
      {"key-short", "a file name too short to give a key (its name minus four characters)"},
      {"key-twice", "two listed files give the same key"},
      {"file-missing", "a listed file, the board picture or the preview is not in the folder"},
      {"file-undecodable", "a picture or sound does not decode"},
      {"file-unused",
       "a file of the folder that nothing in the game uses (publish leaves it "
       "out)"},
      {"quiz-missing", "the quiz document named in <quizname> is not in the folder"},
      {"quiz-unreadable", "the quiz document is not well-formed XML"},
      {"quiz-question", "a question of the quiz document cannot be read"},
      {"quiz-picture-answer", "a picture answer that is not a key of <images>"},
      {"media-key", "a media event names a picture or sound no listed file gives"},
      {"point-type", "a point type outside 0 to 9"},
      {"jump-target", "a jump to a point that is not on the board"},
      {"carousel-loop", "a carousel point without a loop of board points"},
      {"quiz-point", "a quiz point that cannot ask a question or whose results are wrong"},
      {"jump-circle", "jumps that lead round in a circle"},
      {"unfinishable", "a point from which the final point cannot be reached"},
      {"never-stopped", "a point no token can ever stop on"},
      {"point-off-picture", "a point outside the board picture"},
      {"zones-overlap", "two points whose touch zones overlap"},
  };
  return codes;
}

namespace {

std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// Everything the checks below share.
struct Check {
  fs::path folder;
  CheckReport report;
  // Points at a document owned by checkGame and is null until one is chosen, so boardFinding must
  // not be called from checkDocument, checkIds or compareLanguages, which run earlier.
  const PackageDocument* doc = nullptr;  // the document the board checks read
  std::set<std::string> imageKeys, soundKeys;
  // The questions of the first quiz document that parses; quizRead tells a document without
  // questions from no document read.
  std::vector<BlockQuizItem> questions;
  bool quizRead = false;

  void add(Severity s, const char* code, std::string file, int line, std::string element, int point,
           std::string message) {
    report.findings.push_back(
        {s, code, std::move(file), line, std::move(element), point, std::move(message)});
  }
  void boardFinding(Severity s, const char* code, const char* element, int point,
                    std::string message) {
    add(s, code, doc->file, doc->lineOf(element), element, point, std::move(message));
  }
};

// One finding when the declared count and the entries of the board lists differ: the count
// of every list that differs from it, grouped ("numpoints says 21, the lists have 20").
void checkPointCount(Check& c, const PackageDocument& d) {
  if (!d.doc.numpoints || *d.doc.numpoints < 1) return;
  const int n = *d.doc.numpoints;
  const std::map<std::string, int> all = listCounts(d.doc);
  std::map<int, std::vector<std::string>> counts;  // entries -> the lists with that many
  bool fewer = false;
  for (const auto& [element, m] : all) {
    if (m == n) continue;
    fewer |= m < n;
    counts[m].push_back(element);
  }
  if (counts.empty()) return;
  std::string message = "numpoints says " + std::to_string(n);
  // With numpoints 21 and 20 entries in all the lists, counts has the single key 20 and the short
  // form is used. If only <struct> differs, with 22, the message names that list, adds the remark
  // about ignored entries and is a warning. A single list that is too short makes the whole
  // finding an error.
  if (counts.size() == 1 && counts.begin()->second.size() == all.size()) {
    message += ", the lists have " + std::to_string(counts.begin()->first);
  } else {
    std::string parts;
    for (const auto& [m, names] : counts) {
      std::string who;
      for (size_t i = 0; i < names.size(); ++i)
        who += (i ? i + 1 == names.size() ? " and <" : ", <" : "<") + names[i] + ">";
      parts += (parts.empty() ? "" : "; ") + who + (names.size() == 1 ? " has " : " have ") +
               std::to_string(m);
    }
    message += ", " + parts;
  }
  message += fewer ? "" : "; the game ignores the entries past the last point";
  c.add(fewer ? Severity::error : Severity::warning, "point-count", d.file, d.lineOf("numpoints"),
        "", 0, message);
}

// The identifier the catalogue starts the game by: the folder's name, in both languages.
// A game of a server tree may also name its server's folder ("classic/W10001").
void checkIds(Check& c, const PackageDocument& ru, const PackageDocument& en) {
  // For the folder /games/classic/W10001 this gives "classic/W10001". It needs the absolute path
  // that checkGame stores, since a relative one may have no parent to name.
  const std::string onServer =
      fs::path(c.report.folder).parent_path().filename().string() + "/" + c.report.game;
  for (const PackageDocument* d : {&ru, &en}) {
    if (!d->present || !d->parsed) continue;
    if (!d->id)
      c.add(Severity::warning, "id", d->file, 0, "id", 0,
            "there is no <id>: the catalogue of shipped games cannot start the game");
    else if (*d->id != c.report.game && *d->id != onServer)
      c.add(Severity::error, "id", d->file, d->lineOf("id"), "id", 0,
            "\"" + *d->id + "\" is not the folder's name \"" + c.report.game +
                "\": the catalogue cannot start the game");
  }
  // The Russian id is the measure only if it is acceptable itself; otherwise the loop above has
  // dealt with it. This also catches two ids that pass alone but differ, "W10001" in one document
  // and "classic/W10001" in the other.
  if (ru.id && en.id && *ru.id != *en.id && (*ru.id == c.report.game || *ru.id == onServer))
    c.add(Severity::error, "id", en.file, en.lineOf("id"), "id", 0,
          "\"" + *en.id + "\" differs from \"" + *ru.id + "\" of " + ru.file);
}

void checkDocument(Check& c, const PackageDocument& d) {
  if (!d.present) {
    c.add(Severity::error, "document-missing", d.file, 0, "", 0, "the document is missing");
    return;
  }
  for (const LoadFailure& f : d.failures) {
    const int line = f.element.empty() ? d.parseLine : d.lineOf(f.element);
    c.add(Severity::error, f.element.empty() ? "document-unreadable" : "document-field", d.file,
          line, f.element, 0, f.problem);
  }
  // A short list is said once, for the whole document, by checkPointCount.
  for (const board::BoardFault& f : d.boardFaults)
    if (f.problem != board::kFewerEntries)
      c.add(Severity::error, "board-entry", d.file, d.lineOf(f.element), f.element, f.point,
            f.problem);
  checkPointCount(c, d);
}

// The two languages must describe one board; only the titles of the media are translated.
void compareLanguages(Check& c, const PackageDocument& ru, const PackageDocument& en) {
  // After a failure a field may be absent in one language only, and comparing would report that
  // fault a second time under another code.
  if (!ru.failures.empty() || !en.failures.empty() || !ru.present || !en.present) return;
  // Blanks the tenth field of an entry, the title, and joins the fields again, so that a
  // translated title does not count as a difference. Entries with fewer fields keep their text.
  auto blankTitles = [](const std::string& media) {
    auto entries = board::split(media, ';');
    for (auto& e : entries) {
      auto fields = board::split(e, '|');
      if (fields.size() > 9) fields[9].clear();
      std::string joined;
      for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "|" : "") + fields[i];
      e = joined;
    }
    return entries;
  };
  struct Pair {
    const char* element;
    std::string a, b;
  };
  const GameDocument &r = ru.doc, &e = en.doc;
  auto text = [](const std::optional<std::string>& s) { return s.value_or(""); };
  const Pair pairs[] = {
      {"numpoints", std::to_string(r.numpoints.value_or(0)),
       std::to_string(e.numpoints.value_or(0))},
      {"images", text(r.images), text(e.images)},
      {"sounds", text(r.sounds), text(e.sounds)},
      {"height", std::to_string(r.height), std::to_string(e.height)},
      {"struct", text(r.structure), text(e.structure)},
      {"eventsmove", text(r.eventsmove), text(e.eventsmove)},
      {"typemove", text(r.typemove), text(e.typemove)},
      {"pointpos", text(r.pointpos), text(e.pointpos)},
      {"sizezone", text(r.sizezone), text(e.sizezone)},
      {"quiztype", text(r.quiztype), text(e.quiztype)},
      {"quizresult", text(r.quizresult), text(e.quizresult)},
      {"carousel", r.carousel, e.carousel},
  };
  // Makes at most one finding per element, at the first entry that differs. "0;3;1" against
  // "0;3;2" stops at i = 2 and gives position 3. If one list is the beginning of the other, the
  // position is that of the first extra entry.
  auto report = [&](const char* element, const std::vector<std::string>& a,
                    const std::vector<std::string>& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return;
    c.add(Severity::error, "languages-differ", en.file, en.lineOf(element), element,
          static_cast<int>(i) + 1, std::string("differs from the same element of ") + ru.file);
  };
  for (const Pair& p : pairs) report(p.element, board::split(p.a, ';'), board::split(p.b, ';'));
  report("eventsmedia", blankTitles(text(r.eventsmedia)), blankTitles(text(e.eventsmedia)));
}

// Pictures and sounds: listed files that are missing or do not decode, keys given twice, and
// files of the folder that nothing lists.
void checkFiles(Check& c, const std::vector<std::string>& quizFiles) {
  const GameDocument& d = c.doc->doc;
  struct List {
    const char* element;
    const char* dir;
    std::set<std::string>* keys;
    bool picture;
  };
  std::set<std::string> listed;  // relative paths of every used file
  for (const List& l : {List{"images", "images", &c.imageKeys, true},
                        List{"sounds", "sounds", &c.soundKeys, false}}) {
    const std::string data = l.picture ? d.images.value_or("") : d.sounds.value_or("");
    for (const std::string& name : listNames(data)) {
      if (name.empty() || !safeFileName(name)) continue;  // refused by the document reader
      const std::string key = resourceKey(name);
      const std::string rel = std::string(l.dir) + "/" + name;
      if (key.empty()) {
        c.boardFinding(Severity::error, "key-short", l.element, 0,
                       "\"" + name + "\" is too short to give a key (name minus four characters)");
        continue;
      }
      // With four characters cut off, "lion.png" and "lion.jpg" both give "lion". The key is
      // stored before the file is looked for, so a missing file is reported once and not again at
      // the points that use its key. The second file of a pair is still checked itself.
      if (!l.keys->insert(key).second)
        c.boardFinding(Severity::error, "key-twice", l.element, 0,
                       "key \"" + key + "\" is given by two files; \"" + name + "\" is one");
      listed.insert(rel);
      fs::path file = c.folder / rel;
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) {
        c.add(Severity::error, "file-missing", rel, 0, "", 0,
              std::string(l.picture ? "picture" : "sound") + " listed in <" + l.element +
                  "> is missing");
        continue;
      }
      const bool decodes =
          l.picture ? eng::Texture::load(file) != nullptr : eng::AudioClip::load(file) != nullptr;
      if (!decodes)
        c.add(Severity::error, "file-undecodable", rel, 0, "", 0,
              std::string(l.picture ? "picture" : "sound") + " does not decode");
    }
  }
  // These two names are fixed and not listed in the document. A missing board picture is an error
  // and a missing preview a warning, but a file that is there and does not decode is an error for
  // either.
  for (const char* name : {"game_sprite.jpg", "game_preview.jpg"}) {
    listed.insert(name);
    const fs::path file = c.folder / name;
    std::error_code ec;
    const bool board = std::string(name) == "game_sprite.jpg";
    if (!fs::is_regular_file(file, ec))
      c.add(board ? Severity::error : Severity::warning, "file-missing", name, 0, "", 0,
            board ? "the board picture is missing" : "the preview picture is missing");
    else if (!eng::Texture::load(file))
      c.add(Severity::error, "file-undecodable", name, 0, "", 0, "picture does not decode");
  }
  for (const char* name : {"game_xml_ru.xml", "game_xml_en.xml"}) listed.insert(name);
  for (const std::string& q : quizFiles) listed.insert(q);

  std::error_code ec;
  // The error_code forms of the constructor and of increment end the walk at a failure instead of
  // throwing. The standard leaves the order of the entries open, so these findings may come in
  // another order on another system.
  for (auto it = fs::recursive_directory_iterator(c.folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // generic_string writes forward slashes on every platform, as the paths in listed do; with
    // native separators a used file could look unused.
    const std::string rel = fs::relative(it->path(), c.folder).generic_string();
    if (!listed.count(rel))
      c.add(Severity::warning, "file-unused", rel, 0, "", 0,
            "nothing in the game uses this file; publish leaves it out");
  }
}

void checkQuizDocument(Check& c, const std::string& rel) {
  const fs::path file = c.folder / rel;
  auto text = readFile(file);
  if (!text) {
    c.add(Severity::error, "quiz-missing", rel, 0, "", 0,
          "the quiz document named in <quizname> is missing");
    return;
  }
  pugi::xml_document xml;
  if (auto f = parseDocument(*text, rel, xml)) {
    // The text is parsed a second time only to learn where the error is. If this plain parse
    // succeeds, parseDocument refused the document for another reason, and the finding carries no
    // line.
    pugi::xml_document probe;
    const auto r = probe.load_buffer(text->data(), text->size());
    c.add(Severity::error, "quiz-unreadable", rel, r ? 0 : lineAt(*text, r.offset), "", 0,
          f->problem);
    return;
  }
  std::vector<LoadFailure> faults;
  QuizDocument quiz;
  readQuizDocument(xml.document_element(), rel, quiz, &faults);
  std::vector<int> lines;
  for (pugi::xml_node q : xml.document_element().children("quizquestvar"))
    lines.push_back(lineAt(*text, q.offset_debug()));
  for (const LoadFailure& f : faults) {
    // "quizquestvar[3]/quiznumber": the line of the third question.
    int line = 0;
    // For "quizquestvar[3]/quiznumber" the text between the brackets is "3" and the line is
    // lines[2]. A name without brackets, or with a number past the last question, leaves the line
    // at 0.
    const size_t open = f.element.find('['), close = f.element.find(']');
    if (open != std::string::npos && close != std::string::npos)
      if (auto i = content::parseInt(f.element.substr(open + 1, close - open - 1)))
        if (*i >= 1 && static_cast<size_t>(*i) <= lines.size()) line = lines[size_t(*i - 1)];
    c.add(Severity::error, "quiz-question", rel, line, f.element, 0, f.problem);
  }
  // The quiz files come sorted by name, and the first one that parses supplies the questions for
  // checkBoard. A later one is still checked here but does not replace them.
  if (!c.quizRead) {
    c.questions = quiz.questions;
    c.quizRead = true;
  }
  for (size_t i = 0; i < quiz.questions.size(); ++i) {
    const BlockQuizItem& q = quiz.questions[i];
    // The answers of a "pic" question are picture keys, so this needs the imageKeys gathered by
    // checkFiles. A key counts as known once its file is listed, even if that file is missing.
    if (q.quiztype != "pic") continue;
    for (const std::string& a : q.quizanswers)
      if (!c.imageKeys.count(a))
        c.add(Severity::error, "quiz-picture-answer", rel, i < lines.size() ? lines[i] : 0,
              "quizquestvar[" + std::to_string(i + 1) + "]", 0,
              "picture answer \"" + a + "\" is not a key of <images>");
  }
}

void checkMediaKeys(Check& c, const board::BoardDescription& b) {
  for (int p = 1; p <= b.size(); ++p) {
    const board::PointDescription& pt = b.point(p);
    // media[0] holds picture keys and media[1] sound keys, joined by "^", so "lion^bear" is looked
    // up as two keys.
    for (int k = 0; k < 2; ++k)
      for (const std::string& key : board::split(pt.media[k], '^')) {
        if (key.empty()) continue;
        const auto& keys = k == 0 ? c.imageKeys : c.soundKeys;
        if (!keys.count(key))
          c.boardFinding(Severity::error, "media-key", "eventsmedia", p,
                         std::string(k == 0 ? "picture" : "sound") + " key \"" + key +
                             "\" is not given by any file of <" + (k == 0 ? "images" : "sounds") +
                             ">");
      }
  }
}

// The questions a quiz point can ask, or a reason it cannot ask any.
std::vector<const BlockQuizItem*> askable(const Check& c, const std::string& quiztype,
                                          std::string& why) {
  std::vector<const BlockQuizItem*> out;
  // The first letter gives the kind and the rest a number: "r2" is kind r with n = 2. A missing or
  // unreadable number becomes -1, which fails both range tests below.
  const char kind = quiztype.empty() ? '?' : quiztype[0];
  const int n = quiztype.size() > 1 ? content::parseInt(quiztype.substr(1)).value_or(-1) : -1;
  if (kind == 'n') {
    if (n < 0 || static_cast<size_t>(n) >= c.questions.size()) {
      why = "fixed question " + quiztype.substr(1) + " is outside the list of " +
            std::to_string(c.questions.size()) + " questions";
      return out;
    }
    for (const BlockQuizItem& q : c.questions)
      if (q.quiznumber == n) out.push_back(&q);
    return out;
  }
  if ((kind == 'r' || kind == 'p') && n >= 1 && n <= 15) {
    for (const BlockQuizItem& q : c.questions)
      if (q.quizgroup == n) out.push_back(&q);
    if (out.empty()) why = "question group " + std::to_string(n) + " is empty";
    return out;
  }
  // Any other type, an empty one or "r16" among them, counts as able to ask the whole list. The
  // returned pointers lead into c.questions and hold only while that is unchanged.
  for (const BlockQuizItem& q : c.questions) out.push_back(&q);
  if (out.empty()) why = "the quiz document has no questions";
  return out;
}

// Holds the points against the rules of their type: 3 is a jump, 7 a carousel, 6 a quiz. Jump
// targets and loops are judged only at points of the type that uses them, so leftover values
// elsewhere give no finding.
void checkBoard(Check& c, const board::BoardDescription& b, const std::string& quizname) {
  const int n = b.size();
  for (int p = 1; p <= n; ++p) {
    const board::PointDescription& pt = b.point(p);
    if (!isPointType(pt.type))
      c.boardFinding(Severity::error, "point-type", "struct", p,
                     "point type " + std::to_string(pt.type) + " is not one of " +
                         std::to_string(pointTypes().front().type) + " to " +
                         std::to_string(pointTypes().back().type));
    if (pt.type == 3 && (pt.numberTo < 1 || pt.numberTo > n))
      c.boardFinding(Severity::error, "jump-target", "eventsmove", p,
                     "jump target " + std::to_string(pt.numberTo) +
                         " is not a point of the board (1 to " + std::to_string(n) + ")");
    if (pt.type == 7) {
      // 0 and 0 stand for no loop given. Otherwise the loop must lie within 1 to n and not run
      // backwards, so "4|4" passes and "7|4" does not.
      if (pt.carousel1 == 0 && pt.carousel2 == 0)
        c.boardFinding(Severity::error, "carousel-loop", "carousel", p,
                       "carousel entry without its loop (\"first|last\")");
      else if (pt.carousel1 < 1 || pt.carousel2 > n || pt.carousel1 > pt.carousel2)
        c.boardFinding(Severity::error, "carousel-loop", "carousel", p,
                       "carousel loop " + std::to_string(pt.carousel1) + "|" +
                           std::to_string(pt.carousel2) + " is not a run of points of the board");
    }
    if (pt.type != 6) continue;
    if (quizname.empty()) {
      c.boardFinding(Severity::error, "quiz-point", "quiztype", p,
                     "quiz point, but the game has no quiz document");
      continue;
    }
    // With no quiz document read there are no questions to hold the point against, and a single
    // cause would be repeated at quiz points all over the board.
    if (!c.quizRead) continue;
    std::string why;
    const auto questions = askable(c, pt.quiztype, why);
    if (!why.empty()) c.boardFinding(Severity::error, "quiz-point", "quiztype", p, why);
    const auto results = board::split(pt.quizresult, '|');
    for (const std::string& r : results) {
      if (r.empty() || !isResultKind(r[0])) {
        c.boardFinding(Severity::error, "quiz-point", "quizresult", p,
                       "result \"" + r + "\" does not start with " + resultKinds().front().code +
                           " to " + resultKinds().back().code);
        continue;
      }
      // A result that starts with 3 is a jump with its target after the first "^": "3^12" leads to
      // point 12. A target that is absent, not a number or off the board is reported.
      if (r[0] != '3') continue;
      const auto parts = board::split(r, '^');
      const auto target = parts.size() > 1 ? board::parseInt(parts[1]) : std::nullopt;
      if (!target || *target < 1 || *target > n)
        c.boardFinding(Severity::error, "quiz-point", "quizresult", p,
                       "jump result \"" + r + "\" does not name a point of the board");
    }
    // The numbers in quizanswerwell count the results from 1, so the highest must not pass the
    // length of the list: a question with answers 1, 2 and 3 at a point that lists two results is
    // an error.
    int most = 0;
    for (const BlockQuizItem* q : questions)
      for (int w : q->quizanswerwell) most = std::max(most, w);
    if (most > static_cast<int>(results.size()))
      c.boardFinding(Severity::error, "quiz-point", "quizresult", p,
                     "its questions give result " + std::to_string(most) + " but the point lists " +
                         std::to_string(results.size()));
  }
}

void checkRace(Check& c, const board::BoardDescription& b) {
  // Explores the race twice, with strict end off and on. The graphs are indexed by state, not by
  // point, so the vectors below are kept by point and stop a finding from being repeated for
  // another state of the same point.
  const RaceModel free(b, false), strict(b, true);
  const RaceModel::Graph gf = free.explore(), gs = strict.explore();
  const int n = b.size();
  // Index 0 is unused. loop and stuck are copied while stopped is still all false, so marking
  // point 1 as stopped on afterwards does not touch them.
  std::vector<bool> stopped(static_cast<size_t>(n) + 1, false), loop = stopped, stuck = stopped;
  stopped[1] = true;
  for (const auto& [model, g] : {std::pair{&free, &gf}, std::pair{&strict, &gs}}) {
    for (int s = 0; s < model->stateCount(); ++s) {
      if (!g->reached[size_t(s)]) continue;
      for (const auto& die : g->outcomes[size_t(s)])
        for (const ThrowOutcome& o : die) {
          // A landing in either variant is enough, so never-stopped is said only of points that
          // neither one lands on.
          for (int p : o.landed) stopped[size_t(p)] = true;
          // Many throws, in both variants, can run into the same circle; the finding is made once
          // for each point where such a landing begins.
          if (o.jumpLoop && !loop[size_t(o.landed.front())]) {
            loop[size_t(o.landed.front())] = true;
            c.boardFinding(Severity::error, "jump-circle", "eventsmove", o.landed.front(),
                           "the jumps from this point lead round in a circle");
          }
        }
    }
  }
  for (int s = 0; s < free.stateCount(); ++s) {
    const int p = free.state(s).point;
    // One reachable state that cannot finish is enough to report its point, even if other states
    // of that point can.
    if (gf.reached[size_t(s)] && !gf.canFinish[size_t(s)] && !stuck[size_t(p)]) {
      stuck[size_t(p)] = true;
      c.boardFinding(Severity::error, "unfinishable", "struct", p,
                     "the final point cannot be reached from here: a token on it plays forever");
    }
  }
  // Points marked by the loop above are skipped, so a point gets one unfinishable finding at most,
  // and the one that holds without strict end goes first.
  for (int s = 0; s < strict.stateCount(); ++s) {
    const int p = strict.state(s).point;
    if (gs.reached[size_t(s)] && !gs.canFinish[size_t(s)] && !stuck[size_t(p)]) {
      stuck[size_t(p)] = true;
      c.boardFinding(Severity::error, "unfinishable", "struct", p,
                     "with strict end the final point cannot be reached exactly from here");
    }
  }
  for (int p = 1; p <= n; ++p)
    if (!stopped[size_t(p)])
      c.boardFinding(Severity::warning, "never-stopped", "struct", p,
                     "no token can ever stop on this point");
}

void checkLayout(Check& c, const board::BoardDescription& b) {
  const GameDocument& d = c.doc->doc;
  if (auto size = pictureSize(c.folder / "game_sprite.jpg")) {
    // The board picture is drawn at 100 pixels a unit around its centre, placed by "mapsprite".
    const myTransform t = d.transformSprite.value_or(myTransform{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    const float w = static_cast<float>(size->first);
    const float h = static_cast<float>(d.height != 0 ? d.height : size->second);
    // Half the picture in board units, as points are measured from its centre. A width of 2048 at
    // scale 1 gives 2048 / 200 = 10.24, so a point 10.5 from the centre is outside, while one
    // exactly on the edge is not.
    const float hx = w / 200.f * std::fabs(t.localScale.x),
                hy = h / 200.f * std::fabs(t.localScale.y);
    for (int p = 1; p <= b.size(); ++p) {
      const board::PointDescription& pt = b.point(p);
      if (std::fabs(pt.x - t.position.x) > hx || std::fabs(pt.y - t.position.y) > hy)
        c.boardFinding(Severity::error, "point-off-picture", "pointpos", p,
                       "(" + number(pt.x) + ", " + number(pt.y) + ") lies outside the " +
                           std::to_string(size->first) + "x" + std::to_string(int(h)) +
                           " board picture");
    }
  }
  for (int p = 1; p <= b.size(); ++p)
    for (int q = p + 1; q <= b.size(); ++q) {
      const board::PointDescription &a = b.point(p), &o = b.point(q);
      // Zones are centred on their points and overlap when, on both axes, the centres are closer
      // than half the sum of the sizes. Centres 1 apart with widths 1.2 and 1 give 2 < 2.2, an
      // overlap in x. Zones that only touch pass. A pair is reported once, at its lower number.
      if (std::fabs(a.x - o.x) * 2 < std::fabs(a.w) + std::fabs(o.w) &&
          std::fabs(a.y - o.y) * 2 < std::fabs(a.h) + std::fabs(o.h))
        c.boardFinding(Severity::warning, "zones-overlap", "sizezone", p,
                       "its touch zone overlaps that of point " + std::to_string(q) +
                           ": a tap there is ambiguous");
    }
}

}  // namespace

CheckReport checkGame(const fs::path& folder) {
  Check c;
  c.folder = folder;
  // A path that ends in a separator has no filename, so its parent is taken: "games/W10001/" still
  // gives W10001. The path "." also becomes the real name of the current folder, which checkIds
  // compares with <id>.
  const fs::path full = fs::absolute(folder).lexically_normal();
  c.report.folder = (full.has_filename() ? full : full.parent_path()).string();
  c.report.game = fs::path(c.report.folder).filename().string();

  const PackageDocument ru = readPackageDocument(folder, "ru"),
                        en = readPackageDocument(folder, "en");
  checkDocument(c, ru);
  checkDocument(c, en);
  checkIds(c, ru, en);
  compareLanguages(c, ru, en);
  // The board checks read one document: a faultless one, else whatever part of one read, so
  // that a fault behind a reader's error is still found.
  auto clean = [](const PackageDocument& d) {
    return d.present && d.failures.empty() && d.boardFaults.empty() && d.board;
  };
  auto someBoard = [](const PackageDocument& d) { return d.present && d.board.has_value(); };
  const PackageDocument* good = clean(en)       ? &en
                                : clean(ru)     ? &ru
                                : someBoard(en) ? &en
                                : someBoard(ru) ? &ru
                                : en.parsed     ? &en
                                : ru.parsed     ? &ru
                                                : nullptr;
  if (!good) return c.report;
  c.doc = good;

  std::vector<std::string> quizFiles;
  // The two languages may name different quiz documents, so both are asked. Sorting and unique
  // leave a name once and fix the order, which decides whose questions checkQuizDocument keeps.
  for (const PackageDocument* d : {&ru, &en})
    if (d->parsed && d->doc.quizname && !d->doc.quizname->empty() &&
        safeFileName(*d->doc.quizname + ".xml"))
      quizFiles.push_back(*d->doc.quizname + ".xml");
  std::sort(quizFiles.begin(), quizFiles.end());
  quizFiles.erase(std::unique(quizFiles.begin(), quizFiles.end()), quizFiles.end());
  checkFiles(c, quizFiles);
  for (const std::string& q : quizFiles) checkQuizDocument(c, q);

  // Files and quiz documents have been checked by now even if the document has no usable board;
  // the remaining checks need points to look at.
  if (!good->board || good->board->size() == 0) return c.report;
  const board::BoardDescription& b = *good->board;
  checkMediaKeys(c, b);
  checkBoard(c, b, good->doc.quizname.value_or(""));
  // Without a final point every token plays forever; the reader has said so once already.
  if (b.finalPoint != 0) checkRace(c, b);
  checkLayout(c, b);
  return c.report;
}

}  // namespace authoring
