#include "engine/render/text_cache.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace sluice {
namespace {

// Lines of `text`: at every "\n", and between words where a line would pass `width` pixels (a word
// wider than that keeps a line of its own).
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (width <= 0) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t at = 0;
      while (at <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string word = paragraph.substr(at, space - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        int w = 0;
        TTF_SizeUTF8(font, longer.c_str(), &w, nullptr);
        if (w <= width || line.empty()) {
          line = longer;
        } else {
          lines.push_back(line);
          line = word;
        }
        at = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void AppendNumber(std::string& out, int value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<size_t>(std::max(length, 0)));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t fontCapacity)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacity)), fontCapacity_(std::max<size_t>(1, fontCapacity)) {}

TextCache::~TextCache() { Clear(); }

void TextCache::SetFonts(std::filesystem::path regular, std::filesystem::path bold) {
  Clear();
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  missingFonts_.clear();
}

void TextCache::Destroy(Entry& entry) {
  for (Piece& piece : entry.pieces) SDL_DestroyTexture(piece.texture);
  entry.pieces.clear();
}

void TextCache::Clear() {
  for (Slot& slot : entries_) Destroy(slot.entry);
  entries_.clear();
  index_.clear();
  for (FontSlot& slot : fonts_) TTF_CloseFont(slot.font);
  fonts_.clear();
  fontIndex_.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  const uint32_t key = static_cast<uint32_t>(pixelSize) << 9 | static_cast<uint32_t>(outline) << 1 | (bold ? 1u : 0u);
  if (auto found = fontIndex_.find(key); found != fontIndex_.end()) {
    fonts_.splice(fonts_.begin(), fonts_, found->second);
    return found->second->font;
  }
  const std::string path = (bold ? bold_ : regular_).string();
  if (missingFonts_.contains(path)) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    std::cerr << "sluice: cannot open font " << path << " (" << TTF_GetError() << "); text is not drawn\n";
    missingFonts_.insert(path);
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  if (fonts_.size() >= fontCapacity_) {
    TTF_CloseFont(fonts_.back().font);
    fontIndex_.erase(fonts_.back().key);
    fonts_.pop_back();
  }
  fonts_.push_front({key, font});
  fontIndex_[key] = fonts_.begin();
  return font;
}

bool TextCache::Render(const std::string& text, const Style& style, Entry& out) {
  TTF_Font* font = Font(style.pixelSize, style.bold, 0);
  if (!font) return false;
  // An outline font's glyphs are the fill's grown by `outline` on every side; the fill sits inset by it.
  const int outline = std::clamp(style.outline, 0, 255);
  TTF_Font* outlineFont = outline > 0 ? Font(style.pixelSize, style.bold, outline) : nullptr;
  if (outline > 0 && !outlineFont) return false;
  struct Line {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int width = 0;
  };
  const std::vector<std::string> texts = WrapLines(font, text, style.wrapWidth);
  std::vector<Line> lines(texts.size());
  const SDL_Color fillColor{style.color.r, style.color.g, style.color.b, 255};
  const SDL_Color edgeColor{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, 255};
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    lines[i].fill = TTF_RenderUTF8_Blended(font, texts[i].c_str(), fillColor);
    if (outlineFont) lines[i].edge = TTF_RenderUTF8_Blended(outlineFont, texts[i].c_str(), edgeColor);
    if (lines[i].fill) lines[i].width = lines[i].fill->w + 2 * outline;
    out.width = std::max(out.width, lines[i].width);
  }
  const int skip = TTF_FontLineSkip(font);
  out.height = skip * static_cast<int>(texts.size() - 1) + TTF_FontHeight(font) + 2 * outline;
  auto upload = [&](SDL_Surface* surface, int x, int y, bool isOutline) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    out.pieces.push_back({texture, x, y, surface->w, surface->h, isOutline});
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const int x = style.align == 0 ? 0 : style.align == 2 ? out.width - line.width : (out.width - line.width) / 2;
    const int y = skip * static_cast<int>(i);
    if (line.edge) upload(line.edge, x, y, true);
    if (line.fill) upload(line.fill, x + outline, y + outline, false);
    SDL_FreeSurface(line.edge);
    SDL_FreeSurface(line.fill);
  }
  return !out.pieces.empty();
}

const TextCache::Entry* TextCache::Get(const std::string& text, const Style& style) {
  if (text.empty() || style.pixelSize <= 0) return nullptr;
  // The key is built in a buffer kept across calls: a hit allocates nothing.
  std::string& key = key_;
  key.clear();
  AppendNumber(key, style.pixelSize);
  key += style.bold ? 'b' : 'r';
  key += static_cast<char>(style.color.r);
  key += static_cast<char>(style.color.g);
  key += static_cast<char>(style.color.b);
  if (style.wrapWidth > 0 || text.find('\n') != std::string::npos) {
    key += 'w';
    AppendNumber(key, style.wrapWidth);
    key += 'a';
    AppendNumber(key, style.align);
  }
  if (style.outline > 0) {
    key += 'o';
    AppendNumber(key, style.outline);
    key += static_cast<char>(style.outlineColor.r);
    key += static_cast<char>(style.outlineColor.g);
    key += static_cast<char>(style.outlineColor.b);
  }
  key += '|';
  key += text;
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->entry;
  }
  Entry entry;
  if (!Render(text, style, entry)) {
    Destroy(entry);
    return nullptr;
  }
  ++renders_;
  if (entries_.size() >= capacity_) {
    Destroy(entries_.back().entry);
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  entries_.push_front({key, std::move(entry)});
  index_[entries_.front().key] = entries_.begin();
  return &entries_.front().entry;
}

}  // namespace sluice
