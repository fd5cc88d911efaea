/*
 * Fills up to 61 labels with their texts, using the name of each label's object as the key for the
 * lookup. The labels sit in numbered fields, set directly or by addLabel, and start gathers them
 * into textArray_ for seText to walk.
 */
#include "frontend/my_language.h"

#include "state/balance.h"
#include "state/text.h"

void MyLanguage::start() {
  // This copies the pointers as they are now, so a label added later isn't in the array until
  // start runs again.
  textArray_ = {text_00, text_01, text_02, text_03, text_04, text_05, text_06, text_07, text_08,
                text_09, text_10, text_11, text_12, text_13, text_14, text_15, text_16, text_17,
                text_18, text_19, text_20, text_21, text_22, text_23, text_24, text_25, text_26,
                text_27, text_28, text_29, text_30, text_31, text_32, text_33, text_34, text_35,
                text_36, text_37, text_38, text_39, text_40, text_41, text_42, text_43, text_44,
                text_45, text_46, text_47, text_48, text_49, text_50, text_51, text_52, text_53,
                text_54, text_55, text_56, text_57, text_58, text_59, text_60};
  seText();
}

bool MyLanguage::addLabel(eng::ui::Text& label) {
  // Holds the addresses of the fields, so the assignment below fills the field itself.
  eng::ui::Text** refs[] = {
      &text_00, &text_01, &text_02, &text_03, &text_04, &text_05, &text_06, &text_07, &text_08,
      &text_09, &text_10, &text_11, &text_12, &text_13, &text_14, &text_15, &text_16, &text_17,
      &text_18, &text_19, &text_20, &text_21, &text_22, &text_23, &text_24, &text_25, &text_26,
      &text_27, &text_28, &text_29, &text_30, &text_31, &text_32, &text_33, &text_34, &text_35,
      &text_36, &text_37, &text_38, &text_39, &text_40, &text_41, &text_42, &text_43, &text_44,
      &text_45, &text_46, &text_47, &text_48, &text_49, &text_50, &text_51, &text_52, &text_53,
      &text_54, &text_55, &text_56, &text_57, &text_58, &text_59, &text_60};
  // Takes the first free field: with text_00 and text_01 set, the label goes to text_02.
  for (eng::ui::Text** ref : refs)
    if (!*ref) {
      *ref = &label;
      return true;
    }
  // All fields are taken and the label was not stored.
  return false;
}

void MyLanguage::seText() {
  for (eng::ui::Text* label : textArray_) {
    if (!label) continue;
    // A name without a text leaves the label's present wording alone.
    if (const std::string* t = state::findText(label->gameObject().name())) label->setText(*t);
  }
}
