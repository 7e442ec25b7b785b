// The window back end, run on SDL's offscreen video driver so it needs no display server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/video.h"
#include "pixels.h"

namespace sluice {
namespace {

using Type = PlatformEvent::Type;

// SDL reads the driver name when its video part starts, so the environment must be set before a
// test calls Open.
class WindowVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The last argument replaces a value already set in the environment, so a developer's own
    // driver choice does not leak in.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  // Returns null when no window can be opened, and the tests then skip. Events caused by opening
  // are drained here, so that a test can count exactly the ones it pushes.
  std::unique_ptr<Video> Open(int w, int h) {
    std::string error;
    auto video = Video::OpenWindow("sluice test", w, h, &error);
    if (video) {
      std::vector<PlatformEvent> startup;
      video->PollEvents(startup);
    }
    return video;
  }
  // SDL copies the event into its queue, so a caller may change the same struct and push it again.
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of one union with different layouts, so the
    // fields to fill depend on the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
  }
};

// The mouse position is in window pixels, the expected one in logical pixels.
struct MappingCase {
  int windowW, windowH;
  int mouseX, mouseY;
  Vec2 logical;
};

TEST_F(WindowVideoTest, PointerPositionsComeBackInLogicalPixelsOfTheWindowsShape) {
  // The scale is the smaller of width / 1080 and height / 1920, and a logical position is the
  // window position divided by it. For 540x480 that is min(0.5, 0.25) = 0.25, so 135, 240 becomes
  // 540, 960.
  const MappingCase cases[] = {
      {540, 960, 270, 480, {540, 960}},   // the reference shape, scale 0.5
      {1080, 960, 270, 0, {540, 0}},      // wide: 2160x1920 logical, scale 0.5
      {1080, 960, 540, 960, {1080, 1920}},
      {540, 480, 135, 240, {540, 960}},   // 2160x1920 logical, scale 0.25
      {540, 1200, 270, 120, {540, 240}},  // tall: 1080x2400 logical, scale 0.5
  };
  for (const MappingCase& c : cases) {
    auto video = Open(c.windowW, c.windowH);
    if (!video) GTEST_SKIP() << "SDL offscreen video unavailable: " << SDL_GetError();
    Push(Mouse(SDL_MOUSEBUTTONDOWN, c.mouseX, c.mouseY));
    Push(Mouse(SDL_MOUSEMOTION, c.mouseX, c.mouseY));
    Push(Mouse(SDL_MOUSEBUTTONUP, c.mouseX, c.mouseY));
    std::vector<PlatformEvent> events;
    video->PollEvents(events);
    // Must stop the test on a mismatch, as the loop below indexes three events.
    ASSERT_EQ(events.size(), 3u) << c.windowW << "x" << c.windowH;
    const Type expected[] = {Type::PointerDown, Type::PointerMove, Type::PointerUp};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(events[i].type, expected[i]);
      EXPECT_NEAR(events[i].position.x, c.logical.x, 0.01f) << c.windowW << "x" << c.windowH;
      EXPECT_NEAR(events[i].position.y, c.logical.y, 0.01f) << c.windowW << "x" << c.windowH;
    }
  }
}

// Ten events go in and six come out. The mouse echo, the right button, the repeated Escape and the
// space key must leave no trace.
TEST_F(WindowVideoTest, TouchKeysAndLifecycleBecomePlatformEvents) {
  auto video = Open(540, 960);
  if (!video) GTEST_SKIP() << "SDL offscreen video unavailable: " << SDL_GetError();

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window, so 0.25 and 0.5 become 270 and 960 on
  // the 1080 by 1920 logical screen.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  Push(finger);
  // SDL marks mouse events it makes from touches with this id. Letting them through would turn one
  // tap into two presses.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // the finger's mouse echo
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  // A held key sends repeats; only the first press may count, or holding Escape would go back
  // several times.
  key.key.repeat = 1;
  Push(key);
  key.key.repeat = 0;
  key.key.keysym.sym = SDLK_AC_BACK;
  Push(key);
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(window);
  window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(window);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  std::vector<PlatformEvent> events;
  video->PollEvents(events);
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_NEAR(events[0].position.x, 270, 0.01f);
  EXPECT_NEAR(events[0].position.y, 960, 0.01f);
  EXPECT_EQ(events[1].type, Type::Back);
  EXPECT_EQ(events[2].type, Type::Back);
  EXPECT_EQ(events[3].type, Type::Pause);
  EXPECT_EQ(events[4].type, Type::Resume);
  EXPECT_EQ(events[5].type, Type::Quit);
}

TEST_F(WindowVideoTest, SavePngCapturesTheLastPresentedFrame) {
  auto video = Open(540, 960);
  if (!video) GTEST_SKIP() << "SDL offscreen video unavailable: " << SDL_GetError();
  DrawList list;
  // The rectangle fills the left half of the logical screen. At scale 0.5 it ends at pixel 270, so
  // x 100 samples red and x 400 the blue background.
  list.FillRect({0, 0, 540, 1920}, {1, 0, 0, 1});
  video->Draw(list, {0, 0, 1, 1});
  // The process id keeps test processes running at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("sluice_window_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(video->SavePng(file, &error)) << error;
  const test::Picture p = test::LoadPng(file);
  // Removed before the picture is checked, because a failing ASSERT leaves the test at once.
  std::filesystem::remove(file);
  // LoadPng returns a width of 0 on failure, and At does not check its range, so this must stop
  // the test before a pixel is read.
  ASSERT_EQ(p.width, 540);
  EXPECT_EQ(p.At(100, 480).r, 255);
  EXPECT_EQ(p.At(100, 480).b, 0);
  EXPECT_EQ(p.At(400, 480).b, 255);
  EXPECT_EQ(p.At(400, 480).r, 0);
}

}  // namespace
}  // namespace sluice
