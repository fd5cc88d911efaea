// velmora quiz-fix IN OUT: the quiz authoring aid (content/quiz_fix.h).
#include "app/commands.h"
#include "content/quiz_fix.h"

namespace velmora::cmd {

namespace {
std::string in, out;
}

void quizFixOptions(CLI::App& sub) {
  sub.add_option("IN", in, "quiz document to read")->type_name("FILE")->required();
  sub.add_option("OUT", out, "where to write it with every correct answer leading to result 3")
      ->type_name("FILE")
      ->required();
}

int quizFixRun(const StartOptions&) {
  return quizFixCommand(in, out);
}

}  // namespace velmora::cmd
