#include "content/quiz_fix.h"

#include <filesystem>
#include <iostream>
#include <pugixml.hpp>

#include "content/xml_text.h"

namespace {

// The question's own correct-answer number, wherever its element stands among the
// question's children; `fallback` when the question has none.
bool correctAnswer(const pugi::xml_node& question, int fallback, int& out, std::string& error) {
  out = fallback;
  for (pugi::xml_node field : question.children("quizanswertrue")) {
    std::string text = content::innerText(field);
    auto value = content::parseInt(text);
    if (!value) {
      error = "quizanswertrue is not an integer: \"" + text + "\"";
      return false;
    }
    out = *value;
  }
  return true;
}

}  // namespace

int quizFixCommand(const std::string& in, const std::string& out) {
  // The size and the nesting are checked before anything is written: the indented output of
  // a deeply nested document grows with the square of its depth.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(in, ec);
  if (!ec && size > content::kMaxDocumentBytes) {
    std::cerr << in << ": " << content::tooLargeText() << "\n";
    return 1;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(in.c_str());
  if (!parsed) {
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error)
      std::cerr << "cannot read " << in << "\n";
    else
      std::cerr << in << ": not well-formed XML (" << parsed.description() << ", offset "
                << parsed.offset << ")\n";
    return 1;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    std::cerr << in << ": no root element\n";
    return 1;
  }
  if (content::nestingDepth(doc, content::kMaxNesting) > content::kMaxNesting) {
    std::cerr << in << ": " << content::tooDeepText() << "\n";
    return 1;
  }
  // The number carries over from one question to the next when a question has none.
  int current = 1;
  int questions = 0;
  for (pugi::xml_node question : root.children("quizquestvar")) {
    ++questions;
    std::string error;
    if (!correctAnswer(question, current, current, error)) {
      std::cerr << in << ": question " << questions << ": " << error << "\n";
      return 1;
    }
    for (pugi::xml_node field : question.children()) {
      int count = 0;
      for (pugi::xml_node well : field.children("well")) {
        if (++count != current) continue;
        while (well.first_child()) well.remove_child(well.first_child());
        well.append_child(pugi::node_pcdata).set_value("3");
      }
    }
  }
  if (!doc.save_file(out.c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    std::cerr << "cannot write " << out << "\n";
    return 1;
  }
  std::cout << questions << "\n";
  return 0;
}
