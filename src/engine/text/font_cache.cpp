/*
 * Shares one font cache, built on first use; the availability check really opens a 16-pixel font
 * through it.
 */
#include "engine/text/font_cache.h"

#include "engine/text/text.h"

namespace eng::text {

detail::FontCache& detail::fonts() {
  static FontCache cache;
  return cache;
}

size_t openFonts() {
  return detail::fonts().fonts.size();
}

bool fontAvailable() {
  return detail::fonts().get(16, false, 0) != nullptr;
}

}  // namespace eng::text
