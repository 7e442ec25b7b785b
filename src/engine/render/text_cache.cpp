/*
 * Turns strings into SDL textures through SDL_ttf and keeps them for reuse, dropping the least
 * recently used when full. Get packs the text and style into a key and looks it up in an
 * open-addressed table of slot numbers; the slots are also linked from newest to oldest. On a
 * miss, Render wraps the text and draws it into a spare entry, which is then swapped into a free
 * slot or the oldest one. Open fonts have a smaller cache of their own, ordered by a use counter.
 */
#include "engine/render/text_cache.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string_view>

namespace sluice {
namespace {

// Sixteen characters hold any 32-bit int with its sign and terminator; a failed conversion appends
// nothing.
void AppendNumber(std::string& out, int value) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", value);
  out.append(digits, static_cast<size_t>(std::max(length, 0)));
}

}  // namespace

// Both capacities are at least one, so a full cache has an oldest slot to give up.
TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t fontCapacity)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacity)), fontCapacity_(std::max<size_t>(1, fontCapacity)) {
  // Every slot is made here, with room for a one-line label and its outline, so filling the cache and
  // turning it over later allocate nothing per string.
  slots_.resize(capacity_);
  for (Slot& slot : slots_) {
    slot.key.reserve(32);
    slot.entry.pieces.reserve(2);
  }
  fresh_.pieces.reserve(2);
  // A power of two lets a mask replace the modulo, and at least twice the capacity leaves empty
  // cells, which end every probe. Capacity 100 gives 256 cells.
  size_t tableSize = 1;
  while (tableSize < 2 * capacity_) tableSize *= 2;
  table_.assign(tableSize, -1);
  fonts_.reserve(fontCapacity_);
}

// Must run while the renderer and SDL_ttf are still up, as it destroys textures and closes fonts.
TextCache::~TextCache() { Clear(); }

// Keys do not name the font file, so entries made with the old fonts have to go. Forgetting the
// missing fonts gives each path another try.
void TextCache::SetFonts(std::filesystem::path regular, std::filesystem::path bold) {
  Clear();
  regular_ = regular.string();
  bold_ = bold.string();
  missingFonts_.clear();
}

// Zeroing the size matters: Render only ever raises the width of the entry it is given.
void TextCache::Destroy(Entry& entry) {
  for (Piece& piece : entry.pieces) SDL_DestroyTexture(piece.texture);
  entry.pieces.clear();
  entry.width = entry.height = 0;
}

// Ends the life of every entry pointer handed out by Get. Old keys and hashes stay in the slots,
// but nothing in the table leads to them, and slots are handed out from 0 again.
void TextCache::Clear() {
  for (Slot& slot : slots_) {
    Destroy(slot.entry);
    slot.newer = slot.older = -1;
  }
  used_ = 0;
  std::fill(table_.begin(), table_.end(), -1);
  newest_ = oldest_ = -1;
  for (FontSlot& slot : fonts_) TTF_CloseFont(slot.font);
  fonts_.clear();
}

// Probes from the key's home cell to the first empty one. Comparing hashes first spares most
// string comparisons.
int TextCache::Find(const std::string& key, size_t hash) const {
  const size_t mask = table_.size() - 1;
  for (size_t at = hash & mask; table_[at] >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[static_cast<size_t>(table_[at])];
    if (slot.hash == hash && slot.key == key) return table_[at];
  }
  return -1;
}

// The slot's hash must be set already, and the slot must not be in the table yet.
void TextCache::Index(int slot) {
  const size_t mask = table_.size() - 1;
  size_t at = slots_[static_cast<size_t>(slot)].hash & mask;
  while (table_[at] >= 0) at = (at + 1) & mask;
  table_[at] = slot;
}

// The slot must be in the table under its present hash, or the search for its cell never ends; so
// this comes before the hash is overwritten.
void TextCache::Unindex(int slot) {
  const size_t mask = table_.size() - 1;
  size_t hole = slots_[static_cast<size_t>(slot)].hash & mask;
  while (table_[hole] != slot) hole = (hole + 1) & mask;
  table_[hole] = -1;
  // Later keys of the same run move back into the hole unless their home lies after it, so every key
  // stays reachable from its home without tombstones.
  for (size_t at = (hole + 1) & mask; table_[at] >= 0; at = (at + 1) & mask) {
    const size_t home = slots_[static_cast<size_t>(table_[at])].hash & mask;
    // The second form is for a run that wraps past the end. With 8 cells, hole 3 and a key at 5,
    // home 4 stays and home 3 moves; with hole 6 and a key at 1, homes 7, 0 and 1 stay.
    const bool homeInGap = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
    if (homeInGap) continue;
    table_[hole] = table_[at];
    table_[at] = -1;
    hole = at;
  }
}

