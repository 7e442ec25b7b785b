// The headless back end draws real pixels with no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/video.h"
#include "pixels.h"

namespace sluice {
namespace {

using test::Rgb;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

bool Near(Rgb c, int r, int g, int b, int tolerance = 2) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class HeadlessVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Any attempt to start SDL video would now fail, so a working Video proves it never tried.
    setenv("SDL_VIDEODRIVER", "none-available", 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("sluice_render_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    unsetenv("SDL_VIDEODRIVER");
  }

  std::unique_ptr<Video> Open(int w = 540, int h = 960) {
    std::string error;
    auto video = Video::OpenHeadless(w, h, &error);
    EXPECT_TRUE(video) << error;
    return video;
  }
  test::Picture Capture(Video& video) {
    const auto file = dir_ / "frame.png";
    std::string error;
    EXPECT_TRUE(video.SavePng(file, &error)) << error;
    return test::LoadPng(file);
  }
  // What a back end that never drew before makes of `list`, against what `video` just drew: the pixels
  // that differ.
  int DifferingFromFresh(Video& video, const DrawList& list, Color clear) {
    auto fresh = Open();
    if (!fresh) return -1;
    fresh->Draw(list, clear);
    const test::Picture a = Capture(video), b = Capture(*fresh);
    if (a.argb.size() != b.argb.size()) return -1;
    int differing = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) differing += a.argb[i] != b.argb[i];
    return differing;
  }
  // Pixels in the box that differ from `background`.
  static int CountDifferent(const test::Picture& p, int x0, int y0, int x1, int y1, Rgb background) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) count += !Near(p.At(x, y), background.r, background.g, background.b, 8);
    }
    return count;
  }
  static DrawText Label(std::string text, Vec2 at, float size, Color color, TextAlign align = TextAlign::Center) {
    DrawText label;
    label.text = std::move(text);
    label.position = at;
    label.size = size;
    label.color = color;
    label.align = align;
    return label;
  }

  std::filesystem::path dir_;
};

TEST_F(HeadlessVideoTest, RedLeftHalfLandsOnTheLeftHalfOfThePng) {
  auto video = Open();
  ASSERT_TRUE(video);
  EXPECT_EQ(video->LogicalSize(), Vec2(1080, 1920));
  DrawList list;
  list.FillRect({0, 0, 540, 1920}, kRed);
  video->Draw(list, kBlue);
  const test::Picture p = Capture(*video);
  ASSERT_EQ(p.width, 540);
  ASSERT_EQ(p.height, 960);
  for (int y : {0, 480, 959}) {
    EXPECT_TRUE(Near(p.At(0, y), 255, 0, 0)) << y;
    EXPECT_TRUE(Near(p.At(268, y), 255, 0, 0)) << y;
    EXPECT_TRUE(Near(p.At(272, y), 0, 0, 255)) << y;
    EXPECT_TRUE(Near(p.At(539, y), 0, 0, 255)) << y;
  }
}

TEST_F(HeadlessVideoTest, AWiderOutputShowsAWiderLogicalScreenWithNoBars) {
  auto video = Open(600, 960);  // wider than 9:16: 1920 logical pixels high, 1200 wide
  ASSERT_TRUE(video);
  EXPECT_EQ(video->LogicalSize(), Vec2(1200, 1920));
  EXPECT_FLOAT_EQ(video->Mapping().scale, 0.5f);
  DrawList list;
  list.FillRect({1100, 0, 100, 1920}, kRed);  // the right edge of the logical screen
  video->Draw(list, kBlue);
  const test::Picture p = Capture(*video);
  EXPECT_TRUE(Near(p.At(2, 480), 0, 0, 255));  // the background reaches the output's edge
  EXPECT_TRUE(Near(p.At(540, 480), 0, 0, 255));
  EXPECT_TRUE(Near(p.At(560, 480), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(599, 480), 255, 0, 0));
}

TEST_F(HeadlessVideoTest, TrianglesBlendByTheirAlpha) {
  auto video = Open();
  ASSERT_TRUE(video);
  DrawList list;
  list.FillRect({0, 0, 1080, 1920}, Color{1, 1, 1, 0.5f});
  video->Draw(list, kBlack);
  const Rgb c = Capture(*video).At(270, 480);
  EXPECT_TRUE(Near(c, 128, 128, 128, 3)) << c.r << " " << c.g << " " << c.b;
}

