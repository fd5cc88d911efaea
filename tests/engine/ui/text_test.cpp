// Rich text: markup to runs, plain text, layout and the label cache.
#include "engine/text/text.h"

#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "support/fixture.h"

namespace {

using eng::Color;
using eng::text::Run;

// The base colour: it is both the default of run() and the colour handed to parse(), so text
// outside a colour tag must come back in it.
constexpr Color W{255, 255, 255, 255};
// The exact bytes of #FFD700 in the heading case; Crimson below is #BC000FFF the same way, 188, 0,
// 15 and full alpha.
constexpr Color Gold{255, 215, 0, 255};
constexpr Color Crimson{0xBC, 0x00, 0x0F, 0xFF};

// Builds an expected run. The defaults equal the base style given to parse(), so a case spells out
// just what its markup changes. br belongs to the run that starts a line, not the one before the
// break: "a\nb" is run("a") followed by run("b", 36, W, true).
Run run(std::string t, int size = 36, Color c = W, bool br = false, bool bold = false) {
  Run r;
  r.text = std::move(t);
  r.size = size;
  r.color = c;
  r.lineBreak = br;
  r.bold = bold;
  return r;
}

struct MarkupCase {
  const char* name;
  const char* rich;
  std::vector<Run> runs;
};

// Runs are compared as whole lists, so the splitting matters as much as the style: text on both
// sides of a dropped tag has to merge into one run, as "ab" does around two stray closing tags. In
// the short forms each digit is doubled, so #0F08 has an alpha of 0x88.
TEST(RichText, MarkupBecomesRunsAndLineBreaks) {
  const std::vector<MarkupCase> cases = {
      {"plain", "Loading ...", {run("Loading ...")}},
      {"title with size and colour then a break",
       "<size=60><color=#FFD700>Velmora</color></size>\nversion",
       {run("Velmora", 60, Gold), run("version", 36, W, true)}},
      {"section heading of the help texts",
       "<size=36><color=#BC000FFF>Strict ending</color></size>\nWin only by landing exactly.",
       {run("Strict ending", 36, Crimson), run("Win only by landing exactly.", 36, W, true)}},
      {"short forms",
       "<color=#f00>a</color><color=#0F08>b</color>",
       {run("a", 36, {255, 0, 0, 255}), run("b", 36, {0, 255, 0, 0x88})}},
      {"six digits are opaque", "<color=#102030>x</color>", {run("x", 36, {16, 32, 48, 255})}},
      {"named colour", "<color=red>x</color>y", {run("x", 36, {255, 0, 0, 255}), run("y")}},
      {"quoted value", "<color=\"#00F\">x</color>", {run("x", 36, {0, 0, 255, 255})}},
      {"nested tags restore outward",
       "<size=50>a<color=#000>b<size=20>c</size>d</color>e</size>f",
       {run("a", 50), run("b", 50, {0, 0, 0, 255}), run("c", 20, {0, 0, 0, 255}),
        run("d", 50, {0, 0, 0, 255}), run("e", 50), run("f")}},
      // Five digits, as in a heading of the option texts: the tag goes, the text stays.
      {"bad colour is dropped", "Settings - <color=#f0000>Help</color>", {run("Settings - Help")}},
      {"bad colour inside a good one keeps the pairing",
       "<color=#F00>a<color=#zzz>b</color>c</color>d",
       {run("abc", 36, {255, 0, 0, 255}), run("d")}},
      {"bad sizes are dropped", "<size=abc>a</size><size=-3>b</size><size=>c</size>", {run("abc")}},
      {"relative size", "<size=50%>a</size>", {run("a", 18)}},
      {"stray closing tags are dropped", "a</color></size>b", {run("ab")}},
      {"bold", "a<b>b</b>c", {run("a"), run("b", 36, W, false, true), run("c")}},
      {"italic is recognised and left out", "<i>a</i>", {run("a")}},
      {"not markup stays as text",
       "1 < 2 and <3 or <unknown> >",
       {run("1 < 2 and <3 or <unknown> >")}},
      {"unclosed bracket stays", "a <size=40", {run("a <size=40")}},
      {"empty lines are kept",
       "a\n\nb\n",
       {run("a"), run("", 36, W, true), run("b", 36, W, true), run("", 36, W, true)}},
      {"a break takes the style that follows it",
       "a\n<size=20>b</size>",
       {run("a"), run("b", 20, W, true)}},
      {"carriage returns vanish", "a\r\nb", {run("a"), run("b", 36, W, true)}},
      {"empty text", "", {}},
      {"Cyrillic",
       "<color=#BC000FFF>Настройки</color> - Справка",
       {run("Настройки", 36, Crimson), run(" - Справка")}},
  };
  // The base size of 36 is also what percentages refer to: <size=50%> gives 18.
  for (const auto& c : cases) {
    EXPECT_EQ(eng::text::parse(c.rich, 36, W), c.runs) << c.name;
  }
}

// plain() has to agree with parse() on what counts as a tag: the malformed five-digit colour
// disappears, while a lone "<" and the line break stay in the text.
TEST(RichText, PlainRemovesMarkupOnly) {
  EXPECT_EQ(eng::text::plain("<size=60><color=#FFD700>Velmora</color></size>\nversion"),
            "Velmora\nversion");
  EXPECT_EQ(eng::text::plain("<color=#f0000>Тип Игры -</color> Classic"), "Тип Игры - Classic");
  EXPECT_EQ(eng::text::plain("a <b>b</b> < c"), "a b < c");
}

TEST(RichText, ColourValues) {
  struct C {
    const char* v;
    bool ok;
    Color c;
  };
  const std::vector<C> cases = {
      {"#FFF", true, {255, 255, 255, 255}},
      {"#0000", true, {0, 0, 0, 0}},
      {"#BC000FFF", true, {188, 0, 15, 255}},
      {"#bc000f80", true, {188, 0, 15, 128}},
      {"White", true, {255, 255, 255, 255}},
      {"#f0000", false, {}},
      {"#GGGGGG", false, {}},
      {"FFFFFF", false, {}},
      {"#", false, {}},
      {"", false, {}},
      {"#FFFFFFFFF", false, {}},
      {"notacolour", false, {}},
  };
  for (const auto& c : cases) {
    // A starting value that no case expects, so a parse that reports success without writing the
    // colour fails. After a refusal the content of out is not checked.
    Color out{1, 2, 3, 4};
    EXPECT_EQ(eng::text::parseColor(c.v, out), c.ok) << c.v;
    if (c.ok) {
      EXPECT_EQ(out, c.c) << c.v;
    }
  }
}

TEST(RichText, Utf8Helpers) {
  // Six Cyrillic letters of two bytes each and seven ASCII characters make 13 code points in 19
  // bytes.
  EXPECT_EQ(eng::text::codePointCount("Привет, world"), 13u);
  EXPECT_EQ(eng::text::byteOffset("Привет", 2), 4u);
  // An index past the end is clamped to the length of the string, 6 letters * 2 bytes = 12.
  EXPECT_EQ(eng::text::byteOffset("Привет", 99), 12u);
  // Broken bytes count one each instead of running past the end.
  EXPECT_EQ(eng::text::codePointCount("a\xD0"), 2u);
  // 0xF0 announces a four-byte character but one byte follows, so the two are counted singly.
  EXPECT_EQ(eng::text::codePointCount("\xF0\x9F"), 2u);
}

// Tests that measure or draw text run on the headless fixture; the RichText ones work on plain
// values and need no set-up.
class TextLayout : public testing_support::HeadlessTest {};

TEST_F(TextLayout, WrapsAtWordsAndAligns) {
  // ASSERT leaves the test here when there is no font, since the sizes compared below would mean
  // nothing.
  ASSERT_TRUE(eng::text::fontAvailable());
  eng::text::Style s;
  s.size = 30;
  const eng::Vec2 one = eng::text::measure("word", s);
  const eng::Vec2 line = eng::text::measure("word word word word", s);
  EXPECT_GT(one.x, 0);
  EXPECT_GT(line.x, 3 * one.x);
  // Two and a half words: "word word" fits as long as the space is narrower than half a word, and
  // a third word does not, so four words make two lines.
  s.wrapWidth = static_cast<int>(one.x * 2.5f);
  const eng::Vec2 wrapped = eng::text::measure("word word word word", s);
  // With a wrap width set, the measured width is that width and not the extent of the letters.
  EXPECT_EQ(wrapped.x, s.wrapWidth);
  EXPECT_NEAR(wrapped.y, 2 * line.y, 1);  // two words per line
  // A word wider than the line is broken, not lost or overflowing.
  s.wrapWidth = static_cast<int>(one.x / 2);
  const eng::Vec2 broken = eng::text::measure("word", s);
  EXPECT_EQ(broken.x, s.wrapWidth);
  // At least two lines, not exactly two: breaking between letters can leave part of a line empty
  // and need a third.
  EXPECT_GE(broken.y, 2 * line.y - 1);
  // Bigger markup makes a taller line; a break adds a line.
  s.wrapWidth = 0;
  // Zero turns wrapping off. The tag doubles the style's size of 30, and a factor of 1.5 leaves
  // room for line heights that do not grow in exact proportion.
  EXPECT_GT(eng::text::measure("<size=60>word</size>", s).y, line.y * 1.5f);
  EXPECT_NEAR(eng::text::measure("word\nword", s).y, 2 * line.y, 1);
  // Scale multiplies every size.
  s.scale = 2;
  EXPECT_NEAR(eng::text::measure("word", s).y, 2 * one.y, 2);
}

// Column of the leftmost and rightmost pixels with ink.
std::pair<int, int> inkColumns(const eng::Texture& t) {
  // Both start outside the picture, so one without ink gives {width, -1}, with the left column
  // greater than the right. Any alpha above zero counts, soft glyph edges included.
  int lo = t.width(), hi = -1;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.at(x, y)[3] > 0) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST_F(TextLayout, RendersRunsInTheirColoursAndAlignment) {
  eng::text::Style s;
  s.size = 40;
  s.wrapWidth = 400;
  auto left = eng::text::render("<color=#FF0000>Ж</color>", s);
  ASSERT_TRUE(left);
  // The picture is as wide as the wrap width even for one letter, which is what gives the
  // alignments below room to show.
  EXPECT_EQ(left->width(), 400);
  // Only red ink.
  bool sawInk = false;
  // Four bytes a pixel, alpha last. Faint edge pixels are skipped, and sawInk keeps the colour
  // checks from passing on a blank picture.
  for (size_t i = 0; i < left->pixels().size(); i += 4)
    if (left->pixels()[i + 3] > 200) {
      sawInk = true;
      EXPECT_EQ(left->pixels()[i], 255);
      EXPECT_EQ(left->pixels()[i + 1], 0);
    }
  EXPECT_TRUE(sawInk);
  s.align = eng::text::Align::Right;
  auto right = eng::text::render("<color=#FF0000>Ж</color>", s);
  EXPECT_LT(inkColumns(*left).second, 100);
  EXPECT_GT(inkColumns(*right).first, 300);
  s.align = eng::text::Align::Center;
  auto mid = inkColumns(*eng::text::render("Ж", s));
  // The middle of the ink, not of the glyph's box, is compared with 400 / 2; the tolerance covers
  // uneven space beside the letter.
  EXPECT_NEAR((mid.first + mid.second) / 2.0, 200, 6);
}

TEST_F(TextLayout, OutlineSurroundsTheGlyphs) {
  eng::text::Style s;
  s.size = 40;
  auto plainTex = eng::text::render("I", s);
  s.outline = true;
  s.outlineWidth = 3;
  s.outlineColor = {0, 0, 255, 255};
  auto outlined = eng::text::render("I", s);
  ASSERT_TRUE(plainTex && outlined);
  // The outline adds its width on both sides: 2 * 3 = 6 pixels across and down.
  EXPECT_EQ(outlined->width(), plainTex->width() + 6);
  EXPECT_EQ(outlined->height(), plainTex->height() + 6);
  int blue = 0, white = 0;
  for (size_t i = 0; i < outlined->pixels().size(); i += 4) {
    const auto* p = &outlined->pixels()[i];
    if (p[3] < 250) continue;
    // White has full blue as well, so the red channel is what tells outline from text.
    if (p[2] == 255 && p[0] < 30) ++blue;
    if (p[0] == 255 && p[2] == 255) ++white;
  }
  EXPECT_GT(blue, 20);
  EXPECT_GT(white, 20);  // the text itself is drawn on top of its outline
}

TEST_F(TextLayout, LiteralTextShowsMarkupAndCacheReuses) {
  // The label count at the end is exact, so labels left by earlier tests have to go first.
  eng::text::clearCache();
  eng::text::Style s;
  s.rich = false;
  const float literal = eng::text::measure("<b>x</b>", s).x;
  s.rich = true;
  // Eight literal characters against a single bold x.
  EXPECT_GT(literal, 3 * eng::text::measure("<b>x</b>", s).x);
  auto a = eng::text::render("cached", s);
  auto b = eng::text::render("cached", s);
  // The same picture is handed out, not an equal copy. Both pointers are held, so their addresses
  // can be compared.
  EXPECT_EQ(a.get(), b.get());
  s.color = {1, 2, 3, 255};
  EXPECT_NE(eng::text::render("cached", s).get(), a.get());
  // Three renders but two labels, the white one and the recoloured one; the measure() calls above
  // add none.
  EXPECT_EQ(eng::text::cachedLabels(), 2u);
  // Empty text has no picture at all, so a caller must be ready for null.
  EXPECT_EQ(eng::text::render("", s), nullptr);
}

// Mostly a test that nothing crashes or hangs; the limits on picture and font size are checked
// along the way. A size of 100000% of 36 would be 36000 and has to come back as 512 at most.
TEST_F(TextLayout, HostileTextNeverBreaksTheRenderer) {
  std::string deep;
  for (int i = 0; i < 2000; ++i) deep += "<color=#F00><size=20>";
  deep += "x";
  std::string tall;
  for (int i = 0; i < 3000; ++i) tall += "line\n";
  // The string with a zero byte needs its length given, or construction would stop at that byte.
  // Its 11 bytes are "nul", the zero, "inside" and the literal's own terminator.
  const std::vector<std::string> inputs = {
      "<",
      "<<<<>>>>",
      "<size=1e308>huge</size>",
      "<size=inf>x",
      "<size=nan>x",
      "<size=99999999999999999999>x",
      "<color=#>x",
      "<color=>x</color>",
      "</>",
      "<=>",
      "\xFF\xFE broken \xD0",
      std::string("nul\0inside", 11),
      deep,
      tall,
      std::string(20000, 'W'),
  };
  eng::text::Style s;
  s.wrapWidth = 300;
  for (const std::string& in : inputs) {
    auto t = eng::text::render(in, s);
    // Null is an accepted answer for such input; the limits apply to whatever does get drawn.
    if (!t) continue;
    EXPECT_LE(t->width(), 4096) << in.substr(0, 30);
    EXPECT_LE(t->height(), 8192) << in.substr(0, 30);
  }
  // Sizes are capped, so a huge size tag cannot ask for a giant picture.
  for (const auto& r : eng::text::parse("<size=1e308>a</size><size=100000%>b", 36, W))
    EXPECT_LE(r.size, 512);
  // The measured width follows the wrap width, so without a cap this would report 100000.
  s.wrapWidth = 100000;
  EXPECT_LE(eng::text::measure("wide", s).x, 4096);
}

TEST_F(TextLayout, FontsOfManySizesAreNotAllKeptOpen) {
  // Every size from 1 to 120 in one text, drawn outlined: each needs two fonts of its own.
  std::string sizes;
  // The tags are never closed, so each size nests in the one before and the innermost applies to
  // its letter.
  for (int i = 1; i <= 120; ++i) sizes += "<size=" + std::to_string(i) + ">a";
  eng::text::Style s;
  s.outline = true;
  s.outlineWidth = 1;
  s.wrapWidth = 4000;
  const eng::Vec2 first = eng::text::measure(sizes, s);
  eng::text::render(sizes, s);
  const eng::Vec2 small = eng::text::measure("small", s);
  // Keeping them all would take 120 * 2 = 240 fonts, so the bound holds only if fonts are closed
  // along the way.
  EXPECT_LE(eng::text::openFonts(), 70u);
  // Fonts closed and opened again measure the same.
  EXPECT_EQ(eng::text::measure(sizes, s).x, first.x);
  EXPECT_EQ(eng::text::measure("small", s).x, small.x);
}

TEST_F(TextLayout, GlintTintsEachCharacterTowardsItsCorners) {
  eng::text::Style s;
  s.size = 60;
  s.color = {255, 255, 255, 255};
  s.glint = true;
  s.glintColor = {255, 0, 0, 255};
  // The order is top-left, top-right, bottom-right, bottom-left, so the last two are the lower
  // corners.
  s.glintCorners = {0, 0, 1, 1};  // the bottom of every character
  auto t = eng::text::render("ШШ", s);
  ASSERT_TRUE(t);
  // Opaque ink near the top stays white-ish, near the bottom turns red.
  float topGreen = 0, bottomGreen = 0;
  int top = 0, bottom = 0;
  // Row 0 is the top of the picture. White and the red glint share a full red channel, so the drop
  // in green is what measures the tint; the middle fifth of the rows is left out.
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) {
      const auto* p = t->at(x, y);
      if (p[3] < 250) continue;
      if (y < t->height() * 0.4) topGreen += p[1], ++top;
      if (y > t->height() * 0.6) bottomGreen += p[1], ++bottom;
    }
  // The sums are divided by these counts below, so an empty band has to end the test here.
  ASSERT_GT(top, 0);
  ASSERT_GT(bottom, 0);
  EXPECT_GT(topGreen / top, 110);
  EXPECT_LT(bottomGreen / bottom, 100);
}

