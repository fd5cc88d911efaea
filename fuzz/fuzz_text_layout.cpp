// Laying out text as the labels and text inputs do: sizes, wrapping at a width, alignment,
// outline, glint and scale from the first bytes, then measuring, caret places and prefix
// widths of the rest, and drawing short texts into pictures. Needs the bundled font (the
// sources' assets folder).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/text/text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::toStderr(false);
  if (!eng::text::fontAvailable()) {
    eng::Log::toStderr(true);
    eng::log("fuzz_text_layout: no font found; the layout paths would not run");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  eng::text::Style style;
  style.size = data[0] % 120;  // 0 and tiny sizes included
  style.wrapWidth = (data[1] | (data[2] << 8)) % 5000;
  style.align = static_cast<eng::text::Align>(data[3] % 3);
  style.rich = data[3] & 4;
  style.bold = data[3] & 8;
  style.outline = data[3] & 16;
  style.outlineWidth = data[4] % 70;
  style.scale = 0.25f + (data[5] % 16) * 0.25f;
  style.glint = data[5] & 16;
  style.glintCorners = {1, 0, (data[4] & 1) ? 1.f : 0.f, 0.5f};
  const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);

  const eng::Vec2 box = eng::text::measure(text, style);
  const size_t points = eng::text::codePointCount(text);
  for (size_t i : {size_t{0}, points / 3, points, points + 2}) {
    eng::text::caretPlace(text, i, style);
    eng::text::prefixWidth(text, i, style);
  }
  // Drawing is checked on pictures up to 64 K pixels (256 x 256, or a line 4096 x 16): every
  // path of drawing (outline, glint, each alignment, several sizes on a line) is met there,
  // and a larger picture only blends more pixels the same way.
  if (box.x * box.y <= 1 << 16) {
    if (auto picture = eng::text::render(text, style)) {
      if (picture->width() != int(box.x) || picture->height() != int(box.y)) std::abort();
    }
    eng::text::clearCache();
  }
  return 0;
}
