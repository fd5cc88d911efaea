// The pieces of the readers that need no scene: transforms, keys, inner text, picture areas.
#include <gtest/gtest.h>

#include "content/game_document.h"
#include "content/load_game_xml.h"
#include "content/quiz_document.h"
#include "content/xml_text.h"
#include "reader_fixture.h"

// Calls the readers' helper functions directly on small inputs, with no game loaded. The transform
// test sends each text through two functions: parseTransform reports bad text as nullopt, while
// setTransform turns it into all zeros. The last test goes further, parsing a quiz into a
// QuizDocument and then filing it in the Balance store, which it resets before and after so that
// no state passes between tests.
TEST(TransformString, ParsesThreeGroupsOrGivesZeros) {
  struct Case {
    std::string text;
    std::optional<myTransform> parsed;
  };
  // Not the same as myTransform{}, whose scale is 0 as well.
  const myTransform neutral{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}};
  // Empty text counts as a valid transform of zeros. Extra groups, extra numbers and spaces around
  // a number are ignored; a missing group or number, or a decimal comma, fails the whole text.
  const std::vector<Case> cases = {
      {"", myTransform{}},
      {"0|0|0;0|0|0;1.0|1.0|1.0;", neutral},
      {"1|-2.5|3;10|20|30;0.5|0.5|2;ignored|text",
       myTransform{{1, -2.5f, 3}, {10, 20, 30}, {0.5f, 0.5f, 2}}},
      {" 1 |2|3|4;0|0|0|9;1|1|1", myTransform{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
      {"1|2|3;4|5|6;", std::nullopt},
      {"1|2;3|4|5;6|7|8;", std::nullopt},
      {"1,5|2|3;4|5|6;7|8|9;", std::nullopt},
      {"a|b|c;d|e|f;g|h|i;", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseTransform(c.text), c.parsed);
    EXPECT_EQ(LoadGameXML::setTransform(c.text), c.parsed.value_or(myTransform{}));
  }
}

TEST(ResourceKey, DropsTheLastFourCharacters) {
  // Four characters are cut whatever the extension: "photo.jpeg" keeps its dot, and names of four
  // characters or fewer leave an empty key.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pic1.jpg", "pic1"}, {"step.wav", "step"},     {"a.png", "a"}, {".jpg", ""},
      {"ab", ""},           {"photo.jpeg", "photo."}, {"x.ai", ""},   {"Фото.jpg", "Фото"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(resourceKey(name), key) << name;
  // A trailing separator yields one last empty name, yet empty text yields no names at all.
  EXPECT_EQ(listNames("a.jpg;b.png;"), (std::vector<std::string>{"a.jpg", "b.png", ""}));
  EXPECT_TRUE(listNames("").empty());
}

TEST(InnerText, JoinsEveryTextBelowTheElement) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<a>one<b>two<c>three</c></b><!-- no --><![CDATA[ four]]></a>"));
  EXPECT_EQ(content::innerText(doc.child("a")), "onetwothree four");
  // A missing child is a null node, which reads as empty text.
  EXPECT_EQ(content::innerText(doc.child("missing")), "");
}

TEST(Numbers, AreReadWithoutLocale) {
  EXPECT_EQ(content::parseInt(" 12\n"), 12);
  EXPECT_EQ(content::parseInt("-3"), -3);
  EXPECT_EQ(content::parseInt("+7"), 7);
  // The whole text must be a decimal integer that fits an int; 99999999999 overflows.
  for (const char* bad : {"", " ", "1.0", "12a", "0x10", "99999999999"})
    EXPECT_FALSE(content::parseInt(bad)) << bad;
  EXPECT_EQ(content::parseFloat("1.25"), 1.25f);
  EXPECT_EQ(content::parseFloat("-0.5"), -0.5f);
  for (const char* bad : {"", "1,5", "nan", "inf", "1.2.3"})
    EXPECT_FALSE(content::parseFloat(bad)) << bad;
}

TEST(ImageArea, CountsRowsFromTheBottomAndDropsAlpha) {
  // 3 x 4 picture; pixel value = 10 * row-from-top + column, alpha 7.
  auto source = std::make_shared<eng::Texture>(3, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) {
      // Four bytes per pixel, rows from the top: x = 1, y = 2 starts at byte (2 * 3 + 1) * 4 = 28
      // and holds 21.
      std::uint8_t* p = &source->pixels()[size_t(y * 3 + x) * 4];
      p[0] = p[1] = p[2] = std::uint8_t(10 * y + x);
      p[3] = 7;
    }
  auto block = LoadGameXML::setImageArea(source, 1, 1, 2, 2);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->width(), 2);
  ASSERT_EQ(block->height(), 2);
  // Rows 1 and 2 from the bottom are rows 2 and 1 from the top.
  EXPECT_EQ(block->at(0, 0)[0], 11);
  // Column 1 of the block is column 2 of the source, in row 1 from the top: 10 * 1 + 2 = 12.
  EXPECT_EQ(block->at(1, 0)[0], 12);
  EXPECT_EQ(block->at(0, 1)[0], 21);
  EXPECT_EQ(block->at(0, 1)[3], 255);

  // An area wider than the picture is cut to it, 2048 becoming 3.
  auto cut = LoadGameXML::setImageArea(source, 0, 0, 2048, 3);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->width(), 3);
  EXPECT_EQ(cut->height(), 3);
  EXPECT_EQ(cut->at(0, 0)[0], 10);  // the top row is dropped
  EXPECT_FALSE(LoadGameXML::setImageArea(nullptr, 0, 0, 1, 1));
}

TEST(QuizGroups, AreFiledUpToTheReadersLastGroup) {
  Balance::resetForTests();
  pugi::xml_document doc;
  const std::string text =
      "<quiz>" + question(0, 5) + question(1, 6) + question(2, 15) + question(3, 16) + "</quiz>";
  ASSERT_TRUE(doc.load_string(text.c_str()));
  QuizDocument quiz;
  ASSERT_FALSE(readQuizDocument(doc.document_element(), "quiz", quiz));

  Balance::qGroup_6 = {42};  // from an earlier game
  // This format files groups only up to 5, but group 6 must still be emptied of the earlier game's
  // 42. Questions of unfiled groups stay in quizList.
  applyQuizDocument(quiz, GameDocumentFormat::downloaded().quizGroups);
  EXPECT_EQ(Balance::quizList.size(), 4u);
  EXPECT_EQ(Balance::qGroup_5, (std::vector<int>{0}));
  EXPECT_TRUE(Balance::qGroup_6.empty());
  EXPECT_TRUE(Balance::qGroup_15.empty());

  // The same quiz now reaches group 15; each group holds question numbers.
  applyQuizDocument(quiz, GameDocumentFormat::shipped().quizGroups);
  EXPECT_EQ(Balance::qGroup_6, (std::vector<int>{1}));
  EXPECT_EQ(Balance::qGroup_15, (std::vector<int>{2}));
  Balance::resetForTests();
}
