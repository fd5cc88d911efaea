// Gives the labels of a scene their texts: a label whose scene-object name is a text key
// shows that key's text of the current language when the scene starts.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

class MyLanguage : public eng::Component {
 public:
  // Labels set in the scene; any may be empty.
  eng::ui::Text* text_00 = nullptr;
  eng::ui::Text* text_01 = nullptr;
  eng::ui::Text* text_02 = nullptr;
  eng::ui::Text* text_03 = nullptr;
  eng::ui::Text* text_04 = nullptr;
  eng::ui::Text* text_05 = nullptr;
  eng::ui::Text* text_06 = nullptr;
  eng::ui::Text* text_07 = nullptr;
  eng::ui::Text* text_08 = nullptr;
  eng::ui::Text* text_09 = nullptr;
  eng::ui::Text* text_10 = nullptr;
  eng::ui::Text* text_11 = nullptr;
  eng::ui::Text* text_12 = nullptr;
  eng::ui::Text* text_13 = nullptr;
  eng::ui::Text* text_14 = nullptr;
  eng::ui::Text* text_15 = nullptr;
  eng::ui::Text* text_16 = nullptr;
  eng::ui::Text* text_17 = nullptr;
  eng::ui::Text* text_18 = nullptr;
  eng::ui::Text* text_19 = nullptr;
  eng::ui::Text* text_20 = nullptr;
  eng::ui::Text* text_21 = nullptr;
  eng::ui::Text* text_22 = nullptr;
  eng::ui::Text* text_23 = nullptr;
  eng::ui::Text* text_24 = nullptr;
  eng::ui::Text* text_25 = nullptr;
  eng::ui::Text* text_26 = nullptr;
  eng::ui::Text* text_27 = nullptr;
  eng::ui::Text* text_28 = nullptr;
  eng::ui::Text* text_29 = nullptr;
  eng::ui::Text* text_30 = nullptr;
  eng::ui::Text* text_31 = nullptr;
  eng::ui::Text* text_32 = nullptr;
  eng::ui::Text* text_33 = nullptr;
  eng::ui::Text* text_34 = nullptr;
  eng::ui::Text* text_35 = nullptr;
  eng::ui::Text* text_36 = nullptr;
  eng::ui::Text* text_37 = nullptr;
  eng::ui::Text* text_38 = nullptr;
  eng::ui::Text* text_39 = nullptr;
  eng::ui::Text* text_40 = nullptr;
  eng::ui::Text* text_41 = nullptr;
  eng::ui::Text* text_42 = nullptr;
  eng::ui::Text* text_43 = nullptr;
  eng::ui::Text* text_44 = nullptr;
  eng::ui::Text* text_45 = nullptr;
  eng::ui::Text* text_46 = nullptr;
  eng::ui::Text* text_47 = nullptr;
  eng::ui::Text* text_48 = nullptr;
  eng::ui::Text* text_49 = nullptr;
  eng::ui::Text* text_50 = nullptr;
  eng::ui::Text* text_51 = nullptr;
  eng::ui::Text* text_52 = nullptr;
  eng::ui::Text* text_53 = nullptr;
  eng::ui::Text* text_54 = nullptr;
  eng::ui::Text* text_55 = nullptr;
  eng::ui::Text* text_56 = nullptr;
  eng::ui::Text* text_57 = nullptr;
  eng::ui::Text* text_58 = nullptr;
  eng::ui::Text* text_59 = nullptr;
  eng::ui::Text* text_60 = nullptr;

  // Puts a label into the first empty reference (scene builders use it instead of naming the
  // reference); false when all 61 are taken.
  bool addLabel(eng::ui::Text& label);

  void start() override;
  // Sets every label named after a text key to that key's text; other labels keep theirs.
  void seText();

 private:
  std::array<eng::ui::Text*, 61> textArray_{};
};
