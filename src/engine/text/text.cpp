#include "engine/text/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng::text {

namespace {

// ---------------------------------------------------------------- fonts

constexpr int kMaxPixelSize = 512;
// A label never becomes a picture larger than this; lines past the height are left out.
constexpr int kMaxPictureWidth = 4096;
constexpr int kMaxPictureHeight = 8192;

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

FontCache& fonts() {
  static FontCache cache;
  return cache;
}

// ---------------------------------------------------------------- utf-8

// Decodes one code point at `i`, advancing it; invalid bytes decode as U+FFFD, one byte each.
char32_t decode(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (n & 0x3F);
  }
  i += len;
  return c;
}

// ---------------------------------------------------------------- markup

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::string_view trimQuotes(std::string_view v) {
  while (!v.empty() && (v.front() == ' ')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ')) v.remove_suffix(1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

bool parseSize(std::string_view v, int base, int& out) {
  v = trimQuotes(v);
  bool percent = false;
  if (!v.empty() && v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  if (v.empty()) return false;
  double n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc{} || p != v.data() + v.size() || !(n > 0)) return false;
  if (percent) n = base * n / 100.0;
  n = std::min(n, double(kMaxPixelSize));
  out = std::clamp(static_cast<int>(std::lround(n)), 1, kMaxPixelSize);
  return true;
}

struct Styles {
  std::vector<int> size;
  std::vector<Color> color;
  int bold = 0;
};

// Recognised tag at s[i] == '<': applies it and returns its length, or 0 when the text there
// is not markup (it is then shown as it stands).
size_t applyTag(std::string_view s, size_t i, Styles& st) {
  size_t close = s.find('>', i + 1);
  if (close == std::string_view::npos || close - i > 64) return 0;
  std::string_view body = s.substr(i + 1, close - i - 1);
  if (body.find('<') != std::string_view::npos || body.empty()) return 0;
  const size_t len = close - i + 1;
  if (body.front() == '/') {
    std::string name = lower(body.substr(1));
    if (name == "size") {
      if (st.size.size() > 1) st.size.pop_back();
    } else if (name == "color" || name == "colour") {
      if (st.color.size() > 1) st.color.pop_back();
    } else if (name == "b") {
      if (st.bold > 0) --st.bold;
    } else if (name == "i" || name == "u" || name == "s") {
    } else {
      return 0;
    }
    return len;
  }
  size_t eq = body.find('=');
  std::string name = lower(body.substr(0, eq));
  std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
  if (name == "size") {
    // A value that does not parse keeps the size, so that its closing tag still pairs up.
    int n = st.size.back();
    if (!parseSize(value, st.size.front(), n)) n = st.size.back();
    st.size.push_back(n);
  } else if (name == "color" || name == "colour") {
    Color c = st.color.back();
    if (!parseColor(trimQuotes(value), c)) c = st.color.back();
    st.color.push_back(c);
  } else if (name == "b" && eq == std::string_view::npos) {
    ++st.bold;
  } else if ((name == "i" || name == "u" || name == "s") && eq == std::string_view::npos) {
    // Recognised and left out: the font has no such variants.
  } else {
    return 0;
  }
  return len;
}

std::vector<Run> parseRuns(std::string_view rich, int baseSize, Color baseColor, bool markup,
                           bool baseBold) {
  std::vector<Run> runs;
  Styles st;
  st.size.push_back(baseSize);
  st.color.push_back(baseColor);
  st.bold = baseBold ? 1 : 0;
  Run cur;
  bool curStarted = false;  // cur carries a style (text or a pending break)
  auto styleCur = [&] {
    cur.size = st.size.back();
    cur.color = st.color.back();
    cur.bold = st.bold > 0;
  };
  auto flush = [&] {
    if (!cur.text.empty() || cur.lineBreak) runs.push_back(cur);
    cur = Run{};
    curStarted = false;
  };
  for (size_t i = 0; i < rich.size();) {
    char ch = rich[i];
    if (ch == '\n') {
      flush();
      cur.lineBreak = true;
      styleCur();
      curStarted = true;
      ++i;
      continue;
    }
    if (ch == '\r') {
      ++i;
      continue;
    }
    if (markup && ch == '<') {
      Styles before = st;
      if (size_t n = applyTag(rich, i, st)) {
        bool changed = before.size.back() != st.size.back() ||
                       before.color.back() != st.color.back() || (before.bold > 0) != (st.bold > 0);
        if (changed) {
          if (!cur.text.empty()) {
            flush();
          } else if (curStarted) {
            styleCur();  // a pending break takes the new style
          }
        }
        i += n;
        continue;
      }
    }
    if (cur.text.empty()) {
      bool br = cur.lineBreak;
      styleCur();
      cur.lineBreak = br;
      curStarted = true;
    }
    cur.text.push_back(ch == '\t' ? ' ' : ch);
    ++i;
  }
  flush();
  return runs;
}

// ---------------------------------------------------------------- layout

struct Piece {
  std::string text;
  int px;
  Color color;
  bool bold;
  int x = 0, w = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int ascent = 0, height = 0;
  // Where the line's text sits: its logical line (between breaks) and the bytes of that
  // line's text it shows; spaces dropped at a wrap belong to no line.
  size_t logical = 0, from = 0, to = 0;
};

struct Layout {
  std::vector<Line> lines;
  int width = 0, height = 0, outline = 0;
};

int pixels(int size, float scale) {
  const double px = double(size) * double(scale);
  if (!(px >= 1)) return 1;
  return static_cast<int>(std::lround(std::min(px, double(kMaxPixelSize))));
}

int textWidth(TTF_Font* f, const std::string& s) {
  if (!f || s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

struct Token {
  std::string text;
  const Run* run;
  bool space;
  int w = 0;
  size_t at = 0;  // byte offset in the text of its logical line
};

// Adds a token to a line's pieces, merged into the last piece when it has the same style:
// a line is drawn, and measured, piece by piece.
void addToPieces(std::vector<Piece>& pieces, const Token& t, float scale) {
  const int px = pixels(t.run->size, scale);
  if (!pieces.empty()) {
    Piece& p = pieces.back();
    if (p.px == px && p.color == t.run->color && p.bold == t.run->bold) {
      p.text += t.text;
      return;
    }
  }
  pieces.push_back({t.text, px, t.run->color, t.run->bold});
}

Layout layout(std::string_view rich, const Style& style) {
  Layout out;
  const auto runs = parseRuns(rich, style.size, style.color, style.rich, style.bold);
  FontCache& fc = fonts();
  const int wrap = std::min(style.wrapWidth, kMaxPictureWidth);
  // An outline never vanishes at small scales: at least one pixel.
  out.outline = style.outline && style.outlineWidth > 0
                    ? std::max(1, static_cast<int>(std::lround(
                                      std::min(double(style.outlineWidth) * style.scale, 64.0))))
                    : 0;

  // Logical lines: runs between breaks.
  std::vector<std::vector<const Run*>> logical(1);
  for (const Run& r : runs) {
    if (r.lineBreak) logical.emplace_back();
    if (!r.text.empty()) logical.back().push_back(&r);
  }
  if (runs.empty()) logical.clear();

  auto fontOf = [&](const Run& r) { return fc.get(pixels(r.size, style.scale), r.bold, 0); };

  for (size_t li = 0; li < logical.size(); ++li) {
    const auto& lrun = logical[li];
    // Tokens: words and spaces, each in its run's style.
    std::vector<Token> tokens;
    size_t base = 0;
    for (const Run* r : lrun) {
      size_t i = 0;
      while (i < r->text.size()) {
        bool sp = r->text[i] == ' ';
        size_t j = i;
        while (j < r->text.size() && (r->text[j] == ' ') == sp) ++j;
        tokens.push_back({r->text.substr(i, j - i), r, sp, 0, base + i});
        i = j;
      }
      base += r->text.size();
    }
    for (Token& t : tokens) t.w = textWidth(fontOf(*t.run), t.text);
    // A word may run over several runs ("Vel<b>mora</b>"): wrap decisions take the whole word.
    std::vector<int> wordW(tokens.size(), 0);
    for (size_t k = tokens.size(); k-- > 0;)
      if (!tokens[k].space)
        wordW[k] = tokens[k].w + (k + 1 < tokens.size() && !tokens[k + 1].space ? wordW[k + 1] : 0);

    // Words measured apart can add up to less than their line measured as it is drawn, in
    // pieces of one style (kerning and rounding at each boundary, well under 1 + px / 8 pixels
    // each). Near the wrap width the line is measured as drawn, so it never reaches past it.
    int maxPx = 1;
    for (const Token& t : tokens) maxPx = std::max(maxPx, pixels(t.run->size, style.scale));
    auto drawnWidth = [&](const std::vector<Token>& line, size_t from, size_t to) {
      std::vector<Piece> pieces;
      for (const Token& t : line) addToPieces(pieces, t, style.scale);
      for (size_t i = from; i < to; ++i) addToPieces(pieces, tokens[i], style.scale);
      int w = 0;
      for (const Piece& p : pieces) w += textWidth(fc.get(p.px, p.bold, 0), p.text);
      return w;
    };
    // Greedy wrapping into visual lines of tokens.
    std::vector<std::vector<Token>> visual(1);
    int lineW = 0;
    auto overflows = [&](size_t k) {
      if (lineW + wordW[k] > wrap) return true;
      size_t end = k;
      while (end < tokens.size() && !tokens[end].space) ++end;
      const int slack = int(visual.back().size() + end - k) * (1 + maxPx / 8);
      return lineW + wordW[k] > wrap - slack && drawnWidth(visual.back(), k, end) > wrap;
    };

    for (size_t k = 0; k < tokens.size(); ++k) {
      Token t = tokens[k];
      if (wrap > 0 && !t.space) {
        const bool wordStart = k == 0 || tokens[k - 1].space;
        if (wordStart && lineW > 0 && overflows(k)) {
          while (!visual.back().empty() && visual.back().back().space) visual.back().pop_back();
          visual.emplace_back();
          lineW = 0;
        }
        if (lineW == 0 && t.w > wrap) {
          // A word wider than the line: break it between code points.
          TTF_Font* f = fontOf(*t.run);
          std::string_view rest = t.text;
          while (!rest.empty()) {
            size_t take = 0, i = 0;
            while (i < rest.size()) {
              size_t next = i;
              decode(rest, next);
              if (take > 0 && textWidth(f, std::string(rest.substr(0, next))) > wrap) break;
              take = next;
              i = next;
            }
            Token part{std::string(rest.substr(0, take)), t.run, false, 0,
                       t.at + (t.text.size() - rest.size())};
            part.w = textWidth(f, part.text);
            rest.remove_prefix(take);
            visual.back().push_back(part);
            lineW = part.w;
            if (!rest.empty()) {
              visual.emplace_back();
              lineW = 0;
            }
          }
          continue;
        }
      }
      if (wrap > 0 && t.space && lineW == 0 && visual.size() > 1) continue;  // leading space
      visual.back().push_back(t);
      lineW += t.w;
    }
    if (wrap > 0)
      while (!visual.back().empty() && visual.back().back().space) visual.back().pop_back();

    size_t end = 0;  // where the previous visual line stopped
    for (auto& vl : visual) {
      Line line;
      line.logical = li;
      line.from = vl.empty() ? end : vl.front().at;
      line.to = vl.empty() ? end : vl.back().at + vl.back().text.size();
      end = line.to;
      // Merge neighbours of one style into pieces.
      for (const Token& t : vl) addToPieces(line.pieces, t, style.scale);
      int x = 0;
      for (Piece& p : line.pieces) {
        TTF_Font* f = fc.get(p.px, p.bold, 0);
        p.x = x;
        p.w = textWidth(f, p.text);
        x += p.w;
        if (f) {
          line.ascent = std::max(line.ascent, TTF_FontAscent(f));
          line.height = std::max(line.height, TTF_FontLineSkip(f));
        }
      }
      line.width = x;
      if (line.pieces.empty()) {
        // An empty line is as tall as the size in force where it is.
        int px = pixels(lrun.empty() ? style.size : lrun.front()->size, style.scale);
        if (TTF_Font* f = fc.get(px, style.bold, 0)) {
          line.ascent = TTF_FontAscent(f);
          line.height = TTF_FontLineSkip(f);
        } else {
          line.height = px;
        }
      }
      out.lines.push_back(std::move(line));
    }
  }
  int maxW = 0, h = 0;
  size_t keep = 0;
  for (const Line& l : out.lines) {
    if (h + l.height > kMaxPictureHeight) break;
    maxW = std::max(maxW, std::min(l.width, kMaxPictureWidth));
    h += l.height;
    ++keep;
  }
  out.lines.resize(keep);
  out.width = (wrap > 0 ? wrap : maxW) + 2 * out.outline;
  out.height = h + 2 * out.outline;
  if (out.lines.empty()) out.width = out.height = 0;
  return out;
}

// Straight-alpha "over" of a rendered surface onto the texture, the surface's own colour
// replaced by `color` (the surface is rendered white: coverage is its alpha).
// Character boxes of a glinted piece: x bounds (pixels from the piece's start) of each
// character, and the corner weights of the glint.
struct Glint {
  std::vector<int> bounds;  // size = characters + 1
  Color color;
  std::array<float, 4> corners;  // top-left, top-right, bottom-right, bottom-left
};

// Straight-alpha "over" of a rendered surface onto the texture, the surface's own colour
// replaced by `color` (the surface is rendered white: coverage is its alpha).
void blend(Texture& dst, SDL_Surface* src, int ox, int oy, Color color,
           const Glint* glint = nullptr) {
  SDL_Surface* s = src;
  SDL_Surface* converted = nullptr;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    s = converted;
  }
  SDL_LockSurface(s);
  auto& px = dst.pixels();
  const int W = dst.width(), H = dst.height();
  for (int y = 0; y < s->h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= H) continue;
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      size_t(y) * s->pitch);
    const float v = (y + 0.5f) / float(s->h);
    size_t g = 0;
    for (int x = 0; x < s->w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= W) continue;
      unsigned cov = row[x] >> 24;
      if (cov == 0) continue;
      Color c = color;
      if (glint && glint->bounds.size() > 1) {
        while (g + 2 < glint->bounds.size() && x >= glint->bounds[g + 1]) ++g;
        const int b0 = glint->bounds[g], b1 = std::max(b0 + 1, glint->bounds[g + 1]);
        const float u = std::clamp((x + 0.5f - b0) / float(b1 - b0), 0.f, 1.f);
        const auto& k = glint->corners;
        const float w =
            k[0] * (1 - u) * (1 - v) + k[1] * u * (1 - v) + k[2] * u * v + k[3] * (1 - u) * v;
        auto lerp8 = [w](std::uint8_t a, std::uint8_t b) {
          return static_cast<std::uint8_t>(std::lround(a + (float(b) - a) * w));
        };
        c = {lerp8(color.r, glint->color.r), lerp8(color.g, glint->color.g),
             lerp8(color.b, glint->color.b), lerp8(color.a, glint->color.a)};
      }
      unsigned sa = cov * c.a / 255;
      if (sa == 0) continue;
      std::uint8_t* d = &px[(size_t(dy) * W + dx) * 4];
      unsigned da = d[3];
      unsigned oa = sa + da * (255 - sa) / 255;
      if (oa == 0) continue;
      auto mix = [&](unsigned sc, unsigned dc) {
        return static_cast<std::uint8_t>((sc * sa + dc * da * (255 - sa) / 255) / oa);
      };
      d[0] = mix(c.r, d[0]);
      d[1] = mix(c.g, d[1]);
      d[2] = mix(c.b, d[2]);
      d[3] = static_cast<std::uint8_t>(oa);
    }
  }
  SDL_UnlockSurface(s);
  if (converted) SDL_FreeSurface(converted);
}

