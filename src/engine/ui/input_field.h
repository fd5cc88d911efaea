// A one-line (or multi-line) text input: placeholder, UTF-8 editing with a caret, password
// masking, a length limit, change and end-of-edit events.
#pragma once

#include <string>

#include "engine/core/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, Password, IntegerNumber, Alphanumeric };
  Text* textComponent = nullptr;  // shows the text (literally, never as markup)
  Text* placeholder = nullptr;    // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in code points; 0 = none
  bool multiLine = false;  // Enter inserts a line break instead of ending the edit
  std::string maskCharacter = "*";
  float caretBlinkRate = 0.85f;  // blinks per second
  Color caretColor{50, 50, 50, 255};

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit and filtered by the content type); notifies on change.
  void setText(std::string t);
  void setTextWithoutNotify(std::string t);
  // What the text component shows (the mask for passwords).
  std::string shownText() const;

  bool isFocused() const;
  // Focuses the field (the caret goes to the end).
  void activate();
  // Ends the edit: calls onEndEdit when it was focused.
  void deactivate();
  // Caret position in code points.
  size_t caretPosition() const { return caret_; }
  void setCaretPosition(size_t pos);

  // Applies one frame of keyboard input (called by the event system for the focused field).
  void processInput(const Input& in);

  void click(const PointerEvent& e) override;
  void start() override;
  void update() override;
  void onDestroy() override;
  ~InputField() override;
  // The caret's image (shown while focused, blinking), made when the field starts.
  Image* caretImage() const { return caretImage_; }

 private:
  void insert(std::string_view utf8);
  bool allowed(char32_t c, size_t at) const;
  void changed();
  void refreshLabels();
  void placeCaret();
  size_t caretFromPoint(Vec2 screen) const;
  std::string text_;
  size_t caret_ = 0;
  double focusTime_ = 0;
  Image* caretImage_ = nullptr;  // a thin image under the text component's parent
};

}  // namespace eng::ui
