// The frame-time overlay: hidden it adds nothing; shown it adds a panel with the rate and each phase's time.
#include "engine/render/frame_time_overlay.h"

#include <gtest/gtest.h>

#include <string>

namespace sluice {
namespace {

// Records one frame of known phase times, samples it into the overlay and reads back the text it
// appends to a DrawList. Sampling comes before the first toggle, so the test also shows that a
// hidden overlay still takes in measurements.
TEST(FrameTimeOverlay, TogglesAndShowsTheRateAndEveryPhase) {
  FrameProfile profile;
  profile.Add(Phase::Logic, 1.25);
  profile.Add(Phase::Physics, 0.5);
  profile.Add(Phase::Liquid, 0.25);
  profile.Add(Phase::Draw, 2.0);
  profile.EndFrame();
  FrameTimeOverlay overlay;
  // A frame of 1/50 s is what the "50 fps" line is derived from.
  overlay.Sample(profile, 1.0 / 50);

  DrawList hidden;
  overlay.AppendTo(hidden);
  EXPECT_TRUE(hidden.Commands().empty());

  overlay.Toggle();
  ASSERT_TRUE(overlay.visible());
  DrawList shown;
  overlay.AppendTo(shown);
  ASSERT_FALSE(shown.Vertices().empty()) << "the panel behind the text";
  // One line for the rate and one for each of the four phases.
  ASSERT_EQ(shown.Texts().size(), 5u);
  EXPECT_EQ(shown.Texts()[0].text, "50 fps");
  const char* expected[] = {"logic", "1.25 ms", "physics", "0.50 ms", "liquid", "0.25 ms", "draw", "2.00 ms"};
  for (int i = 0; i < 4; ++i) {
    // Text 0 is the rate, so phase i sits at i + 1 and its label and time at 2i and 2i + 1; for
    // physics, i = 1, that is text 2 with entries 2 and 3.
    const std::string& line = shown.Texts()[i + 1].text;
    EXPECT_EQ(line.rfind(expected[2 * i], 0), 0u) << line;
    EXPECT_NE(line.find(expected[2 * i + 1]), std::string::npos) << line;
  }

  overlay.Toggle();
  DrawList again;
  overlay.AppendTo(again);
  EXPECT_TRUE(again.Commands().empty());
}

}  // namespace
}  // namespace sluice