TEST_F(HeadlessVideoTest, EachTriangleCommandIsOneGeometryCall) {
  auto video = Open();
  ASSERT_TRUE(video);
  DrawList list;
  list.FillRect({0, 0, 100, 100}, kRed);
  list.FillCircle({500, 500}, 50, kRed);
  list.AddText(Label("split", {540, 960}, 40, kRed));
  list.StrokeCircle({500, 500}, 80, 4, kRed);
  video->Draw(list, kBlack);
  EXPECT_EQ(video->Stats().geometryCalls, 2);
  EXPECT_EQ(video->Stats().frames, 1);
}

TEST_F(HeadlessVideoTest, TextDrawsAroundItsAnchorAndIsCachedAcrossFrames) {
  auto video = Open();
  ASSERT_TRUE(video);
  DrawList list;
  list.AddText(Label("LEVEL 12", {540, 400}, 80, Color{1, 1, 1, 1}));
  list.AddText(Label("Settings", {100, 1500}, 60, Color{1, 1, 0, 1}, TextAlign::Left));
  video->Draw(list, kBlack);
  EXPECT_EQ(video->Stats().textRenders, 2);
  const test::Picture p = Capture(*video);
  // Centred at x 270, y 200 in pixels; left-aligned from x 50, centred on y 750.
  EXPECT_GT(CountDifferent(p, 170, 180, 370, 220, {0, 0, 0}), 100);
  EXPECT_GT(CountDifferent(p, 50, 735, 200, 765, {0, 0, 0}), 100);
  EXPECT_EQ(CountDifferent(p, 0, 0, 540, 150, {0, 0, 0}), 0);
  EXPECT_EQ(CountDifferent(p, 0, 800, 40, 960, {0, 0, 0}), 0);

  video->Draw(list, kBlack);
  EXPECT_EQ(video->Stats().textRenders, 2) << "a steady frame must reuse its rendered strings";

  DrawList faded;
  faded.AddText(Label("LEVEL 12", {540, 400}, 80, Color{1, 1, 1, 0.3f}));
  faded.AddText(Label("LEVEL 12", {540, 400}, 80, Color{1, 0, 0, 1}));
  video->Draw(faded, kBlack);
  EXPECT_EQ(video->Stats().textRenders, 3) << "fading reuses the string, a new colour renders one";
}

TEST_F(HeadlessVideoTest, TextIsRasterisedAtTheOutputScale) {
  // The same logical text is twice as tall on a surface twice as big: rendered there, not stretched.
  int heights[2] = {0, 0};
  const int sizes[2][2] = {{270, 480}, {540, 960}};
  for (int i = 0; i < 2; ++i) {
    auto video = Open(sizes[i][0], sizes[i][1]);
    ASSERT_TRUE(video);
    DrawList list;
    list.AddText(Label("H", {540, 960}, 200, Color{1, 1, 1, 1}));
    video->Draw(list, kBlack);
    const test::Picture p = Capture(*video);
    int top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y) {
      if (CountDifferent(p, 0, y, p.width, y + 1, {0, 0, 0}) > 0) top = std::min(top, y), bottom = y;
    }
    heights[i] = bottom - top + 1;
  }
  EXPECT_GT(heights[0], 10);
  EXPECT_NEAR(heights[1], heights[0] * 2, 2);
}

// The rows of `p` that hold any ink: first and last, or {-1, -1}.
std::pair<int, int> InkRows(const test::Picture& p, Rgb background) {
  int top = -1, bottom = -1;
  for (int y = 0; y < p.height; ++y) {
    bool ink = false;
    for (int x = 0; x < p.width && !ink; ++x) ink = !Near(p.At(x, y), background.r, background.g, background.b, 8);
    if (ink && top < 0) top = y;
    if (ink) bottom = y;
  }
  return {top, bottom};
}

