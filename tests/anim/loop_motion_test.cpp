// Idle loops: a yoyo reaches its `to` and comes back, and switching the object off returns it to its
// authored pose, from which the loop starts again when it is shown.
#include "../engine/engine_fixture.h"
#include "engine/anim/loop_motion.h"

namespace {

class LoopMotionTest : public EngineFixture {};

TEST_F(LoopMotionTest, AYoyoBobReachesItsOffsetAndSwitchingOffRestoresTheAuthoredPlace) {
  sluice::GameObject* hand = engine().CreateObject("Hand");
  hand->transform().localPosition = {10, 20, 0};
  hand->SetActive(false);
  auto* bob = hand->AddComponent<sluice::LoopMotion>();
  bob->property = sluice::LoopMotion::Property::Offset;
  bob->to = {0, -30};
  bob->duration = 0.5f;
  bob->yoyo = true;
  hand->SetActive(true);
  Frames(30);  // one way: at the offset
  EXPECT_NEAR(hand->transform().localPosition.y, -10, 0.5f);
  Frames(30);  // and back
  EXPECT_NEAR(hand->transform().localPosition.y, 20, 0.5f);
  Frames(15);
  hand->SetActive(false);
  EXPECT_FLOAT_EQ(hand->transform().localPosition.y, 20);
  EXPECT_FLOAT_EQ(hand->transform().localPosition.x, 10);
}

}  // namespace
