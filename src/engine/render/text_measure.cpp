/*
 * Sizes blocks of text with SDL_ttf's own widths, rendering no glyph. StartTextMeasure stores two
 * font paths and installs Measure through SetTextMeasure; Measure then opens each size and weight
 * on first use through FontAt and keeps it in one table shared by the whole process. Starting
 * again first closes that table, so fonts from old paths can't answer for new ones.
 */
#include "engine/render/text_measure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/ui/text_fit.h"

namespace sluice {
namespace {

struct Fonts {
  std::string regular, bold;
  std::map<std::pair<int, bool>, TTF_Font*> open;
};

Fonts& Shared() {
  static Fonts fonts;
  return fonts;
}

TTF_Font* FontAt(int pixels, bool bold) {
  Fonts& f = Shared();
  // A failed open stays in the table as null, so a missing font is tried once per size and weight
  // until StopTextMeasure empties it.
  auto [it, added] = f.open.try_emplace({pixels, bold}, nullptr);
  if (added) it->second = TTF_OpenFont((bold ? f.bold : f.regular).c_str(), pixels);
  return it->second;
}

int Width(TTF_Font* font, const std::string& s) {
  int w = 0;
  if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, nullptr);
  return w;
}

TextExtent Measure(std::string_view text, float size, bool bold, float wrapWidth, float outline) {
  TTF_Font* font = FontAt(std::clamp(static_cast<int>(std::lround(size)), 1, 1024), bold);
  if (!font) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    if (wrapWidth <= 0) {
      line.assign(paragraph);
    } else {
      size_t at = 0;
      while (at <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        std::string longer = line;
        if (!line.empty()) longer += ' ';
        longer.append(paragraph.substr(at, space - at));
        // A line's first word is taken however wide it is, so a word wider than wrapWidth gets a
        // line of its own.
        if (line.empty() || Width(font, longer) <= wrapWidth) {
          line.swap(longer);
        } else {
          widest = std::max(widest, Width(font, line));
          ++lines;
          line.assign(paragraph.substr(at, space - at));
        }
        at = space + 1;
      }
    }
    widest = std::max(widest, Width(font, line));
    ++lines;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The last line counts its em, not the font's whole height: the room kept for accents and descenders
  // may stand out of a tight box.
  const int height = TTF_FontLineSkip(font) * (lines - 1) + std::clamp(static_cast<int>(std::lround(size)), 1, 1024);
  // With size 20, a line skip of 24, three lines and an outline of 2, the height is 24 * 2 + 20 +
  // 4 = 72.
  return {static_cast<float>(widest) + 2 * outline, static_cast<float>(height) + 2 * outline};
}

}  // namespace

void StartTextMeasure(const std::filesystem::path& regular, const std::filesystem::path& bold) {
  StopTextMeasure();
  Shared().regular = regular.string();
  Shared().bold = bold.string();
  SetTextMeasure(&Measure);
}

void StopTextMeasure() {
  // The measure goes first, so nothing can ask it for a font that is being closed.
  SetTextMeasure(nullptr);
  for (auto& [key, font] : Shared().open)
    if (font) TTF_CloseFont(font);
  Shared().open.clear();
}

}  // namespace sluice
