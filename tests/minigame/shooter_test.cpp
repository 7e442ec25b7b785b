// The character and its bullets, contact damage, the effect pools and the generic pool.
#include <cmath>

#include "engine/pool/object_pooling.h"
#include "engine/shot/shot_controller.h"
#include "mini_game_fixture.h"
#include "minigame/animation_handle.h"
#include "minigame/bullet.h"
#include "minigame/damage_on_touch.h"
#include "minigame/fx_recycle_after_time.h"

namespace {

using S = BALL_SIZE_LEVEL;

class ShooterTest : public MiniGameFixture {
 protected:
  sluice::ShotController& shot() { return *player().shotController.Get(); }
  // The position is only queued here. Since the character follows horizontally, tests choose x
  // alone and y stays fixed.
  void FingerAt(float worldX) {
    engine().input.QueuePointerMove(engine().mainCamera()->WorldToScreenPoint({worldX, -8, 0}));
  }
};

TEST_F(ShooterTest, HoldingFiresAndFollowsAndLiftingStopsNewBulletsOnly) {
  PlayLevel({{S::LEVEL_1, 1, 30, 30}});
  // Bullets in the air are missing from the store, so the drop from this number is how many are
  // flying.
  const size_t stored = shot().storedBullets();
  FingerAt(3);
  manager().OnPointerDown();
  Frames(1);
  BallObstacle* released = manager().listLivingObjstacle[0];
  released->transform().SetPosition({40, 40, 0});  // out of the line of fire
  released->velocity.x = 0;
  Seconds(0.5f);
  EXPECT_GT(player().transform().position().x, 2.0f) << "the character follows the finger";
  EXPECT_TRUE(player().isFacingRight);
  const size_t flying = stored - shot().storedBullets();
  EXPECT_GE(flying, 5u);
  manager().OnPointerUp();
  Seconds(0.5f);
  EXPECT_EQ(stored - shot().storedBullets(), flying) << "bullets already fired keep flying";
  // With the half second above, 3.5 seconds have passed since the last shot, more than a bullet's
  // three.
  Seconds(3);
  EXPECT_EQ(shot().storedBullets(), stored) << "and expire after three seconds";
}

TEST_F(ShooterTest, AFingerWithinTheIdleThresholdKeepsTheCharacterIdle) {
  AnimationHandle& anim = *player().animHandle.Get();
  FingerAt(0.05f);
  manager().OnPointerDown();
  // The state is updated as frames run, so each new finger position gets a few before it is
  // checked.
  Frames(3);
  EXPECT_EQ(anim.state, AnimState::IDLE);
  FingerAt(1);
  Frames(3);
  EXPECT_EQ(anim.state, AnimState::RUN);
}

TEST_F(ShooterTest, ABulletHitsOnceLeavesAHitEffectAndReturnsToItsPoolTheFrameAfter) {
  // Kept still over the gun by speed 0 and a long glide-in, with enough health that one bullet
  // cannot burst it.
  BallObstacle* ball = Release(S::LEVEL_4, 50, {0, -2}, 0, 30);
  FingerAt(0);
  manager().OnPointerDown();
  manager().OnPointerUp();  // one volley: a single bullet
  // Taken after the volley, so the bullet in flight is already missing. That is why its return
  // reads as stored + 1.
  const size_t stored = shot().storedBullets();
  const auto& hitEffects = manager().objectPoolManager->fxPools[0];
  // The effect pool is optional and may not exist before the first hit, which counts as zero.
  const size_t effectsBefore = hitEffects ? hitEffects->Count() : 0;
  int hitFrames = 0;
  for (int frame = 0; frame < 60 && ball->health->currentHealth == 50; ++frame, ++hitFrames) Frames(1);
  ASSERT_EQ(ball->health->currentHealth, 49) << "one bullet, one damage";
  EXPECT_EQ(shot().storedBullets(), stored) << "still flying the frame it hit";
  Frames(1);
  EXPECT_EQ(shot().storedBullets(), stored + 1);
  // Half a dozen frames would do for a second strike, so thirty show that the bullet hurt the ball
  // only once.
  Frames(30);
  EXPECT_EQ(ball->health->currentHealth, 49);
  ASSERT_TRUE(manager().objectPoolManager->fxPools[0].has_value());
  // The pool holds what it held before (or the one effect made for the hit): the effect played and went back.
  EXPECT_EQ(manager().objectPoolManager->fxPools[0]->Count(), std::max<size_t>(effectsBefore, 1));
}

TEST_F(ShooterTest, ABallTouchingTheCharacterTakesItsContactDamage) {
  const int before = player().health->currentHealth;
  BallObstacle* ball = Release(S::LEVEL_1, 9, {player().transform().position().x, -5.8f}, 0, 30);
  // The ball overlaps the character throughout these frames, yet the damage expected is that of a
  // single contact.
  Frames(3);
  const DamageOnTouch* damager = ball->GetComponent<DamageOnTouch>();
  ASSERT_NE(damager, nullptr);
  EXPECT_EQ(player().health->currentHealth, before - damager->damageCause);
  EXPECT_EQ(ball->health->currentHealth, 9) << "the character does not hurt the ball";
}

TEST_F(ShooterTest, AnEffectStaysHiddenUntilPlayedStopsFollowingAGoneTargetAndGoesBack) {
  ObjectPoolManager& pools = *manager().objectPoolManager;
  FxRecycleAfterTime* fx = pools.GetFX(static_cast<int>(FX_MINI_CONFIG::fx_hit));
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->gameObject().activeSelf());
  BallObstacle* ball = Release(S::LEVEL_2, 5, {1, 0}, 0, 30);
  fx->transform().SetPosition({1.5f, 0, 0});
  // The offset is taken from the positions at this call, so the effect is placed first: 1.5 - 1 =
  // 0.5, and a ball moved to x 3 puts it at 3.5.
  fx->PlayFX(&ball->gameObject());
  EXPECT_TRUE(fx->gameObject().activeSelf());
  ball->transform().SetPosition({3, 1, 0});
  Frames(3);
  EXPECT_NEAR(fx->transform().position().x, 3.5f, 1e-4f) << "it keeps its offset from the target";
  Kill(ball);
  Frames(3);
  EXPECT_NEAR(fx->transform().position().x, 3.5f, 1e-4f) << "it finishes where the ball was";
  Seconds(0.5f);
  EXPECT_FALSE(fx->gameObject().activeSelf());
  // Getting the same object again shows that it was stored. An effect that only hid itself would
  // not be handed out.
  EXPECT_EQ(pools.GetFX(static_cast<int>(FX_MINI_CONFIG::fx_hit)), fx) << "back in its pool";
}

