// The component that gives scene labels their texts.
#include "frontend/my_language.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "state/balance.h"
#include "support/fixture.h"

namespace {

// Checks that a label whose object name is a text key gets that key's text at the start and again
// on seText().
class MyLanguageTest : public testing_support::HeadlessTest {};

TEST_F(MyLanguageTest, LabelsNamedAfterKeysGetTheirText) {
  Balance::setTextGameEN();
  auto& root = eng::createObject("Canvas");
  auto& known = eng::createObject("040_startGame", &root).addComponent<eng::ui::Text>();
  // No text key is called title, so this label must keep its scene text.
  auto& unknown = eng::createObject("title", &root).addComponent<eng::ui::Text>();
  known.text = "scene text";
  unknown.text = "scene text";
  auto& language = root.addComponent<MyLanguage>();
  language.text_00 = &known;
  language.text_60 = &unknown;  // text_01 .. text_59 stay empty
  step();
  EXPECT_EQ(known.text, "Start Game");
  EXPECT_EQ(unknown.text, "scene text");

  // The first step has already filled the label, so after the table changes seText() is called to
  // fill it again.
  Balance::setTextGameRU();
  language.seText();
  EXPECT_EQ(known.text, "Старт Игры");
}

}  // namespace