// Only for a slot that is in the list: with no neighbours on record, both ends would be set to -1
// and the list lost.
void TextCache::Unlink(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  if (s.newer >= 0) slots_[static_cast<size_t>(s.newer)].older = s.older;
  else newest_ = s.older;
  if (s.older >= 0) slots_[static_cast<size_t>(s.older)].newer = s.newer;
  else oldest_ = s.newer;
  s.newer = s.older = -1;
}

// Expects an unlinked slot; in an empty list it becomes both ends.
void TextCache::PushNewest(int slot) {
  Slot& s = slots_[static_cast<size_t>(slot)];
  s.newer = -1;
  s.older = newest_;
  if (newest_ >= 0) slots_[static_cast<size_t>(newest_)].newer = slot;
  newest_ = slot;
  if (oldest_ < 0) oldest_ = slot;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  // Bold is bit 0, the outline bits 1 to 8 and the size the rest: size 32, bold, outline 2 gives
  // 16384 + 4 + 1 = 16389. An outline above 255 would run into the size, hence the clamp in
  // Render.
  const uint32_t key = static_cast<uint32_t>(pixelSize) << 9 | static_cast<uint32_t>(outline) << 1 | (bold ? 1u : 0u);
  for (FontSlot& slot : fonts_) {
    if (slot.key != key) continue;
    slot.lastUse = ++fontClock_;
    return slot.font;
  }
  const std::string& path = bold ? bold_ : regular_;
  // Failure is remembered by path, for every size, so the message is printed once and not on each
  // draw.
  if (missingFonts_.contains(path)) return nullptr;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    std::cerr << "sluice: cannot open font " << path << " (" << TTF_GetError() << "); text is not drawn\n";
    missingFonts_.insert(path);
    return nullptr;
  }
  if (outline > 0) TTF_SetFontOutline(font, outline);
  // The new font is open by now, so a failed open costs no cached one.
  if (fonts_.size() >= fontCapacity_) {
    auto stalest = std::min_element(fonts_.begin(), fonts_.end(),
                                    [](const FontSlot& a, const FontSlot& b) { return a.lastUse < b.lastUse; });
    TTF_CloseFont(stalest->font);
    *stalest = {key, font, ++fontClock_};
  } else {
    fonts_.push_back({key, font, ++fontClock_});
  }
  return font;
}

// Strings past lineCount_ are leftovers whose storage is used again.
std::string& TextCache::NextLine() {
  if (lineCount_ == lineTexts_.size()) lineTexts_.emplace_back();
  std::string& line = lineTexts_[lineCount_++];
  line.clear();
  return line;
}