TEST(RichText, GlintVerticesMapToCorners) {
  using eng::ui::Outline;
  // A character has six vertices, two triangles, and the glint covers vertex - width to vertex +
  // width, wrapping round. Vertices 0 and 5 give the top-left half each, 1 fills the top-right, 2
  // and 3 together the bottom-right, 4 the bottom-left. So {0, 1} covers 5, 0 and 1: top-left 0.5
  // + 0.5, top-right 1. With {1, 3} vertex 4 comes up twice and its corner still stays at 1.
  struct C {
    int vertex, width;
    std::array<float, 4> corners;  // top-left, top-right, bottom-right, bottom-left
  };
  const std::vector<C> cases = {
      {0, 0, {0.5f, 0, 0, 0}},   // the first triangle's top-left only
      {2, 1, {0, 1, 1, 0}},      // vertices 1..3
      {0, 1, {1, 1, 0, 0}},      // 5, 0, 1 (cyclic)
      {-1, 0, {0.5f, 0, 0, 0}},  // -1 is vertex 5
      {4, 0, {0, 0, 0, 1}},
      {1, 3, {1, 1, 1, 1}},  // seven steps cover every vertex at least once
  };
  for (const auto& c : cases)
    EXPECT_EQ(Outline::glintCornersFor(c.vertex, c.width), c.corners) << c.vertex << "/" << c.width;
}