TEST_F(HeadlessVideoTest, LongTextWrapsBetweenWordsAndAtLineBreaks) {
  struct Case {
    const char* text;
    float maxWidth;
    int lines;
  };
  const Case cases[] = {
      {"one two three four", 0, 1},
      {"one two three four", 420, 2},  // two words fit a line
      {"one\ntwo", 0, 2},
      {"one two\nthree four", 2000, 2},
  };
  int oneLine = 0;
  for (const Case& c : cases) {
    auto video = Open();
    ASSERT_TRUE(video);
    DrawList list;
    DrawText label = Label(c.text, {540, 960}, 80, Color{1, 1, 1, 1});
    label.maxWidth = c.maxWidth;
    list.AddText(label);
    video->Draw(list, kBlack);
    const auto [top, bottom] = InkRows(Capture(*video), {0, 0, 0});
    ASSERT_GE(top, 0) << c.text;
    const int height = bottom - top + 1;
    if (c.lines == 1) {
      oneLine = height;
      continue;
    }
    // A block of lines is centred on its anchor and about one line pitch taller per extra line.
    EXPECT_GT(height, oneLine + 20) << c.text;
    EXPECT_NEAR((top + bottom) / 2.0, 480, 12) << c.text;
  }
}

TEST_F(HeadlessVideoTest, OutlinedTextRingsItsGlyphsInTheOutlineColour) {
  auto video = Open();
  ASSERT_TRUE(video);
  DrawList list;
  DrawText label = Label("O", {540, 960}, 300, Color{1, 1, 1, 1});
  label.outlineWidth = 12;
  label.outlineColor = kRed;
  list.AddText(label);
  video->Draw(list, kBlue);
  const test::Picture p = Capture(*video);
  int white = 0, red = 0;
  for (int y = 380; y < 580; ++y)
    for (int x = 170; x < 370; ++x) {
      white += Near(p.At(x, y), 255, 255, 255, 10);
      red += Near(p.At(x, y), 255, 0, 0, 10);
    }
  EXPECT_GT(white, 500);
  EXPECT_GT(red, 500);
  // Left of the glyph's middle row the outline comes before the fill.
  int firstRed = -1, firstWhite = -1;
  for (int x = 0; x < 540 && (firstRed < 0 || firstWhite < 0); ++x) {
    if (firstRed < 0 && Near(p.At(x, 480), 255, 0, 0, 10)) firstRed = x;
    if (firstWhite < 0 && Near(p.At(x, 480), 255, 255, 255, 10)) firstWhite = x;
  }
  EXPECT_GE(firstRed, 0);
  EXPECT_GT(firstWhite, firstRed);
}

TEST_F(HeadlessVideoTest, MissingFontSkipsTextButDrawsTheRest) {
  auto video = Open();
  ASSERT_TRUE(video);
  video->SetFonts(dir_ / "no-such-font.ttf", dir_ / "no-such-bold.ttf");
  DrawList list;
  list.AddText(Label("invisible", {540, 960}, 80, Color{1, 1, 1, 1}));
  list.FillRect({0, 0, 100, 100}, kRed);
  video->Draw(list, kBlack);
  video->Draw(list, kBlack);
  const test::Picture p = Capture(*video);
  EXPECT_EQ(video->Stats().textRenders, 0);
  EXPECT_EQ(CountDifferent(p, 100, 400, 540, 600, {0, 0, 0}), 0);
  EXPECT_TRUE(Near(p.At(10, 10), 255, 0, 0));
}

