#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine_fixture.h"

namespace {

TEST(InputTest, EachPressAndReleaseGetsAFrameOfItsOwn) {
  sluice::Input in;
  in.QueuePointerDown({10, 20});
  in.QueuePointerUp({10, 20});
  in.QueuePointerDown({30, 40});  // a second tap in the same gap between frames waits for the next frame
  in.BeginFrame();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_FALSE(in.pointerReleased());  // what the press starts this frame is held when its release comes
  EXPECT_TRUE(in.pointerHeld());
  in.BeginFrame();
  EXPECT_FALSE(in.pointerPressed());
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerScreen(), (sluice::Vec2{10, 20}));
  in.BeginFrame();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_FALSE(in.pointerReleased());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerScreen(), (sluice::Vec2{30, 40}));
  in.BeginFrame();
  EXPECT_FALSE(in.pointerPressed());
  EXPECT_TRUE(in.pointerHeld());
  in.QueueBack();
  in.BeginFrame();
  EXPECT_TRUE(in.backPressed());
  in.BeginFrame();
  EXPECT_FALSE(in.backPressed());
}

// A release then a tap elsewhere in one gap between frames: the tap's release, queued before its press has
// taken effect, lets go where the tap went down, not where the pointer was last seen.
TEST(InputTest, ALetGoWithoutAPointIsWhereTheQueuedPointerWillBe) {
  sluice::Input in;
  in.QueuePointerDown({10, 20});
  in.BeginFrame();
  in.QueuePointerUp();
  in.QueuePointerMove({30, 40});
  in.QueuePointerDown({30, 40});
  in.BeginFrame();
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.pointerScreen(), (sluice::Vec2{10, 20}));
  in.QueuePointerUp();
  in.BeginFrame();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_EQ(in.pointerScreen(), (sluice::Vec2{30, 40}));
  in.BeginFrame();
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.pointerScreen(), (sluice::Vec2{30, 40}));
}

using CameraTest = EngineFixture;

TEST(InputTest, AKeyIsPressedForTheOneFrameThatTookItAndDoesNotDisturbThePointer) {
  sluice::Input in;
  in.QueuePointerDown({10, 20});
  in.QueueKey(sluice::Key::F12);
  in.BeginFrame();
  EXPECT_TRUE(in.keyPressed(sluice::Key::F12));
  EXPECT_FALSE(in.keyPressed(sluice::Key::F2));
  EXPECT_TRUE(in.pointerPressed());
  in.BeginFrame();
  EXPECT_FALSE(in.keyPressed(sluice::Key::F12));
  EXPECT_TRUE(in.pointerHeld());
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWaysThroughTheOrthographicSize) {
  auto* o = engine().CreateObject("cam");
  o->transform().localPosition = {1, 2, -10};
  auto* cam = o->AddComponent<sluice::Camera>();
  cam->orthographicSize = 10;
  EXPECT_EQ(cam->WorldToScreenPoint({1, 2, 0}), (sluice::Vec2{540, 960}));  // the camera's centre
  EXPECT_EQ(cam->WorldToScreenPoint({1, 12, 0}), (sluice::Vec2{540, 0}));   // half the height above is the top
  const sluice::Vec3 w = cam->ScreenToWorldPoint({1080, 1920});
  // The orthographic size is half the view's height, so half the width is 10 * 1080 / 1920 =
  // 5.625. Screen y grows downwards, which puts the bottom right corner at 10 below the centre.
  EXPECT_NEAR(w.x, 1 + 5.625f, 1e-4f);
  EXPECT_NEAR(w.y, 2 - 10.0f, 1e-4f);
}

}  // namespace
