// The small string readers of game documents and board strings: transform strings, file
// name keys, name lists, splitting, numbers and parse-failure offsets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/game_document.h"
#include "content/xml_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the separator and an offset; the rest is the text.
  const char sep = static_cast<char>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  parseTransform(text);
  if (resourceKey(text).size() > text.size()) std::abort();
  listNames(text);

  // Splitting keeps every byte except the separators: the pieces and the separators add up
  // to the text, and there is one piece more than separators.
  const auto parts = content::split(text, sep);
  size_t bytes = 0;
  for (const auto& p : parts) bytes += p.size();
  if (parts.empty() || bytes + parts.size() - 1 != text.size()) std::abort();

  content::parseInt(text);
  content::parseFloat(text);

  const std::ptrdiff_t offsets[] = {0, static_cast<std::ptrdiff_t>(text.size()),
                                    static_cast<std::ptrdiff_t>(data[0]) - 128,
                                    static_cast<std::ptrdiff_t>(text.size()) + data[0]};
  for (std::ptrdiff_t at : offsets) content::describeOffset(text, at);
  return 0;
}
