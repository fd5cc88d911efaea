// The walk of a quiz document, shared by the shipped and the downloaded reader. Questions
// are staged and only replace the store's question list when the whole document is sound.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "content/load_failure.h"
#include "state/records.h"

// The most answers a question may offer; the quiz panel shows them all at once.
inline constexpr size_t kMaxAnswers = 20;

struct QuizDocument {
  std::vector<BlockQuizItem> questions;  // in document order
};

// Reads every "quizquestvar" child of the root. A question must carry all eight elements,
// integer numbers, three lists of equal length with at least two answers, a correct answer
// among them and a number that indexes the list; otherwise the whole document is refused.
// With `all` every faulty question is gathered there and the sound ones are kept in `out`.
std::optional<LoadFailure> readQuizDocument(const pugi::xml_node& root, const std::string& file,
                                            QuizDocument& out,
                                            std::vector<LoadFailure>* all = nullptr);

// Replaces `Balance.quizList` and empties every group list, then files each question's
// number under its group when the group is between 1 and `groups`.
void applyQuizDocument(QuizDocument quiz, int groups);
