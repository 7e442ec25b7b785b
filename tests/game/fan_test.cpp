// A fan blows the liquid in its stream along its own axis and leaves the rest alone.
#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "puzzle/fan.h"

namespace {

using sluice::GameObject;

class FanTest : public GameFixture {};

TEST_F(FanTest, LiquidFallingThroughTheStreamIsBlownAlongTheFanAndOnlyThere) {
  struct Case {
    float fanAngle;   // degrees; 0 blows right
    float dropX;      // where the drop falls, the fan at the origin
    int pushedSign;   // the sign of the drop's speed along x afterwards, 0: not pushed
  } cases[] = {
      {0, 2, +1},
      {180, -2, -1},
      {0, -2, 0},   // behind the fan
      {0, 7, 0},    // past its reach
  };
  for (const auto& c : cases) {
    GameObject* fan = Spawn({{"template", "Prefabs/Fan"}, {"rotation", {0, 0, c.fanAngle}}});
    GameObject* drop = Spawn({{"template", "Prefabs/DropBlue"}, {"position", {c.dropX, 2.5, 0}}});
    Frames(1);
    Seconds(0.8f);
    const float vx = drop->GetComponent<sluice::Rigidbody2D>()->velocity().x;
    if (c.pushedSign == 0) EXPECT_NEAR(vx, 0, 0.05f) << c.fanAngle << " " << c.dropX;
    else EXPECT_GT(vx * c.pushedSign, 3) << c.fanAngle << " " << c.dropX;
    EXPECT_LE(std::abs(vx), fan->GetComponent<Fan>()->maxSpeed + 0.1f);
    engine().Destroy(fan);
    engine().Destroy(drop);
    Frames(1);
  }
}

}  // namespace
