// Rendered strings kept as textures across frames, least recently used dropped first, so a steady frame
// never rasterises text again. A string is wrapped into lines (at "\n" and, given a width, between
// words) and each line is one texture, with an outline texture below it when asked for. Fonts are opened
// per pixel size and outline and cached the same way. Once the cache is full, a string seen for the first
// time reuses the slot, key and buffers of the one it drops: numbers that change every frame allocate
// nothing here (SDL_ttf's own surfaces and textures aside).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace sluice {

class TextCache {
 public:
  struct Style {
    int pixelSize = 32;
    bool bold = false;
    SDL_Color color{255, 255, 255, 255};  // alpha is left to the caller's alpha mod
    int wrapWidth = 0;                    // pixels; 0 breaks lines only at "\n"
    int align = 1;                        // of lines within the block: 0 left, 1 centre, 2 right
    int outline = 0;                      // pixels
    SDL_Color outlineColor{0, 0, 0, 255};  // alpha, too, is left to the caller
  };
  // One texture of the block, at its offset from the block's top-left corner.
  struct Piece {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool outline = false;  // drawn in the outline colour's alpha, not the text's
  };
  struct Entry {
    std::vector<Piece> pieces;  // outlines before the fills they frame
    int width = 0, height = 0;
  };

  TextCache(SDL_Renderer* renderer, size_t capacity = 256, size_t fontCapacity = 24);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  void SetFonts(std::filesystem::path regular, std::filesystem::path bold);
  // The textures for `text` in `style`; null when the font is missing or the text renders to nothing.
  const Entry* Get(const std::string& text, const Style& style);
  void Clear();

  int Renders() const { return renders_; }  // strings rasterised since creation
  size_t Size() const { return used_; }

 private:
  struct Slot {
    std::string key;
    size_t hash = 0;
    Entry entry;
    int newer = -1, older = -1;  // neighbours in the recency order
  };
  struct FontSlot {
    uint32_t key;
    TTF_Font* font;
    uint64_t lastUse;
  };
  struct Line {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int width = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold, int outline);
  bool Render(const std::string& text, const Style& style, Entry& out);
  void WrapLines(TTF_Font* font, const std::string& text, int width);
  std::string& NextLine();
  static void Destroy(Entry& entry);
  // The open-addressed index from key to slot (linear probing, -1 for empty).
  int Find(const std::string& key, size_t hash) const;
  void Index(int slot);
  void Unindex(int slot);
  // The recency order: newest first.
  void Unlink(int slot);
  void PushNewest(int slot);

  SDL_Renderer* renderer_;
  size_t capacity_, fontCapacity_;
  std::string regular_, bold_;
  std::vector<Slot> slots_;  // all made up front: an entry never moves
  size_t used_ = 0;          // slots holding a string
  int newest_ = -1, oldest_ = -1;
  std::vector<int> table_;  // a power of two, at least twice the capacity
  std::vector<FontSlot> fonts_;
  uint64_t fontClock_ = 0;
  std::unordered_set<std::string> missingFonts_;  // reported once, never retried
  int renders_ = 0;
  // Buffers kept across calls: the look-up key, a fresh render and the wrapped lines.
  std::string key_;
  Entry fresh_;
  std::vector<std::string> lineTexts_;
  size_t lineCount_ = 0;
  std::string line_, longer_;
  std::vector<Line> lines_;
};

}  // namespace sluice
