// The text cache keeps the most recently used strings and drops the stalest, through any churn of
// labels such as the changing numbers on the mini-game's balls.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <list>
#include <string>

#include "engine/render/text_cache.h"
#include "engine/render/video.h"

namespace sluice {
namespace {

class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_TRUE(surface_) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(renderer_) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(TextCacheTest, AHitKeepsAStringAndTheStalestGoesFirst) {
  TextCache cache(renderer_, 4);
  cache.SetFonts(kRegularFontPath, kBoldFontPath);
  const TextCache::Style style;
  const TextCache::Entry* zero = cache.Get("0", style);
  ASSERT_TRUE(zero);
  for (const char* text : {"1", "2", "3"}) ASSERT_TRUE(cache.Get(text, style));
  EXPECT_EQ(cache.Renders(), 4);
  EXPECT_EQ(cache.Get("0", style), zero) << "a hit returns the same entry";
  ASSERT_TRUE(cache.Get("4", style));  // drops "1", the stalest
  EXPECT_EQ(cache.Renders(), 5);
  for (const char* text : {"0", "2", "3", "4"}) ASSERT_TRUE(cache.Get(text, style));
  EXPECT_EQ(cache.Renders(), 5) << "the four most recent strings are all kept";
  ASSERT_TRUE(cache.Get("1", style));
  EXPECT_EQ(cache.Renders(), 6);
  EXPECT_EQ(cache.Size(), 4u);
}

// Labels come and go in an uneven pattern, at two sizes; the cache must render exactly when a plain
// least-recently-used list of the same capacity misses.
TEST_F(TextCacheTest, ChurnOfChangingNumbersMatchesALeastRecentlyUsedList) {
  constexpr size_t kCapacity = 8;
  TextCache cache(renderer_, kCapacity);
  cache.SetFonts(kRegularFontPath, kBoldFontPath);
  std::list<std::string> model;  // most recent first
  int expectedRenders = 0;
  uint32_t state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1664525u + 1013904223u;
    const int value = static_cast<int>((state >> 8) % 40);
    TextCache::Style style;
    style.pixelSize = (state >> 20) % 2 ? 20 : 24;
    style.outline = (state >> 21) % 2;
    const std::string text = std::to_string(value);
    const std::string key = text + "/" + std::to_string(style.pixelSize) + "/" + std::to_string(style.outline);
    auto found = std::find(model.begin(), model.end(), key);
    if (found != model.end()) {
      model.erase(found);
    } else {
      ++expectedRenders;
      if (model.size() == kCapacity) model.pop_back();
    }
    model.push_front(key);
    ASSERT_TRUE(cache.Get(text, style)) << key;
    ASSERT_EQ(cache.Renders(), expectedRenders) << "after " << key << " at step " << i;
  }
}

}  // namespace
}  // namespace sluice
