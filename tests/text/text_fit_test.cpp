/*
 * Checks how FitText chooses a size and wrapping for a text in a box, then how GlyphCount counts
 * characters. FitText measures through a function set with SetTextMeasure, so the fixture installs
 * a fake whose widths can be worked out by hand, and removes it after each test. The test without
 * fonts relies on that removal.
 */
#include "engine/ui/text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sluice {
namespace {

// Every glyph half the size wide and a line 1.2 sizes high; words wrap at spaces the way the fonts' measure does.
TextExtent FakeMeasure(std::string_view text, float size, bool, float wrapWidth, float outline) {
  const float glyph = size * 0.5f;
  int lines = 1;
  float widest = 0, line = 0;
  size_t at = 0;
  // Running up to and including the end gives a trailing space an empty last word, so the space
  // still adds its width.
  while (at <= text.size()) {
    const size_t space = std::min(text.find(' ', at), text.size());
    const float word = static_cast<float>(space - at) * glyph;
    const float longer = line > 0 ? line + glyph + word : word;
    // A word alone on its line is never broken, even if it is too wide. At size 100 and wrap width
    // 300, "abcde fghij" would need 550, so it becomes two lines, 250 wide and 240 high.
    if (line > 0 && wrapWidth > 0 && longer > wrapWidth) {
      widest = std::max(widest, line);
      ++lines;
      line = word;
    } else {
      line = longer;
    }
    at = space + 1;
  }
  widest = std::max(widest, line);
  return {widest + 2 * outline, size * 1.2f * static_cast<float>(lines) + 2 * outline};
}

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTextMeasure(&FakeMeasure); }
  void TearDown() override { SetTextMeasure(nullptr); }
};

TEST_F(TextFitTest, ShrinksOnOneLineThenWrapsThenGivesUpAtTheFloor) {
  struct Case {
    const char* name;
    const char* text;
    float boxW, boxH;
    bool canWrap;
    float size;  // expected
    // wrapped is true in the first case although the text takes one line, so it does not mean that
    // a break happened.
    bool wrapped, fits;
  } cases[] = {
      // 10 glyphs of 50 = 500 wide, 120 high.
      {"fits as written", "abcdefghij", 520, 130, true, 100, true, true},
      {"too wide: shrinks on one line", "abcdefghij", 400, 130, true, 79, false, true},
      {"too wide for the floor: wraps at full size", "abcde fghij", 300, 260, true, 100, true, true},
      {"wraps at a smaller size when two lines are too high", "abcde fghij", 270, 210, true, 88, true, true},
      {"no wrapping allowed: floor and overflow", "abcde fghij", 300, 260, false, 70, false, false},
      {"nothing fits: the floor, wrapped, overflowing", "abcdefghijklmnopqrst", 300, 90, true, 70, true, false},
  };
  for (const Case& c : cases) {
    TextFitRequest request;
    request.text = c.text;
    // No floor is given, so it is 70 % of this size. At 70, "abcde fghij" is still 385 wide on one
    // line, too much for a box of 300.
    request.size = 100;
    request.boxWidth = c.boxW;
    request.boxHeight = c.boxH;
    request.canWrap = c.canWrap;
    const TextFit fit = FitText(request);
    EXPECT_NEAR(fit.size, c.size, 0.01f) << c.name;
    EXPECT_EQ(fit.wrapped, c.wrapped) << c.name;
    EXPECT_EQ(fit.fits, c.fits) << c.name;
    // An overflowing text is wider than its box by design, so the width is checked just for those
    // that fit.
    if (c.fits) {
      EXPECT_LE(fit.extent.width, c.boxW + 2) << c.name;
    }
  }
}

TEST_F(TextFitTest, AnOutlineCountsTowardsTheBox) {
  TextFitRequest request;
  request.text = "abcdefghij";  // 500 wide at 100
  request.size = 100;
  request.boxWidth = 510;
  request.boxHeight = 200;
  EXPECT_EQ(FitText(request).size, 100);
  // The outline adds to both sides: 500 + 20 is over 510, so the size has to drop.
  request.outline = 10;
  EXPECT_LT(FitText(request).size, 100);
}

// Larger text starts from 125 and may shrink to the authored size's floor, 70.
TEST_F(TextFitTest, AGivenFloorLetsLargerTextShrinkToTheAuthoredFloor) {
  TextFitRequest request;
  request.text = "abcdefghij";  // 5 wide per size unit
  request.size = 125;
  request.boxWidth = 360;  // fits from 72
  request.boxHeight = 200;
  EXPECT_FALSE(FitText(request).fits);  // 70 % of 125 is 87.5: too wide
  // The floor is a size, not a share of the request: at 70 the text is 350 wide and fits 360.
  request.floor = 70;
  const TextFit fit = FitText(request);
  EXPECT_TRUE(fit.fits);
  EXPECT_LE(fit.size, 72);
  EXPECT_GE(fit.size, 70);
}

// Without the fixture no measure is set, so FitText keeps the size and reports a fit even for a 10
// by 10 box.
TEST(TextFitWithoutFontsTest, TextIsDrawnAsWritten) {
  TextFitRequest request;
  request.text = "a very long label in a tiny box";
  request.size = 60;
  request.boxWidth = 10;
  request.boxHeight = 10;
  const TextFit fit = FitText(request);
  EXPECT_EQ(fit.size, 60);
  EXPECT_TRUE(fit.fits);
}

}  // namespace
}  // namespace sluice

namespace sluice {
namespace {

TEST(GlyphCountTest, CountsCharactersNotBytes) {
  // In UTF-8 the check mark takes three bytes and "Żółw" seven, yet they count as 1 and 4. A space
  // counts as well.
  const std::pair<const char*, size_t> cases[] = {{"", 0}, {"S", 1}, {"\u2713", 1}, {"Żółw", 4}, {"Привет", 6}, {"a b", 3}};
  for (const auto& [text, count] : cases) EXPECT_EQ(GlyphCount(text), count) << text;
}

}  // namespace
}  // namespace sluice