// Lines of `text`: at every "\n", and between words where a line would pass `width` pixels (a word
// wider than that keeps a line of its own).
void TextCache::WrapLines(TTF_Font* font, const std::string& text, int width) {
  // At least one line always comes out, which the height in Render relies on. "a\n\nb" gives
  // three, the middle one empty.
  lineCount_ = 0;
  const std::string_view all(text);
  size_t start = 0;
  while (true) {
    const size_t end = all.find('\n', start);
    const std::string_view paragraph = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (width <= 0) {
      NextLine().assign(paragraph);
    } else {
      line_.clear();
      size_t at = 0;
      // The equal case gives an empty paragraph, or one that ends in a space, its last empty word.
      while (at <= paragraph.size()) {
        const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, space - at);
        longer_.assign(line_);
        if (!line_.empty()) longer_ += ' ';
        longer_ += word;
        int w = 0;
        // Measures the whole candidate line, not the sum of its words. At width 100, if "aa bb"
        // takes 90 and "aa bb cc" 140, "aa bb" is finished and "cc" starts the next line.
        TTF_SizeUTF8(font, longer_.c_str(), &w, nullptr);
        if (w <= width || line_.empty()) {
          line_.swap(longer_);
        } else {
          NextLine().assign(line_);
          line_.assign(word);
        }
        at = space + 1;
      }
      NextLine().assign(line_);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

// Expects `out` emptied by Destroy. True once at least one texture was made.
bool TextCache::Render(const std::string& text, const Style& style, Entry& out) {
  TTF_Font* font = Font(style.pixelSize, style.bold, 0);
  if (!font) return false;
  // An outline font's glyphs are the fill's grown by `outline` on every side; the fill sits inset by it.
  const int outline = std::clamp(style.outline, 0, 255);
  TTF_Font* outlineFont = outline > 0 ? Font(style.pixelSize, style.bold, outline) : nullptr;
  if (outline > 0 && !outlineFont) return false;
  WrapLines(font, text, style.wrapWidth);
  lines_.assign(lineCount_, Line{});
  // Alpha is fixed at 255 and is not part of the key, so a change of opacity needs no new render.
  const SDL_Color fillColor{style.color.r, style.color.g, style.color.b, 255};
  const SDL_Color edgeColor{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, 255};
  for (size_t i = 0; i < lineCount_; ++i) {
    const std::string& lineText = lineTexts_[i];
    // A blank line gets no texture but still takes up its row.
    if (lineText.empty()) continue;
    lines_[i].fill = TTF_RenderUTF8_Blended(font, lineText.c_str(), fillColor);
    if (outlineFont) lines_[i].edge = TTF_RenderUTF8_Blended(outlineFont, lineText.c_str(), edgeColor);
    if (lines_[i].fill) lines_[i].width = lines_[i].fill->w + 2 * outline;
    out.width = std::max(out.width, lines_[i].width);
  }
  const int skip = TTF_FontLineSkip(font);
  // The last line counts with its full height, the others with the line skip: three lines, skip
  // 20, height 22 and outline 2 give 40 + 22 + 4 = 66.
  out.height = skip * static_cast<int>(lineCount_ - 1) + TTF_FontHeight(font) + 2 * outline;
  auto upload = [&](SDL_Surface* surface, int x, int y, bool isOutline) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    out.pieces.push_back({texture, x, y, surface->w, surface->h, isOutline});
  };
  // A second pass, because alignment needs the width of the widest line. For a 60 pixel line in
  // 100, x is 0 for align 0, 40 for align 2 and 20 otherwise.
  for (size_t i = 0; i < lineCount_; ++i) {
    const Line& line = lines_[i];
    const int x = style.align == 0 ? 0 : style.align == 2 ? out.width - line.width : (out.width - line.width) / 2;
    const int y = skip * static_cast<int>(i);
    // The edge goes in before its fill, so pieces drawn in order put the fill on top.
    if (line.edge) upload(line.edge, x, y, true);
    if (line.fill) upload(line.fill, x + outline, y + outline, false);
    SDL_FreeSurface(line.edge);
    SDL_FreeSurface(line.fill);
  }
  return !out.pieces.empty();
}

// The result belongs to the cache and holds only until its slot is reused or the cache is cleared.
// Null means empty text, a size that is not positive or a failed render; failures are not stored,
// so the next call tries again.
const TextCache::Entry* TextCache::Get(const std::string& text, const Style& style) {
  if (text.empty() || style.pixelSize <= 0) return nullptr;
  // The key is built in a buffer kept across calls: a hit allocates nothing.
  std::string& key = key_;
  key.clear();
  AppendNumber(key, style.pixelSize);
  key += style.bold ? 'b' : 'r';
  // Colours go in as raw bytes of fixed length, so they need no separator.
  key += static_cast<char>(style.color.r);
  key += static_cast<char>(style.color.g);
  key += static_cast<char>(style.color.b);
  // A single unwrapped line is as wide as its entry, so alignment cannot change it; leaving it out
  // lets left and centred labels share one texture.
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
  const size_t hash = std::hash<std::string>{}(key);
  if (const int found = Find(key, hash); found >= 0) {
    Unlink(found);
    PushNewest(found);
    return &slots_[static_cast<size_t>(found)].entry;
  }
  Destroy(fresh_);
  // Rendering comes before any slot is given up, so a failure leaves the cached entries alone.
  if (!Render(text, style, fresh_)) {
    Destroy(fresh_);
    return nullptr;
  }
  ++renders_;
  int slot = oldest_;
  // Unused slots go first, in order; after that the oldest is taken out of the table and the list
  // while its old hash is still in place.
  if (used_ < capacity_) {
    slot = static_cast<int>(used_++);
  } else {
    Destroy(slots_[static_cast<size_t>(slot)].entry);
    Unindex(slot);
    Unlink(slot);
  }
  Slot& s = slots_[static_cast<size_t>(slot)];
  std::swap(s.entry, fresh_);  // the dropped entry's buffers serve the next render
  s.key.assign(key);
  s.hash = hash;
  Index(slot);
  PushNewest(slot);
  return &s.entry;
}

}  // namespace sluice