TEST_F(ShooterTest, TheCharacterWearsTheSkinNamedByItsIndex) {
  AnimationHandle& anim = *player().animHandle.Get();
  anim.SetSkin(12);
  EXPECT_EQ(anim.skeletonAnimation->skeleton()->SkinName(), "s12");
  EXPECT_EQ(anim.state, AnimState::IDLE) << "a first request for IDLE changes nothing";
}

TEST_F(ShooterTest, EverySkinHasTheShootersAnimationsAndShowsTheGun) {
  AnimationHandle& anim = *player().animHandle.Get();
  for (int skin = 0; skin < 15; ++skin) {
    anim.SetSkin(skin);
    sluice::SkeletonAnimation& skeleton = *anim.skeletonAnimation.Get();
    ASSERT_EQ(skeleton.skeleton()->SkinName(), "s" + std::to_string(skin));
    for (const std::string& name : {anim.animIdle, anim.animRun, anim.animShot, anim.animDie, anim.animWin}) {
      ASSERT_NE(skeleton.state()->SetAnimation(0, name, true), nullptr) << name << " in s" << skin;
      // Update advances the animation and Apply writes the pose to the skeleton. Only then does
      // the gun slot hold the attachment that this animation gives it.
      skeleton.state()->Update(0.1f);
      skeleton.state()->Apply(*skeleton.skeleton());
      const sluice::Slot* gun = skeleton.skeleton()->FindSlot("gun");
      ASSERT_NE(gun, nullptr);
      // FindAttachment wants a slot index, which is the distance of the found slot from the start
      // of the array it points into.
      const int slot = static_cast<int>(gun - skeleton.skeleton()->Slots().data());
      EXPECT_NE(skeleton.skeleton()->FindAttachment(slot, gun->attachment), nullptr) << name << " in s" << skin;
    }
  }
}

TEST(ObjectPoolingTest, ThePoolHandsBackTheLastStoredFirstAndNeverMakesObjects) {
  int a = 1, b = 2, resets = 0, empties = 0;
  // The first callback counts resets. The second runs when the pool is empty and receives null,
  // and New then returns null as well.
  sluice::ObjectPooling<int> pool(4, [&](int*) { ++resets; }, [&](int* none) { empties += none == nullptr; });
  EXPECT_EQ(pool.New(), nullptr);
  EXPECT_EQ(empties, 1);
  pool.Store(&a);
  pool.Store(&b);
  EXPECT_EQ(pool.Count(), 2u);
  EXPECT_EQ(pool.New(), &b);
  EXPECT_EQ(pool.New(), &a);
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(pool.Count(), 0u);
  // Both callbacks are optional, so an empty pool without them must still return null.
  sluice::ObjectPooling<int> plain;
  EXPECT_EQ(plain.New(), nullptr);
}

TEST(HealthTest, EveryHitIsReportedAndDeathOncePerLife) {
  Health health;
  int died = 0, damaged = 0;
  health.OnDie.Add([&] { ++died; });
  health.OnDamage.Add([&](int) { ++damaged; });
  health.SetHealth(2);
  // The health runs 1, 0, -1, -2. It is not held at 0, all four hits are reported, and only the
  // one that reaches 0 counts as a death.
  for (int i = 0; i < 4; ++i) health.TakeDamage(1);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(damaged, 4);
  EXPECT_EQ(health._currentHealth(), -2);
  health.SetHealth(1);
  health.TakeDamage(1);
  EXPECT_EQ(died, 2) << "a new life can die again";
}

}  // namespace