TEST_F(TextLayout, CaretPlacesFollowLineBreaksAndWrapping) {
  eng::text::Style s;
  s.size = 30;
  const float word = eng::text::measure("word", s).x;
  const float two = eng::text::measure("word word", s).x;
  s.wrapWidth = static_cast<int>(word * 2.5f);
  const std::string text = "word word word word";
  // The number of lines is derived from the drawn height, so the caret is held against what
  // measure() reports.
  const int lines = static_cast<int>(
      std::lround(eng::text::measure(text, s).y / eng::text::caretPlace(text, 0, s).lineHeight));
  ASSERT_EQ(lines, 2);
  struct C {
    size_t index;
    int line;
    float x;
  };
  for (const C& c : std::vector<C>{{0, 0, 0}, {9, 0, two}, {10, 1, 0}, {19, 1, two}}) {
    const auto at = eng::text::caretPlace(text, c.index, s);
    EXPECT_EQ(at.line, c.line) << c.index;
    EXPECT_NEAR(at.x, c.x, 1) << c.index;
  }
  // A word wider than the line is broken where render() breaks it, and the caret follows.
  const std::string longWord = "abcdefghijklmnop";
  // The extra pixel makes up for the fraction lost in the cast, so eight of the sixteen letters
  // still fit on a line.
  s.wrapWidth = static_cast<int>(eng::text::measure("abcdefgh", s).x) + 1;
  const int drawn = static_cast<int>(std::lround(eng::text::measure(longWord, s).y /
                                                 eng::text::caretPlace(longWord, 0, s).lineHeight));
  EXPECT_EQ(eng::text::caretPlace(longWord, longWord.size(), s).line, drawn - 1);
  EXPECT_EQ(eng::text::caretPlace(longWord, 1, s).line, 0);
  s.wrapWidth = 0;
  // Indices count code points: 3 is just past the break, and 4 is the end of the text although Ж
  // takes two bytes.
  const auto afterBreak = eng::text::caretPlace("ab\nЖ", 3, s);
  EXPECT_EQ(afterBreak.line, 1);
  EXPECT_EQ(afterBreak.x, 0);
  EXPECT_EQ(eng::text::caretPlace("ab\nЖ", 4, s).line, 1);
  EXPECT_GT(eng::text::caretPlace("ab\nЖ", 4, s).x, 0);
}

}  // namespace

TEST_F(TextLayout, WrappedLinesAsDrawnStayWithinTheWrapWidth) {
  // Words measured one by one can add up to less than their line measured whole (kerning at
  // the spaces): the line must still fit, or its last letters fall off the picture.
  const std::string text =
      "A classic race along a forest trail of 52 points. Green points give another throw, red "
      "ones make you miss a turn, blue arrows lead forward and orange ones back, and the purple "
      "point sends you back to the start. The pink merry-go-round keeps you riding in a circle "
      "until an arrow takes you off. The first to reach the castle wins!";
  for (float scale : {0.6667f, 1.f})
    for (int wrap : {777, 1240, 1640}) {
      eng::text::Style s;
      s.size = 36;
      s.scale = scale;
      s.wrapWidth = wrap;
      float widest = 0;
      // The caret before each space, and at the end of the text, stands at the right edge of a
      // word, so the greatest x is the width of the widest line without trailing spaces.
      for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ' ')
          widest = std::max(widest, eng::text::caretPlace(text, i, s).x);
      EXPECT_LE(widest, float(wrap)) << "scale " << scale << ", wrap " << wrap;
    }
}
