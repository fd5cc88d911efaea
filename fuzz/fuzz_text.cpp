// Rich-text markup: splitting into runs, stripping markup, colour values and the UTF-8
// helpers used by text inputs, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto runs = eng::text::parse(text, 36, eng::Color{255, 255, 255, 255});
  size_t runBytes = 0;
  for (const auto& run : runs) runBytes += run.text.size();
  // Markup only ever removes bytes; a run never holds more text than it was given.
  if (runBytes > size) std::abort();

  const std::string stripped = eng::text::plain(text);
  if (stripped.size() > size) std::abort();

  eng::Color c{};
  eng::text::parseColor(text, c);

  const size_t points = eng::text::codePointCount(text);
  if (points > size) std::abort();
  for (size_t i : {size_t{0}, points / 2, points, points + 1})
    if (eng::text::byteOffset(text, i) > size) std::abort();
  return 0;
}
