// Every document reader refuses text past the size and nesting limits before walking it,
// and reads nesting within the limit as the text it holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/load_select_xml.h"
#include "content/game_document.h"
#include "content/xml_text.h"

namespace {

std::string nested(size_t levels, const std::string& inner) {
  std::string open, close;
  for (size_t i = 0; i < levels; ++i) {
    open += "<a>";
    close += "</a>";
  }
  return open + inner + close;
}

}  // namespace

TEST(DocumentLimits, ReadersRefuseDeepNestingAndOversizedText) {
  using Reader = std::function<std::optional<LoadFailure>(const std::string&)>;
  const std::pair<const char*, Reader> readers[] = {
      {"document",
       [](const std::string& text) {
         pugi::xml_document doc;
         return parseDocument(text, "doc", doc);
       }},
      {"catalogue",
       [](const std::string& text) {
         std::vector<BlockItem> blocks;
         return LoadSelectXML::readXml(text, "doc", blocks);
       }},
  };
  // Each limit at its boundary: the deepest and the largest text read, one more refused.
  const std::string wrap = "<r><b></b></r>";
  const struct {
    std::string text;
    std::string problem;  // "" when the document is read
  } cases[] = {
      {"<r><b>" + nested(content::kMaxNesting - 1, "x") + "</b></r>", content::tooDeepText()},
      {"<r><b>" + nested(content::kMaxNesting - 2, "x") + "</b></r>", ""},
      {"<r><b>" + std::string(content::kMaxDocumentBytes - wrap.size(), 'x') + "</b></r>", ""},
      {"<r><b>" + std::string(content::kMaxDocumentBytes - wrap.size() + 1, 'x') + "</b></r>",
       content::tooLargeText()},
  };
  for (const auto& [name, read] : readers)
    for (const auto& c : cases) {
      const std::optional<LoadFailure> f = read(c.text);
      if (c.problem.empty()) {
        EXPECT_FALSE(f) << name << ": " << f->message();
      } else {
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->problem.substr(0, c.problem.size()), c.problem) << name;
      }
    }
  // Inner text of a document at the limit is every text below, in order.
  pugi::xml_document doc;
  ASSERT_FALSE(
      parseDocument("<r>a" + nested(content::kMaxNesting - 2, "b<c/>c") + "d</r>", "doc", doc));
  EXPECT_EQ(content::innerText(doc.document_element()), "abcd");
}
