/*
 * Plays a pooled effect made of particles, a skeleton animation or both, and puts it away when its
 * counter runs out. Init settles how long it lasts, PlayFX starts it and may tie it to an object,
 * and FixedUpdate keeps it beside that object until Recycle.
 */
#include "minigame/fx_recycle_after_time.h"

#include "engine/anim/particle_effect.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"

const char* ToString(FX_MINI_CONFIG config) {
  static const char* const names[kFxMiniConfigCount] = {
      "fx_hit",
      "fx_enemy_1_die",       "fx_enemy_2_die",       "fx_enemy_3_die",       "fx_enemy_4_die",
      "fx_enemy_5_die",       "fx_enemy_6_die",       "fx_enemy_1_die_small", "fx_enemy_2_die_small",
      "fx_enemy_3_die_small", "fx_enemy_4_die_small", "fx_enemy_5_die_small", "fx_enemy_6_die_small"};
  const int i = static_cast<int>(config);
  return i >= 0 && i < kFxMiniConfigCount ? names[i] : "?";
}

void FxRecycleAfterTime::Init(int index) {
  prtSystem = gameObject().GetComponentInChildren<sluice::ParticleEffect>(true);
  skeletonAnimation = gameObject().GetComponentInChildren<sluice::SkeletonAnimation>(true);
  indexConfig = index;
  // The particles' own length wins when IsDoneParticle is set; otherwise the animation's length is
  // used, and if that isn't found the configured duration stands.
  if (IsDoneParticle && prtSystem) {
    duration = prtSystem->Duration();
    return;
  }
  if (skeletonAnimation && skeletonAnimation->skeleton())
    if (const auto* animation = skeletonAnimation->skeleton()->Data().FindAnimation(strAnim)) duration = animation->duration;
}

void FxRecycleAfterTime::PlayFX(sluice::GameObject* follow) {
  if (prtSystem) prtSystem->Play();
  if (skeletonAnimation && skeletonAnimation->state()) skeletonAnimation->state()->SetAnimation(0, strAnim, false);
  if (follow) {
    followTransf.Reset(follow);
    const sluice::Vec2 target = follow->transform().position().xy();
    // The caller must place the effect before PlayFX, as the gap is measured here: a target at x 5
    // and an effect at x 4 give 1, so a target at 7 later puts the effect at 6.
    offsetVector = target - transform().position().xy();
  }
  gameObject().SetActive(true);
}

void FxRecycleAfterTime::FixedUpdate() {
  counter -= engine().time.fixedDeltaTime;
  if (counter <= 0) {
    Recycle();
    return;
  }
  sluice::GameObject* target = followTransf.Get();
  if (target && !target->activeInHierarchy()) {
    // Let go for good, so the effect finishes where it is and isn't dragged along if a pooled
    // target becomes active again elsewhere.
    followTransf.Reset();
    target = nullptr;
  }
  if (target) {
    const sluice::Vec2 p = target->transform().position().xy() - offsetVector;
    transform().SetPosition({p.x, p.y, 0});
  }
}

void FxRecycleAfterTime::Recycle() {
  gameObject().SetActive(false);
  // Particles left over would show again at the next play, where this effect used to be.
  if (prtSystem) prtSystem->Clear();
  // PlayFX leaves the target alone when given none, so an old one would be followed in the next
  // play.
  followTransf.Reset();
  if (MiniGameManager* manager = MiniGameManager::instance)
    if (ObjectPoolManager* pools = manager->objectPoolManager) pools->RecycleFX(indexConfig, this);
}

void FxRecycleAfterTime::Deserialize(sluice::FieldReader& r) {
  r.Field("duration", duration);
  r.Field("IsDoneParticle", IsDoneParticle);
  r.Field("strAnim", strAnim);
}