TexturePtr draw(const Layout& lay, const Style& style) {
  if (lay.width <= 0 || lay.height <= 0) return nullptr;
  auto tex = std::make_shared<Texture>(lay.width, lay.height);
  FontCache& fc = fonts();
  const int o = lay.outline;
  const int inner = lay.width - 2 * o;
  const SDL_Color white{255, 255, 255, 255};
  int y = o;
  for (const Line& line : lay.lines) {
    int x0 = o;
    if (style.align == Align::Center)
      x0 += (inner - line.width) / 2;
    else if (style.align == Align::Right)
      x0 += inner - line.width;
    for (const Piece& p : line.pieces) {
      if (p.text.empty()) continue;
      TTF_Font* f = fc.get(p.px, p.bold, 0);
      if (!f) continue;
      const int top = y + line.ascent - TTF_FontAscent(f);
      if (o > 0) {
        if (TTF_Font* of = fc.get(p.px, p.bold, o)) {
          Color oc = style.outlineColor;
          oc.a = static_cast<std::uint8_t>(oc.a * p.color.a / 255);
          if (SDL_Surface* s = TTF_RenderUTF8_Blended(of, p.text.c_str(), white)) {
            blend(*tex, s, x0 + p.x - o, top - o, oc);
            SDL_FreeSurface(s);
          }
        }
      }
      std::optional<Glint> glint;
      if (style.glint) {
        glint.emplace();
        glint->color = style.glintColor;
        glint->corners = style.glintCorners;
        glint->bounds.push_back(0);
        for (size_t i = 0; i < p.text.size();) {
          decode(p.text, i);
          glint->bounds.push_back(textWidth(f, p.text.substr(0, i)));
        }
      }
      if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, p.text.c_str(), white)) {
        blend(*tex, s, x0 + p.x, top, p.color, glint ? &*glint : nullptr);
        SDL_FreeSurface(s);
      }
    }
    y += line.height;
  }
  tex->touch();
  return tex;
}

