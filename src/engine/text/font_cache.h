// The fonts open now, by pixel size, boldness and outline (for markup, layout and rendering).
#pragma once

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng::text::detail {

constexpr int kMaxPixelSize = 512;

// Open fonts by pixel size, boldness and outline. Rich text can ask for any size up to the
// cap and any outline, so the fonts kept open are bounded: one call may open as many as its
// text asks for, and trim(), at the start of the next call, closes the least recently used
// beyond kKeptFonts. No call holds a font across calls, so none is closed under it.
struct FontCache {
  static constexpr size_t kKeptFonts = 64;
  struct Open {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;
  };
  bool initialised = false;
  bool failed = false;
  std::string regularPath, boldPath;
  std::map<std::tuple<int, bool, int>, Open> fonts;  // pixel size, bold, outline
  std::uint64_t clock = 0;

  ~FontCache() {
    for (auto& [k, f] : fonts) TTF_CloseFont(f.font);
    fonts.clear();
    if (initialised) TTF_Quit();
  }

  static std::string findFont(const char* file) {
    std::error_code ec;
    std::vector<std::filesystem::path> roots;
    const auto& root = Engine::get().resources.root();
    if (!root.empty()) roots.push_back(root);
    roots.push_back(defaultAssetsDir() / "Resources");
    for (const auto& r : roots) {
      auto p = r / "fonts" / file;
      if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
  }

  bool init() {
    if (initialised) return true;
    if (failed) return false;
    if (TTF_Init() != 0) {
      log(std::string("text: cannot start the font library: ") + TTF_GetError());
      failed = true;
      return false;
    }
    initialised = true;
    regularPath = findFont("DejaVuSans.ttf");
    boldPath = findFont("DejaVuSans-Bold.ttf");
    if (regularPath.empty()) {
      log("text: font fonts/DejaVuSans.ttf not found");
      failed = true;
      return false;
    }
    if (boldPath.empty()) boldPath = regularPath;
    return true;
  }

  TTF_Font* get(int px, bool bold, int outline) {
    if (!init()) return nullptr;
    px = std::clamp(px, 1, kMaxPixelSize);
    auto key = std::make_tuple(px, bold, outline);
    if (auto it = fonts.find(key); it != fonts.end()) {
      it->second.used = ++clock;
      return it->second.font;
    }
    TTF_Font* f = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), px);
    if (!f) {
      log(std::string("text: cannot open font: ") + TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts[key] = {f, ++clock};
    return f;
  }

  void trim() {
    if (fonts.size() <= kKeptFonts) return;
    std::vector<std::uint64_t> uses;
    for (const auto& [k, f] : fonts) uses.push_back(f.used);
    std::nth_element(uses.begin(), uses.end() - kKeptFonts, uses.end());
    const std::uint64_t keepFrom = *(uses.end() - kKeptFonts);
    for (auto it = fonts.begin(); it != fonts.end();) {
      if (it->second.used < keepFrom) {
        TTF_CloseFont(it->second.font);
        it = fonts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

FontCache& fonts();

}  // namespace eng::text::detail
