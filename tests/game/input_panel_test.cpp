// The HUD's input panel takes presses only while interactive; otherwise they reach the world (the pins).
#include "game_fixture.h"
#include "engine/ui/layout.h"
#include "minigame/character_movement_controller.h"

namespace {

class InputPanelTest : public GameFixture {
 protected:
  // The child's anchors run from (0, 0) to (1, 1), so the panel spans its canvas and a tap at the
  // middle lands on it. The listeners capture `this` and feed the fixture's counters. One frame
  // runs before returning, so the new objects have been through a frame before a press is queued.
  CharacterMovementController* Panel(bool interactive) {
    sluice::GameObject* root =
        Spawn({{"name", "Hud"}, {"position", {540, 960}},
               {"components", {{{"type", "UICanvas"}}}},
               {"children", {{{"name", "inputPanel"},
                              {"components", {{{"type", "CharacterMovementController"}, {"size", {1080, 1920}},
                                               {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                               {"isInteractive", interactive}}}}}}}});
    auto* panel = root->GetComponentInChildren<CharacterMovementController>();
    panel->OnPointerDownEvent.Add([this] { ++downs; });
    panel->OnPointerUpEvent.Add([this] { ++ups; });
    Frames(1);
    return panel;
  }
  // Presses and releases the middle of the screen; whether the world saw the press.
  bool TapReachesWorld() {
    engine().input.QueuePointerDown(sluice::ReferenceToScreen(engine(), {540, 960}));
    engine().Frame(1.0f / 60.0f);
    // Read between the two frames: the flag tells of the press just handled, and the release has
    // not been queued yet.
    const bool world = engine().input.pointerPressed();
    engine().input.QueuePointerUp(sluice::ReferenceToScreen(engine(), {540, 960}));
    engine().Frame(1.0f / 60.0f);
    return world;
  }
  int downs = 0, ups = 0;
};

TEST_F(InputPanelTest, AnInteractivePanelTakesThePressAndRaisesBothEvents) {
  Panel(true);
  EXPECT_FALSE(TapReachesWorld());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(InputPanelTest, APanelSwitchedOffLetsPressesThroughFromTheNextFrameOn) {
  CharacterMovementController* panel = Panel(true);
  panel->isInteractive = false;
  // The flag is changed between frames, and the frame run here is the one after which the change
  // must hold.
  Frames(1);
  EXPECT_TRUE(TapReachesWorld());
  EXPECT_EQ(downs, 0);
  panel->isInteractive = true;
  Frames(1);
  EXPECT_FALSE(TapReachesWorld());
  // The count is still 1 after two taps, because the first one went to the world and raised no
  // event.
  EXPECT_EQ(downs, 1);
}

}  // namespace