// ---------------------------------------------------------------- cache

constexpr size_t kCacheCapacity = 512;

struct LabelCache {
  std::list<std::pair<std::string, TexturePtr>> order;  // most recent first
  std::unordered_map<std::string, decltype(order)::iterator> index;
};

LabelCache& cache() {
  static LabelCache c;
  return c;
}

std::string cacheKey(std::string_view rich, const Style& s) {
  std::string k(rich);
  k.push_back('\0');
  auto add = [&](long v) {
    k += std::to_string(v);
    k.push_back(',');
  };
  add(s.size);
  add(s.color.r), add(s.color.g), add(s.color.b), add(s.color.a);
  add(static_cast<int>(s.align));
  add(s.wrapWidth);
  add(s.outline);
  add(s.outlineColor.r), add(s.outlineColor.g), add(s.outlineColor.b), add(s.outlineColor.a);
  add(s.outlineWidth);
  add(s.bold);
  add(std::lround(s.scale * 10000));
  add(s.rich);
  if (s.glint) {
    add(s.glintColor.r), add(s.glintColor.g), add(s.glintColor.b), add(s.glintColor.a);
    for (float c : s.glintCorners) add(std::lround(c * 1000));
  }
  return k;
}

}  // namespace

char32_t nextCodePoint(std::string_view utf8, size_t& i) {
  return decode(utf8, i);
}

