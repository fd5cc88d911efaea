// A quiz document from bytes: parsed as XML, walked, and filed into the question list and
// the groups of both readers when the walk accepts it.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "content/game_document.h"
#include "content/quiz_document.h"
#include "engine/core/log.h"
#include "state/balance.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  Balance::resetForTests();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  pugi::xml_document xml;
  if (parseDocument(text, "fuzz/quiz_xml", xml)) return 0;
  QuizDocument quiz;
  if (readQuizDocument(xml.document_element(), "fuzz/quiz_xml", quiz)) return 0;
  applyQuizDocument(quiz, GameDocumentFormat::shipped().quizGroups);
  applyQuizDocument(std::move(quiz), GameDocumentFormat::downloaded().quizGroups);
  return 0;
}
