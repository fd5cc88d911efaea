#include "engine/text/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_cache.h"
#include "engine/text/markup.h"

namespace eng::text {

using namespace detail;

int detail::pixels(int size, float scale) {
  const double px = double(size) * double(scale);
  if (!(px >= 1)) return 1;
  return static_cast<int>(std::lround(std::min(px, double(kMaxPixelSize))));
}

int detail::textWidth(TTF_Font* f, const std::string& s) {
  if (!f || s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

namespace {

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

}  // namespace

Layout detail::layout(std::string_view rich, const Style& style) {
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

}  // namespace eng::text