bool parseColor(std::string_view v, Color& out) {
  if (v.empty()) return false;
  if (v.front() == '#') {
    std::string_view h = v.substr(1);
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
    unsigned d[8];
    for (size_t i = 0; i < h.size(); ++i) {
      char c = h[i];
      if (c >= '0' && c <= '9')
        d[i] = unsigned(c - '0');
      else if (c >= 'a' && c <= 'f')
        d[i] = unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d[i] = unsigned(c - 'A' + 10);
      else
        return false;
    }
    auto b = [](unsigned x) { return static_cast<std::uint8_t>(x); };
    if (h.size() <= 4) {
      out = {b(d[0] * 17), b(d[1] * 17), b(d[2] * 17), b(h.size() == 4 ? d[3] * 17 : 255)};
    } else {
      out = {b(d[0] * 16 + d[1]), b(d[2] * 16 + d[3]), b(d[4] * 16 + d[5]),
             b(h.size() == 8 ? d[6] * 16 + d[7] : 255)};
    }
    return true;
  }
  static const std::unordered_map<std::string, Color> named = {
      {"black", {0, 0, 0, 255}},           {"white", {255, 255, 255, 255}},
      {"red", {255, 0, 0, 255}},           {"green", {0, 128, 0, 255}},
      {"lime", {0, 255, 0, 255}},          {"blue", {0, 0, 255, 255}},
      {"yellow", {255, 255, 0, 255}},      {"cyan", {0, 255, 255, 255}},
      {"aqua", {0, 255, 255, 255}},        {"magenta", {255, 0, 255, 255}},
      {"fuchsia", {255, 0, 255, 255}},     {"orange", {255, 165, 0, 255}},
      {"purple", {128, 0, 128, 255}},      {"brown", {165, 42, 42, 255}},
      {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},
      {"silver", {192, 192, 192, 255}},    {"navy", {0, 0, 128, 255}},
      {"teal", {0, 128, 128, 255}},        {"olive", {128, 128, 0, 255}},
      {"maroon", {128, 0, 0, 255}},        {"darkblue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"gold", {255, 215, 0, 255}},
      {"transparent", {0, 0, 0, 0}},
  };
  auto it = named.find(lower(v));
  if (it == named.end()) return false;
  out = it->second;
  return true;
}

std::vector<Run> parse(std::string_view rich, int baseSize, Color baseColor) {
  return parseRuns(rich, baseSize, baseColor, true, false);
}

std::string plain(std::string_view rich) {
  std::string out;
  for (const Run& r : parseRuns(rich, 36, {}, true, false)) {
    if (r.lineBreak) out.push_back('\n');
    out += r.text;
  }
  return out;
}

TexturePtr render(std::string_view rich, const Style& style) {
  fonts().trim();
  LabelCache& c = cache();
  std::string key = cacheKey(rich, style);
  if (auto it = c.index.find(key); it != c.index.end()) {
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->second;
  }
  TexturePtr tex = draw(layout(rich, style), style);
  if (!tex) return nullptr;
  c.order.emplace_front(key, tex);
  c.index[key] = c.order.begin();
  while (c.order.size() > kCacheCapacity) {
    c.index.erase(c.order.back().first);
    c.order.pop_back();
  }
  return tex;
}

Vec2 measure(std::string_view rich, const Style& style) {
  fonts().trim();
  Layout l = layout(rich, style);
  return {float(l.width), float(l.height)};
}

float prefixWidth(std::string_view literal, size_t codePoints, const Style& style) {
  size_t end = literal.find('\n');
  if (end != std::string_view::npos) literal = literal.substr(0, end);
  size_t bytes = byteOffset(literal, codePoints);
  fonts().trim();
  TTF_Font* f = fonts().get(pixels(style.size, style.scale), style.bold, 0);
  return float(textWidth(f, std::string(literal.substr(0, bytes))));
}

CaretPlace caretPlace(std::string_view literal, size_t index, const Style& style) {
  CaretPlace out;
  fonts().trim();
  TTF_Font* f = fonts().get(pixels(style.size, style.scale), style.bold, 0);
  if (!f) return out;
  out.lineHeight = float(TTF_FontLineSkip(f));
  // The lines are those render() draws for the text shown as written.
  Style shown = style;
  shown.rich = false;
  const Layout lay = layout(literal, shown);
  const size_t caret = byteOffset(literal, index);
  // The caret's logical line and its place in that line's text.
  size_t logical = 0, lineStart = 0;
  for (size_t i = 0; i < caret; ++i)
    if (literal[i] == '\n') ++logical, lineStart = i + 1;
  const size_t lineEnd = std::min(literal.find('\n', lineStart), literal.size());
  const size_t at = caret - lineStart;
  // The last visual line of that logical line that starts at or before the caret.
  const Line* line = nullptr;
  bool last = false;
  for (size_t k = 0; k < lay.lines.size(); ++k) {
    const Line& l = lay.lines[k];
    if (l.logical != logical || (line && l.from > at)) continue;
    line = &l;
    out.line = int(k);
    last = k + 1 == lay.lines.size() || lay.lines[k + 1].logical != logical;
  }
  const int inner = lay.width - 2 * lay.outline;
  float x0 = float(lay.outline);
  const int lineW = line ? line->width : 0;
  if (style.align == Align::Center)
    x0 += float(inner - lineW) / 2;
  else if (style.align == Align::Right)
    x0 += float(inner - lineW);
  if (!line) {
    out.x = x0;
    return out;
  }
  // Spaces typed at the end of a logical line are shown by the caret only.
  const size_t to = last ? lineEnd - lineStart : line->to;
  const size_t from = lineStart + line->from;
  out.x = x0 + float(textWidth(f, std::string(literal.substr(
                                      from, lineStart + std::clamp(at, line->from, to) - from))));
  return out;
}

size_t openFonts() {
  return fonts().fonts.size();
}

size_t cachedLabels() {
  return cache().order.size();
}

void clearCache() {
  cache().order.clear();
  cache().index.clear();
}

bool fontAvailable() {
  return fonts().get(16, false, 0) != nullptr;
}

size_t codePointCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    decode(s, i);
    ++n;
  }
  return n;
}

size_t byteOffset(std::string_view s, size_t index) {
  size_t i = 0;
  for (size_t n = 0; n < index && i < s.size(); ++n) decode(s, i);
  return i;
}

}  // namespace eng::text
