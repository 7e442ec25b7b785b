// Bodies the liquid moves by its weight: a seesaw that tips toward the loaded arm and a bucket on a pulley
// that sinks once the liquid in it outweighs its hold, lifting its gate, and rises again as it leaks.
#include <cmath>

#include "engine/physics/liquid_particle.h"
#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "puzzle/bucket.h"
#include "puzzle/seesaw.h"

namespace {

using sluice::GameObject;

class WeighedBodiesTest : public GameFixture {
 protected:
  // `count` drops in a block of columns `columns` wide, its lower left corner at `at`.
  void Pour(int count, sluice::Vec2 at, int columns = 6) {
    for (int k = 0; k < count; ++k)
      Spawn({{"template", "Prefabs/DropBlue"}, {"position", {at.x + (k % columns) * 0.17f, at.y + (k / columns) * 0.17f, 0}}});
  }
};

TEST_F(WeighedBodiesTest, ASeesawTipsTowardTheArmTheLiquidLandsOn) {
  struct Case {
    int drops;
    float x;       // where they fall, from the pivot
    int tipSign;   // 0: stays level
  } cases[] = {
      {0, 0, 0},
      {30, -1.6f, +1},  // the left arm goes down: counter-clockwise
      {30, 1.1f, -1},
  };
  for (const auto& c : cases) {
    GameObject* seesaw = Spawn({{"template", "Prefabs/Seesaw"}});
    Frames(1);
    Pour(c.drops, {c.x - 0.4f, 1.0f});
    Seconds(1.5f);
    auto* plank = engine().FindObjectOfType<Seesaw>();
    ASSERT_NE(plank, nullptr);
    const float tilt = plank->Tilt();
    if (c.tipSign == 0) EXPECT_LT(std::fabs(tilt), 1.0f);
    else EXPECT_GT(tilt * c.tipSign, 10.0f) << c.x;
    EXPECT_LE(std::fabs(tilt), plank->limit + 5.0f) << "the pin's limit holds";
    engine().Destroy(seesaw);
    for (auto* drop : engine().FindObjectsOfType<sluice::LiquidParticle>()) engine().Destroy(&drop->gameObject());
    Frames(1);
  }
}

TEST_F(WeighedBodiesTest, ABucketSinksOnlyUnderEnoughLiquidAndLiftsItsGate) {
  // The bucket weighs 0.5 (4.9 N) and is held with 8 N; a drop of radius 0.08 weighs about 0.2 N.
  struct Case {
    int drops;
    bool sinks;
  } cases[] = {{0, false}, {6, false}, {36, true}};
  for (const auto& c : cases) {
    GameObject* gate = Spawn({{"name", "Gate"}, {"position", {4, 0, 0}}});
    GameObject* pulley = Spawn({{"template", "Prefabs/BucketPulley"}});
    auto* bucket = pulley->GetComponentInChildren<Bucket>();
    ASSERT_NE(bucket, nullptr);
    bucket->holdForce = 8;
    bucket->leak = 0;
    bucket->gate.Reset(gate);
    Frames(1);
    Pour(c.drops, {-0.5f, 0.4f});
    Seconds(3);
    EXPECT_EQ(bucket->Sunk() > 0.9f, c.sinks) << c.drops << " drops, sunk " << bucket->Sunk();
    EXPECT_NEAR(gate->transform().position().y, bucket->Sunk() * bucket->travel * bucket->gateRatio, 0.05f);
    engine().Destroy(pulley);
    engine().Destroy(gate);
    for (auto* drop : engine().FindObjectsOfType<sluice::LiquidParticle>()) engine().Destroy(&drop->gameObject());
    Frames(1);
  }
}

TEST_F(WeighedBodiesTest, ALeakingBucketEmptiesAndRisesAgain) {
  GameObject* pulley = Spawn({{"template", "Prefabs/BucketPulley"}});
  auto* bucket = pulley->GetComponentInChildren<Bucket>();
  bucket->holdForce = 8;
  bucket->leak = 10;
  Frames(1);
  Pour(36, {-0.5f, 0.4f});
  Seconds(1.5f);
  EXPECT_GT(bucket->Sunk(), 0.5f);
  Seconds(6);
  EXPECT_LT(bucket->Sunk(), 0.1f);
  int left = 0;
  for (auto* drop : engine().FindObjectsOfType<sluice::LiquidParticle>()) left += drop->gameObject().activeSelf();
  EXPECT_LT(left, 4);
}

}  // namespace
