// Authors' aid for quiz documents: makes the correct answer of every question lead to
// result 3 of the quiz point's result list.
#pragma once

#include <string>

// Reads the quiz document at `in`, sets the "well" of each question's correct answer to 3,
// writes the result to `out` and prints the number of questions on standard output.
// Returns 0 on success, 1 when the input cannot be read or parsed or the output cannot be
// written (with a message on standard error).
int quizFixCommand(const std::string& in, const std::string& out);
