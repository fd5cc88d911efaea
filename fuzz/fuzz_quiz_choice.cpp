// Choosing a point's question and a computer seat's answer: the first line holds the points'
// quiz settings (entries at ";", as in the board string: "r0", "r2", "p1", "n4", ...), the
// rest is a quiz document filed with the shipped or the downloaded number of groups.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "content/game_document.h"
#include "content/quiz_document.h"
#include "content/xml_text.h"
#include "engine/core/log.h"
#include "media/canvas_quiz.h"
#include "state/balance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  const std::string text(input.substr(eol + 1));

  Balance::resetForTests();
  pugi::xml_document xml;
  if (parseDocument(text, "fuzz/quiz_xml", xml)) return 0;
  QuizDocument quiz;
  if (readQuizDocument(xml.document_element(), "fuzz/quiz_xml", quiz)) return 0;
  const bool shipped = !text.empty() && (text.back() & 1);
  applyQuizDocument(std::move(quiz), shipped ? GameDocumentFormat::shipped().quizGroups
                                             : GameDocumentFormat::downloaded().quizGroups);

  for (const std::string& quiztype : content::split(input.substr(0, eol), ';')) {
    // Three askings walk the shared counters of "p" entries past the end of their lists.
    for (int i = 0; i < 3; ++i) CanvasQuiz::chooseAnswerAI(CanvasQuiz::chooseQuestion(quiztype));
  }
  return 0;
}
