// Rendered strings kept as textures across frames, least recently used dropped first, so a steady frame
// never rasterises text again. Fonts are opened per pixel size and cached the same way.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace sluice {

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  TextCache(SDL_Renderer* renderer, size_t capacity = 256, size_t fontCapacity = 16);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  void SetFonts(std::filesystem::path regular, std::filesystem::path bold);
  // The texture for `text` at `pixelSize`, coloured `rgb` (alpha is left to the caller's alpha mod);
  // null when the font is missing or the text renders to nothing.
  const Entry* Get(const std::string& text, int pixelSize, bool bold, SDL_Color rgb);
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
  TTF_Font* Font(int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  size_t capacity_, fontCapacity_;
  std::filesystem::path regular_, bold_;
  std::list<Slot> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Slot>::iterator> index_;
  std::list<FontSlot> fonts_;
  std::unordered_map<uint32_t, std::list<FontSlot>::iterator> fontIndex_;
  std::unordered_set<std::string> missingFonts_;  // reported once, never retried
  int renders_ = 0;
};

}  // namespace sluice
