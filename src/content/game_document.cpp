/*
 * Turns the XML text of a game document into a GameDocument record and, as a separate step, copies
 * that record into Balance. parseDocument checks size, syntax and depth; readGameDocument then
 * hands each element two levels below the root to readField, which fills the record or returns a
 * fault. Nothing here touches Balance until a caller runs applyGameDocument, so a caller must
 * first see that both earlier steps returned no failure.
 */
#include "content/game_document.h"

#include <algorithm>

#include "content/url_segment.h"
#include "content/xml_text.h"
#include "state/balance.h"

namespace {

using Text = std::optional<std::string> GameDocument::*;

// Fields stored as they stand, in the order they are matched.
struct TextField {
  const char* name;
  Text field;
};
constexpr TextField kHeaderFields[] = {
    {"gamename", &GameDocument::gamename},       {"author", &GameDocument::author},
    {"authorlink", &GameDocument::authorlink},   {"dateload", &GameDocument::dateload},
    {"description", &GameDocument::description},
};
// The element "struct" is filed under `structure`, because `struct` is a C++ keyword and cannot
// name a member.
constexpr TextField kBoardFields[] = {
    {"liderboard", &GameDocument::liderboard}, {"struct", &GameDocument::structure},
    {"eventsmove", &GameDocument::eventsmove}, {"eventsmedia", &GameDocument::eventsmedia},
    {"pointpos", &GameDocument::pointpos},     {"sizezone", &GameDocument::sizezone},
    {"typemove", &GameDocument::typemove},     {"quiztype", &GameDocument::quiztype},
    {"quizresult", &GameDocument::quizresult},
};

LoadFailure fault(const std::string& file, std::string element, std::string problem) {
  return LoadFailure{file, std::move(element), std::move(problem)};
}

// Quotes a value for a message, cut to its first 60 bytes, so that a huge field cannot flood the
// log. The dots appear only from 61 bytes on.
std::string shown(const std::string& text) {
  constexpr size_t kShown = 60;
  if (text.size() <= kShown) return "\"" + text + "\"";
  return "\"" + text.substr(0, kShown) + "...\"";
}

// Matches one field element; returns a fault for a value that cannot be read.
std::optional<LoadFailure> readField(const pugi::xml_node& element, const std::string& file,
                                     const GameDocumentFormat& format, GameDocument& out) {
  // A view rather than the raw pointer, so that == below compares the characters and not the
  // addresses.
  const std::string_view name = element.name();
  for (const TextField& f : kHeaderFields)
    if (name == f.name) {
      // Member access binds tighter than .*, so this reads as out.*(f.field). An element that
      // occurs twice leaves its last value.
      out.*f.field = content::innerText(element);
      return std::nullopt;
    }
  if (name == "numpoints") {
    std::string text = content::innerText(element);
    auto value = content::parseInt(text);
    if (!value) return fault(file, "numpoints", "not an integer: " + shown(text));
    out.numpoints = *value;
    return std::nullopt;
  }
  if (name == "images" || name == "sounds") {
    std::string list = content::innerText(element);
    // Counted from the separators before anything is split: "a.jpg;b.jpg;" counts as 3, because
    // the empty entry after the last ";" is included.
    const size_t names = size_t(std::count(list.begin(), list.end(), ';')) + 1;
    if (names > kMaxListNames)
      return fault(
          file, std::string(name),
          std::to_string(names) + " names; a list has at most " + std::to_string(kMaxListNames));
    // Kept even with a refused name in it, so that the list is not also reported missing.
    (name == "images" ? out.images : out.sounds) = list;
    // Empty entries pass here. The first refused name ends the check, so a list yields at most one
    // fault even when all faults are gathered.
    for (const std::string& n : listNames(list))
      if (!n.empty())
        if (auto why = fileNameFault(n))
          return fault(file, std::string(name), "refused file name " + shown(n) + ": " + *why);
    return std::nullopt;
  }
  // An empty element is stored as an all-zero transform, scale included, while an absent one
  // leaves the field unset and Balance keeps its old value.
  if (name == "mapsprite") {
    std::string text = content::innerText(element);
    auto t = parseTransform(text);
    if (!t) return fault(file, "mapsprite", "not a transform (x|y|z;x|y|z;x|y|z;): " + shown(text));
    out.transformSprite = *t;
    return std::nullopt;
  }
  for (const TextField& f : kBoardFields)
    if (name == f.name) {
      out.*f.field = content::innerText(element);
      return std::nullopt;
    }
  // Without readHeight the element falls through to the end and is ignored like an unknown one, so
  // even a malformed height is no fault there.
  if (name == "height" && format.readHeight) {
    std::string text = content::innerText(element);
    if (text.empty()) return std::nullopt;
    auto value = content::parseInt(text);
    if (!value) return fault(file, "height", "not an integer: " + shown(text));
    if (*value < 0) return fault(file, "height", "negative: " + shown(text));
    out.height = *value;
    return std::nullopt;
  }
  // Stored before the check, so a refused name is not reported as missing too. The check adds
  // ".xml" because GameReader asks for the file under that full name: "q1" is tested as "q1.xml".
  if (name == "quizname") {
    out.quizname = content::innerText(element);
    if (!out.quizname->empty())
      if (auto why = fileNameFault(*out.quizname + ".xml"))
        return fault(file, "quizname", "refused file name " + shown(*out.quizname) + ": " + *why);
    return std::nullopt;
  }
  if (name == "carousel") {
    out.carousel = content::innerText(element);
    return std::nullopt;
  }
  // An element with an unknown name is skipped without a fault.
  return std::nullopt;
}

}  // namespace

