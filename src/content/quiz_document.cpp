/*
 * Turns a quiz document into question records and files them in the store in two separate steps.
 * readQuizDocument() has readQuestion() check each question by itself, then checks the question
 * numbers, which needs the count of the whole document. Faults come back as LoadFailure values
 * that name the question and element, and nothing in Balance is touched. applyQuizDocument() then
 * replaces the store's list and rebuilds the group lists from it.
 */
#include "content/quiz_document.h"

#include <array>

#include "content/xml_text.h"
#include "state/balance.h"

namespace {

// Turns the zero-based index into a one-based path: index 2 with "quiztype" gives
// "quizquestvar[3]/quiztype". An empty element name leaves the path at the question itself.
LoadFailure fault(const std::string& file, int index, const std::string& element,
                  std::string problem) {
  std::string where = "quizquestvar[" + std::to_string(index + 1) + "]";
  if (!element.empty()) where += "/" + element;
  return LoadFailure{file, where, std::move(problem)};
}

// Sets `failure` only when the text is no integer and otherwise leaves it alone, so the caller can
// test it once after handling any field.
std::optional<int> readInt(const pugi::xml_node& element, const std::string& file, int index,
                           const std::string& name, std::optional<LoadFailure>& failure) {
  std::string text = content::innerText(element);
  auto value = content::parseInt(text);
  if (!value) failure = fault(file, index, name, "not an integer: \"" + text + "\"");
  return value;
}

// An item without text still adds an empty string, which keeps the positions and lengths of the
// parallel lists in step.
std::vector<std::string> itemTexts(const pugi::xml_node& list, const char* item) {
  std::vector<std::string> out;
  for (pugi::xml_node child : list.children(item)) out.push_back(content::innerText(child));
  return out;
}

// The eight elements every question carries.
constexpr std::array<const char*, 8> kElements = {
    "quiznumber",  "quizgroup",      "quiztype",       "quizquest",
    "quizanswers", "quizanswertrue", "quizanswerwell", "quizanswertext"};

// Accepts the elements in any order and ignores unknown ones; when an element is repeated, the
// last one counts. The checks across lists wait until all children are read, since they need
// several fields together.
std::optional<LoadFailure> readQuestion(const pugi::xml_node& question, const std::string& file,
                                        int index, BlockQuizItem& item) {
  std::array<bool, kElements.size()> seen{};
  std::optional<LoadFailure> failure;
  for (pugi::xml_node field : question.children()) {
    // Comments and loose text between the elements are children too and are passed over.
    if (field.type() != pugi::node_element) continue;
    const std::string name = field.name();
    for (size_t i = 0; i < kElements.size(); ++i)
      if (name == kElements[i]) seen[i] = true;
    if (name == "quiznumber") {
      if (auto v = readInt(field, file, index, name, failure)) item.quiznumber = *v;
    } else if (name == "quizgroup") {
      if (auto v = readInt(field, file, index, name, failure)) item.quizgroup = *v;
    } else if (name == "quizanswertrue") {
      if (auto v = readInt(field, file, index, name, failure)) item.quizanswertrue = *v;
    } else if (name == "quiztype") {
      item.quiztype = content::innerText(field);
    } else if (name == "quizquest") {
      item.quizquest = content::innerText(field);
    } else if (name == "quizanswers") {
      item.quizanswers = itemTexts(field, "answer");
    } else if (name == "quizanswerwell") {
      // This list grows by push_back, unlike the others, which are assigned whole; without the
      // clear a repeated element would add to the earlier wells.
      item.quizanswerwell.clear();
      for (pugi::xml_node well : field.children("well")) {
        auto v = readInt(well, file, index, "quizanswerwell/well", failure);
        // Leaves only the loop over the wells; the test of `failure` below then returns the fault.
        if (!v) break;
        item.quizanswerwell.push_back(*v);
      }
    } else if (name == "quizanswertext") {
      item.quizanswertext = itemTexts(field, "meida");
    }
    if (failure) return failure;
  }
  // Presence is all that counts here: an empty "quizquest" passes. Of several missing elements,
  // the first in kElements order is reported.
  for (size_t i = 0; i < kElements.size(); ++i)
    if (!seen[i]) return fault(file, index, kElements[i], "missing");

  const size_t answers = item.quizanswers.size();
  if (item.quizanswerwell.size() != answers || item.quizanswertext.size() != answers)
    return fault(file, index, "",
                 "lists differ in length: " + std::to_string(answers) + " answers, " +
                     std::to_string(item.quizanswerwell.size()) + " wells, " +
                     std::to_string(item.quizanswertext.size()) + " comments");
  if (answers < 2) return fault(file, index, "quizanswers", "fewer than two answers");
  if (answers > kMaxAnswers)
    return fault(file, index, "quizanswers",
                 std::to_string(answers) + " answers; a question has at most " +
                     std::to_string(kMaxAnswers));
  // Answers are numbered from 1: with four answers, 1 to 4 pass and 0 or 5 is refused. The test
  // below 1 comes first because a negative number cast to size_t would become huge.
  if (item.quizanswertrue < 1 || size_t(item.quizanswertrue) > answers)
    return fault(
        file, index, "quizanswertrue",
        "names answer " + std::to_string(item.quizanswertrue) + " of " + std::to_string(answers));
  return std::nullopt;
}

}  // namespace

std::optional<LoadFailure> readQuizDocument(const pugi::xml_node& root, const std::string& file,
                                            QuizDocument& out, std::vector<LoadFailure>* all) {
  out.questions.clear();
  LoadFailures faults{all, std::nullopt};
  // A true result tells the caller to stop reading and return the first fault.
  auto add = [&faults](LoadFailure f) { return faults.add(std::move(f)); };
  auto& first = faults.first;
  if (!root) {
    add(LoadFailure{file, "", "no root element"});
    return first;
  }
  int index = 0;
  for (pugi::xml_node question : root.children("quizquestvar")) {
    BlockQuizItem item;
    if (auto f = readQuestion(question, file, index, item)) {
      // readQuestion() reports no position in the file, so the question's offset is added here.
      f->offset = question.offset_debug();
      if (add(std::move(*f))) return first;
    } else {
      out.questions.push_back(std::move(item));
    }
    // Counts refused questions as well, so later faults name the right position and the number
    // range stays that of the document: with five questions and one refused, 0..4 remain valid.
    ++index;
  }
  // Quiz points and the group lists find a question by its number; the numbers run over every
  // question of the document.
  const int count = index;
  for (int i = 0; i < static_cast<int>(out.questions.size()); ++i) {
    int n = out.questions[size_t(i)].quiznumber;
    if ((n < 0 || n >= count) &&
        add(fault(file, i, "quiznumber",
                  "number " + std::to_string(n) + " is outside 0.." + std::to_string(count - 1))))
      return first;
  }
  return first;
}

// Takes the quiz by value so its questions can be moved into the store; the loop below therefore
// reads Balance::quizList, not `quiz`. A question whose group is out of range stays in that list
// but joins no group: with `groups` 3, a question of group 4 is one.
void applyQuizDocument(QuizDocument quiz, int groups) {
  Balance::quizList = std::move(quiz.questions);
  // All fifteen lists are emptied, even when `groups` is smaller, so no number of an earlier quiz
  // stays behind.
  for (int g = 1; g <= 15; ++g) Balance::qGroups[size_t(g)]->clear();
  for (const BlockQuizItem& q : Balance::quizList)
    if (q.quizgroup >= 1 && q.quizgroup <= groups && q.quizgroup <= 15)
      Balance::qGroups[size_t(q.quizgroup)]->push_back(q.quiznumber);
}
