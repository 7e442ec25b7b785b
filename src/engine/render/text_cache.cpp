#include "engine/render/text_cache.h"

#include <iostream>

namespace sluice {

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity, size_t fontCapacity)
    : renderer_(renderer), capacity_(std::max<size_t>(1, capacity)), fontCapacity_(std::max<size_t>(1, fontCapacity)) {}

TextCache::~TextCache() { Clear(); }

void TextCache::SetFonts(std::filesystem::path regular, std::filesystem::path bold) {
  Clear();
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  missingFonts_.clear();
}

void TextCache::Clear() {
  for (Slot& slot : entries_) SDL_DestroyTexture(slot.entry.texture);
  entries_.clear();
  index_.clear();
  for (FontSlot& slot : fonts_) TTF_CloseFont(slot.font);
  fonts_.clear();
  fontIndex_.clear();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const uint32_t key = static_cast<uint32_t>(pixelSize) << 1 | (bold ? 1u : 0u);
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
  if (fonts_.size() >= fontCapacity_) {
    TTF_CloseFont(fonts_.back().font);
    fontIndex_.erase(fonts_.back().key);
    fonts_.pop_back();
  }
  fonts_.push_front({key, font});
  fontIndex_[key] = fonts_.begin();
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, SDL_Color rgb) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  std::string key;
  key.reserve(text.size() + 16);
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += static_cast<char>(rgb.r);
  key += static_cast<char>(rgb.g);
  key += static_cast<char>(rgb.b);
  key += text;
  if (auto found = index_.find(key); found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->entry;
  }
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const Entry entry{texture, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  ++renders_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (entries_.size() >= capacity_) {
    SDL_DestroyTexture(entries_.back().entry.texture);
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  entries_.push_front({std::move(key), entry});
  index_[entries_.front().key] = entries_.begin();
  return &entries_.front().entry;
}

}  // namespace sluice