std::optional<LoadFailure> readGameDocument(const pugi::xml_node& root, const std::string& file,
                                            const GameDocumentFormat& format, GameDocument& out,
                                            std::vector<LoadFailure>* all) {
  // Starts from an empty record, so no field of an earlier document can pass for one of this
  // document.
  out = GameDocument{};
  LoadFailures faults{all, std::nullopt};
  // A true result means stop at this fault; a false one lets the walk go on to the next element.
  auto add = [&faults](LoadFailure f) { return faults.add(std::move(f)); };
  auto& first = faults.first;
  if (!root) {
    add(fault(file, "", "no root element"));
    return first;
  }
  // The names of the sections are not looked at: a field counts in whichever section it stands.
  for (pugi::xml_node section : root.children()) {
    if (section.type() != pugi::node_element) continue;
    for (pugi::xml_node element : section.children()) {
      if (element.type() != pugi::node_element) continue;
      if (auto f = readField(element, file, format, out)) {
        // readField does not know positions, so the offset is added here, while the element is
        // still at hand.
        f->offset = element.offset_debug();
        if (add(std::move(*f))) return first;
      }
    }
  }
  // Required fields can stand in any section, so they are checked only after the whole walk. An
  // element that is present but empty satisfies the check.
  for (auto [name, present] :
       {std::pair{"images", out.images.has_value()}, std::pair{"sounds", out.sounds.has_value()},
        std::pair{"quizname", out.quizname.has_value()}}) {
    if (!present && add(fault(file, name, "missing"))) return first;
  }
  return first;
}

std::optional<LoadFailure> parseDocument(const std::string& text, const std::string& file,
                                         pugi::xml_document& doc) {
  // Emptied before the size check, so that a refusal for size does not leave the previous document
  // in `doc`.
  doc.reset();
  if (text.size() > content::kMaxDocumentBytes) return tooLarge(file, text.size());
  pugi::xml_parse_result r =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r)  // the text says line and column
    return fault(file, "",
                 std::string("not well-formed XML: ") + r.description() + " at " +
                     content::describeOffset(text, r.offset));
  if (!doc.document_element()) return fault(file, "", "no root element");
  // Nesting of exactly kMaxNesting is still accepted. The tree is dropped on refusal, so no later
  // walk can descend into it.
  if (content::nestingDepth(doc, content::kMaxNesting) > content::kMaxNesting) {
    doc.reset();
    return fault(file, "", content::tooDeepText());
  }
  return std::nullopt;
}

LoadFailure tooLarge(const std::string& file, std::uintmax_t bytes) {
  return fault(file, "", content::tooLargeText() + " (" + std::to_string(bytes) + " bytes)");
}

void applyGameDocument(const GameDocument& doc) {
  // Only strings go through this helper; the number and the transform are copied by hand below.
  auto set = [](std::string& to, const std::optional<std::string>& from) {
    if (from) to = *from;
  };
  set(Balance::gamename, doc.gamename);
  set(Balance::author, doc.author);
  set(Balance::authorlink, doc.authorlink);
  set(Balance::dateload, doc.dateload);
  set(Balance::description, doc.description);
  if (doc.numpoints) Balance::numpoints = *doc.numpoints;
  if (doc.transformSprite) Balance::transformSprite = *doc.transformSprite;
  set(Balance::liderboard, doc.liderboard);
  set(Balance::structure, doc.structure);
  set(Balance::eventsmove, doc.eventsmove);
  set(Balance::eventsmedia, doc.eventsmedia);
  set(Balance::pointpos, doc.pointpos);
  set(Balance::sizezone, doc.sizezone);
  set(Balance::typemove, doc.typemove);
  set(Balance::quiztype, doc.quiztype);
  set(Balance::quizresult, doc.quizresult);
  // A carousel of an earlier game must not reach the next one.
  Balance::carousel = doc.carousel;
}

std::optional<myTransform> parseTransform(std::string_view data) {
  myTransform t{};
  if (data.empty()) return t;
  std::vector<std::string> groups = content::split(data, ';');
  // Only too few groups are refused. The ";" that ends "1|2|3;0|0|90;1|1|1;" may add an empty
  // fourth group, which is never read; the result is position (1, 2, 3), angles (0, 0, 90) and
  // scale (1, 1, 1).
  if (groups.size() < 3) return std::nullopt;
  // Row is the group and column the number within it, so the loops can write straight into `t`.
  float* targets[3][3] = {{&t.position.x, &t.position.y, &t.position.z},
                          {&t.eulerAngles.x, &t.eulerAngles.y, &t.eulerAngles.z},
                          {&t.localScale.x, &t.localScale.y, &t.localScale.z}};
  for (int g = 0; g < 3; ++g) {
    std::vector<std::string> numbers = content::split(groups[size_t(g)], '|');
    if (numbers.size() < 3) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
      auto v = content::parseFloat(numbers[size_t(i)]);
      if (!v) return std::nullopt;
      *targets[g][i] = *v;
    }
  }
  return t;
}

std::string resourceKey(std::string_view name) {
  // Also keeps the subtraction below from wrapping around: "a.jpg" gives "a", while ".jpg" has
  // nothing left and gives an empty key.
  if (name.size() <= 4) return {};
  return std::string(name.substr(0, name.size() - 4));
}

std::vector<std::string> listNames(std::string_view data) {
  if (data.empty()) return {};
  return content::split(data, ';');
}
