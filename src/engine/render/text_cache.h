// Rendered strings kept as textures across frames, least recently used dropped first, so a steady frame
// never rasterises text again. A string is wrapped into lines (at "\n" and, given a width, between
// words) and each line is one texture, with an outline texture below it when asked for. Fonts are opened
// per pixel size and outline and cached the same way.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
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
  size_t Size() const { return entries_.size(); }

 private:
  struct Slot {
    std::string key;
    Entry entry;
  };
  struct FontSlot {
    uint32_t key;
    TTF_Font* font;
  };
  TTF_Font* Font(int pixelSize, bool bold, int outline);
  bool Render(const std::string& text, const Style& style, Entry& out);
  static void Destroy(Entry& entry);

  SDL_Renderer* renderer_;
  size_t capacity_, fontCapacity_;
  std::filesystem::path regular_, bold_;
  std::list<Slot> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Slot>::iterator> index_;
  std::list<FontSlot> fonts_;
  std::unordered_map<uint32_t, std::list<FontSlot>::iterator> fontIndex_;
  std::unordered_set<std::string> missingFonts_;  // reported once, never retried
  int renders_ = 0;
  std::string key_;  // the look-up key, built in place
};

}  // namespace sluice
