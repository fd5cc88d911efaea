/*
 * Edits UTF-8 text held in text_, with a caret that counts code points while the string itself is
 * changed by bytes, so insertions and deletions convert through text::byteOffset first. Typed and
 * pasted characters go from processInput() through insert() and its allowed() filter into text_;
 * changed() then refreshes the labels and tells the listeners. Focus is kept by EventSystem, not
 * by the field. placeCaret(), run from update(), works out blinking, scrolling and the caret's
 * place again from text_, caret_ and focusTime_, so an edit only has to set those.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace eng::ui {

namespace {

// The lead byte tells the length and the following bytes carry six bits apiece. U+00E9 takes the
// two-byte branch: 0xC0 | 3 gives 0xC3, then 0x80 | 0x29 gives 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

}  // namespace

void InputField::setText(std::string t) {
  const std::string before = text_;
  setTextWithoutNotify(std::move(t));
  // Compares the filtered result, not the argument: with a limit of 3, setting "abcdef" over "abc"
  // leaves "abc" and calls no listener.
  if (text_ != before) onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(std::string t) {
  // Filter through the same rules as typing, so a limit or content type always holds.
  std::string kept;
  size_t count = 0;
  for (size_t i = 0; i < t.size();) {
    char32_t c = text::nextCodePoint(t, i);
    if (c == '\r') continue;
    if (characterLimit > 0 && int(count) >= characterLimit) break;
    // allowed() looks for an existing '-' in text_, so text_ stands in for the part kept so far
    // during the check. Otherwise, replacing "-3" by "-5" in a number field would lose the new
    // sign because of the old one.
    std::string saved = std::move(text_);
    text_ = kept;
    const bool ok = allowed(c, count);
    text_ = std::move(saved);
    if (!ok) continue;
    appendUtf8(kept, c);
    ++count;
  }
  text_ = std::move(kept);
  // The new text may be shorter than the old, and caret_ must not pass its end; a caret still
  // within the text stays where it was.
  caret_ = std::min(caret_, text::codePointCount(text_));
  refreshLabels();
}

std::string InputField::shownText() const {
  if (contentType != ContentType::Password) return text_;
  std::string out;
  const size_t n = text::codePointCount(text_);
  // One mask per code point keeps caret positions in the shown string equal to those in text_,
  // provided maskCharacter is a single code point.
  for (size_t i = 0; i < n; ++i) out += maskCharacter;
  return out;
}

bool InputField::allowed(char32_t c, size_t at) const {
  // Tested before the control characters below, which would refuse a line break as well.
  if (c == '\n') return multiLine && contentType != ContentType::Password;
  if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // `at` is the place the character would take. A sign is accepted only in front, and only
      // while text_ has none.
      if (c == '-') return at == 0 && text_.find('-') == std::string::npos;
      return c >= '0' && c <= '9';
    case ContentType::Alphanumeric:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    default:
      return true;
  }
}

bool InputField::isFocused() const {
  return EventSystem::focused() == this;
}

void InputField::activate() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (!isFocused()) EventSystem::setFocus(this);
  focusTime_ = Engine::get().time.unscaledTime;
  // Shows the caret at once instead of on the next update().
  placeCaret();
}

void InputField::deactivate() {
  // Without this check, a field that is not being edited would take the focus away from the one
  // that is.
  if (!isFocused()) return;
  EventSystem::setFocus(nullptr);
}

void InputField::setCaretPosition(size_t pos) {
  // Clamping here lets the Right key ask for caret_ + 1 without looking at the text's end.
  caret_ = std::min(pos, text::codePointCount(text_));
  focusTime_ = Engine::get().time.unscaledTime;
}

void InputField::insert(std::string_view utf8) {
  std::string add;
  size_t count = text::codePointCount(text_);
  // `at` runs ahead of caret_ as characters are accepted, while text_ stays unchanged until the
  // whole run is filtered. Pasting "-5" in front of "12" checks '-' at 0 and '5' at 1, then
  // inserts both in one go, with one notification, and leaves the caret at 2.
  size_t at = caret_;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = text::nextCodePoint(utf8, i);
    if (c == '\r') continue;
    if (c == '\n' && !multiLine) c = ' ';  // pasted lines join in a one-line field
    if (c == '\t') c = ' ';
    if (characterLimit > 0 && int(count) >= characterLimit) break;
    if (!allowed(c, at)) continue;
    appendUtf8(add, c);
    ++count;
    ++at;
  }
  if (add.empty()) return;
  text_.insert(text::byteOffset(text_, caret_), add);
  caret_ = at;
  changed();
}

void InputField::changed() {
  refreshLabels();
  // Restarts the blink at its visible half, so the caret does not vanish while someone types.
  focusTime_ = Engine::get().time.unscaledTime;
  onValueChanged.invoke(text_);
}

void InputField::processInput(const Input& in) {
  if (!interactable) return;
  if (!in.text.empty()) insert(in.text);
  if (!in.pasted.empty()) insert(in.pasted);
  for (Key k : in.keysDown) {
    // Counted again for every key, since an earlier key of the same frame, or a listener it
    // called, may have changed the text.
    const size_t n = text::codePointCount(text_);
    switch (k) {
      case Key::Backspace:
        if (caret_ > 0) {
          // Removes the bytes of one code point: in "a" followed by U+00E9 with the caret at 2,
          // bytes 1 to 3 go.
          const size_t from = text::byteOffset(text_, caret_ - 1);
          const size_t to = text::byteOffset(text_, caret_);
          text_.erase(from, to - from);
          // Moved before changed(), so that listeners find a caret that fits the shortened text.
          --caret_;
          changed();
        }
        break;
      case Key::Delete:
        if (caret_ < n) {
          const size_t from = text::byteOffset(text_, caret_);
          const size_t to = text::byteOffset(text_, caret_ + 1);
          text_.erase(from, to - from);
          changed();
        }
        break;
      case Key::Left:
        if (caret_ > 0) setCaretPosition(caret_ - 1);
        break;
      case Key::Right:
        setCaretPosition(caret_ + 1);
        break;
      case Key::Home:
        setCaretPosition(0);
        break;
      case Key::End:
        setCaretPosition(n);
        break;
      case Key::Enter:
        if (multiLine) {
          insert("\n");
        } else {
          deactivate();
          // The edit is over, so the remaining keys of the frame are not applied to this field.
          return;
        }
        break;
      case Key::Escape:
      case Key::Tab:
      case Key::BackTab:
        deactivate();
        return;
      default:
        break;
    }
  }
}

size_t InputField::caretFromPoint(Vec2 p) const {
  if (!textComponent) return text::codePointCount(text_);
  const RectTransform& rt = textComponent->rect();
  const Rect r = rt.screenRect();
  const text::Style s = textComponent->style(rt.pixelScale(), r.w);
  const std::string shown = shownText();
  const size_t n = text::codePointCount(shown);
  size_t best = n;
  float bestDist = 1e30f;
  if (!multiLine) {
    // Tries the n + 1 gaps between characters, both ends included, and keeps the nearest. On a tie
    // the earlier gap stays, as the comparison is strict.
    for (size_t i = 0; i <= n; ++i) {
      const float d = std::fabs(r.x + text::prefixWidth(shown, i, s) - p.x);
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    return best;
  }
  // Several lines: the nearest place on the line under the point.
  for (size_t i = 0; i <= n; ++i) {
    const text::CaretPlace at = text::caretPlace(shown, i, s);
    const float lineTop = r.y + r.h - at.lineHeight * float(at.line);
    const float dy = p.y > lineTop                   ? p.y - lineTop
                     : p.y < lineTop - at.lineHeight ? lineTop - at.lineHeight - p.y
                                                     : 0;
    // The weight makes the line count before the column: a place 300 pixels along the pointed line
    // scores 300, one directly above the point but a pixel off its line scores 1000.
    const float d = dy * 1000 + std::fabs(r.x + at.x - p.x);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

void InputField::click(const PointerEvent& e) {
  if (!interactable || !isActiveAndEnabled()) return;
  activate();
  // Set after activate(), so the clicked place overrides a caret position set while focusing.
  caret_ = caretFromPoint(e.position);
  placeCaret();
}

void InputField::refreshLabels() {
  if (textComponent) {
    // What the user types must appear literally, even when it looks like markup.
    textComponent->richText = false;
    textComponent->text = shownText();
    if (multiLine) {
      // Several lines wrap in the field and start at its top-left, where the caret expects them.
      textComponent->wrap = true;
      textComponent->alignment = TextAnchor::UpperLeft;
      if (placeholder) {
        placeholder->wrap = true;
        placeholder->alignment = TextAnchor::UpperLeft;
      }
    }
  }
  if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::start() {
  Selectable::start();
  refreshLabels();
  if (textComponent && !caretImage_) {
    // The caret lives beside the text component, under the same (clipping) parent.
    GameObject* host = textComponent->gameObject().parent();
    GameObject& c = Engine::get().scene().create("Caret", host ? host : &gameObject());
    RectTransform& r = c.addComponent<RectTransform>();
    // A provisional height, 41.4 units for a font size of 36; placeCaret() puts in the measured
    // line height before the caret is seen.
    r.place({0, 0.5f}, {0, 0}, {3, float(textComponent->fontSize) * 1.15f});
    caretImage_ = &c.addComponent<Image>();
    caretImage_->color = caretColor;
    // A press on the caret should reach the field behind it.
    caretImage_->raycastTarget = false;
    caretImage_->setEnabled(false);
  }
}

void InputField::placeCaret() {
  if (!caretImage_ || !textComponent) return;
  const bool focused = isFocused() && isActiveAndEnabled();
  const double t = Engine::get().time.unscaledTime - focusTime_;
  // At 0.85 blinks per second a cycle lasts about 1.18 seconds and the caret shows in its first
  // half. A rate of zero or less keeps it on.
  const bool on = focused && (caretBlinkRate <= 0 || std::fmod(t * caretBlinkRate, 1.0) < 0.5);
  caretImage_->setEnabled(on);
  if (!focused) {
    // Scroll back to the start when the edit ends.
    textComponent->rect().anchoredPosition.x = 0;
    return;
  }
  RectTransform& tr = textComponent->rect();
  RectTransform* area = tr.parentRect();
  const float scale = tr.pixelScale();
  // The measures below are divided by the scale.
  if (scale <= 0) return;
  const Rect textRect = tr.screenRect();
  const text::Style s = textComponent->style(scale, textRect.w);
  const text::CaretPlace at = text::caretPlace(shownText(), caret_, s);
  const float x = at.x / scale;
  const float lineHeight = at.lineHeight / scale;
  // Keep the caret inside the visible area of a one-line field by sliding the text.
  if (!multiLine) {
    const float areaWidth = area ? area->size().x : tr.size().x;
    float offset = -tr.anchoredPosition.x;
    // Slides just far enough, leaving 4 units for the 3-unit caret. With an area 100 wide and the
    // caret at 150, the offset becomes 54 and the caret stands at 96; moving it back to 20 then
    // brings the offset down to 20.
    if (x - offset > areaWidth - 4) offset = x - areaWidth + 4;
    if (x - offset < 0) offset = x;
    offset = std::max(0.f, offset);
    tr.anchoredPosition.x = -offset;
  }
  RectTransform& cr = caretImage_->rect();
  // Read after the slide above, because the caret is a sibling of the text and does not move along
  // with it.
  const float textOffsetX = tr.anchoredPosition.x;
  if (multiLine) {
    cr.place({0, 1}, {x + textOffsetX, -lineHeight * float(at.line)}, {3, lineHeight});
  } else {
    cr.place({0, 0.5f}, {x + textOffsetX, 0}, {3, lineHeight});
  }
  caretImage_->color = caretColor;
}

void InputField::update() {
  placeCaret();
}

void InputField::onDestroy() {
  // Going away ends the edit silently: no listener runs on a field being destroyed.
  EventSystem::forget(this);
}

InputField::~InputField() {
  // Covers a field deleted without an earlier onDestroy(). Inside a destructor the call resolves
  // to this class's version, not to an override further down.
  onDestroy();
}

}  // namespace eng::ui