TEST_F(HeadlessVideoTest, ImagesStretchIntoTheirRectangleAndReuseTheirTexture) {
  auto video = Open();
  ASSERT_TRUE(video);
  // 0xAABBGGRR: red, green / blue, white.
  auto pixels = std::make_shared<const std::vector<uint32_t>>(
      std::vector<uint32_t>{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
  DrawList list;
  list.AddImage({pixels, 2, 2, {0, 0, 400, 400}, false});
  video->Draw(list, kBlack);
  video->Draw(list, kBlack);
  EXPECT_EQ(video->Stats().imageUploads, 2);
  const test::Picture p = Capture(*video);
  EXPECT_TRUE(Near(p.At(50, 50), 255, 0, 0));
  EXPECT_TRUE(Near(p.At(150, 50), 0, 255, 0));
  EXPECT_TRUE(Near(p.At(50, 150), 0, 0, 255));
  EXPECT_TRUE(Near(p.At(150, 150), 255, 255, 255));
  EXPECT_TRUE(Near(p.At(250, 250), 0, 0, 0));
}

TEST_F(HeadlessVideoTest, FramesStartedFromKeptPixelsMatchFramesDrawnInFull) {
  // A still background, then a part that moves from frame to frame: the frames after the first start
  // from the kept background, and must come out as a fresh back end draws them.
  auto frameAt = [](int step) {
    DrawList list;
    list.FillRect({0, 0, 1080, 1920}, Color{0.2f, 0.6f, 0.9f, 1});
    list.FillCircle({300, 400}, 120, Color{1, 1, 1, 0.5f});
    list.AddText(Label("still", {540, 200}, 60, kRed));
    list.FillRect({100.0f + 37 * step, 900, 200, 150}, Color{1, 0.5f, 0, 0.7f});
    list.FillCircle({540, 1500}, 50.0f + 9 * step, kBlue);
    return list;
  };
  auto kept = Open();
  ASSERT_TRUE(kept);
  for (int step = 0; step < 5; ++step) {
    const DrawList list = frameAt(step);
    kept->Draw(list, kBlack);
    EXPECT_EQ(DifferingFromFresh(*kept, list, kBlack), 0) << "frame " << step;
  }
  // A change of clear colour is a change of every pixel: nothing kept may show through.
  const DrawList last = frameAt(4);
  kept->Draw(last, kRed);
  auto fresh = Open();
  fresh->Draw(last, kRed);
  EXPECT_EQ(Capture(*kept).At(5, 5).r, Capture(*fresh).At(5, 5).r);
}

TEST_F(HeadlessVideoTest, CommandsPlayedBackMatchCommandsDrawnAgain) {
  // A part that moves comes first, so the still parts after it are played back from what they wrote before
  // (translucent gradients, rectangles of either kind, strokes), over pixels that differ from frame to frame.
  // At step 3 one still part changes colour and must not be played back as it was.
  auto frameAt = [](int step) {
    DrawList list;
    list.FillRect({0, 0, 1080, 1920}, Color{0.2f, 0.6f, 0.9f, 1});
    list.FillCircle({200.0f + 61 * step, 700}, 260, Color{1, 0.9f, 0.2f, 1});
    list.AddText(Label("moving", {540, 200}, 60, kRed));
    const Vec2 cup[] = {{150, 500}, {650, 520}, {600, 1100}, {220, 1080}};
    list.FillPolygonGradient(cup, Color{1, 1, 1, 0.3f}, Color{0.3f, 0.8f, 1, 0.8f});
    const Vec2 band[] = {{40, 1200}, {1000, 1180}, {1040, 1320}, {60, 1300}};
    list.FillPolygonGradient(band, Color{1, 0.2f, 0, 1}, Color{0, 1, 0.3f, 1});
    list.FillRect({80, 600, 500, 180}, Color{0, 0, 0, 0.45f});
    list.FillRect({700, 300, 200, 900}, Color{0.4f, 0.2f, 0.1f, 1});
    list.StrokeCircle({540, 900}, 300, 18, Color{1, 1, 1, 0.6f});
    list.AddText(Label("still", {540, 1700}, 60, kRed));
    list.FillCircle({400, 1400}, 120, step >= 3 ? kRed : kBlue);
    return list;
  };
  auto played = Open();
  ASSERT_TRUE(played);
  for (int step = 0; step < 6; ++step) {
    const DrawList list = frameAt(step);
    played->Draw(list, kBlack);
    EXPECT_EQ(DifferingFromFresh(*played, list, kBlack), 0) << "frame " << step;
  }
  EXPECT_GT(played->Stats().replays, 0);
}

TEST_F(HeadlessVideoTest, BadSizesAndPathsReportErrors) {
  std::string error;
  EXPECT_FALSE(Video::OpenHeadless(0, 960, &error));
  EXPECT_FALSE(error.empty());
  auto video = Open();
  ASSERT_TRUE(video);
  error.clear();
  EXPECT_FALSE(video->SavePng(dir_ / "missing-folder" / "frame.png", &error));
  EXPECT_FALSE(error.empty());
  std::vector<PlatformEvent> events;
  video->PollEvents(events);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace sluice
