/*
 * Moves a bullet and ends its flight in one of three ways. UpdateMove deactivates it when its life
 * time is over or when the manager reports a block at its position. A hit reported by the contact
 * damager shows an effect and only marks a frame, which LateUpdate waits for before it deactivates
 * the bullet.
 */
#include "minigame/bullet.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "minigame/damage_on_touch.h"
#include "minigame/fx_recycle_after_time.h"
#include "minigame/mini_game_manager.h"
#include "minigame/object_pool_manager.h"
#include "sound/audio_assistant.h"

void Bullet::Init() {
  BulletBase::Init();
  damageOnTouch = GetComponent<DamageOnTouch>();
  if (damageOnTouch) damageOnTouch->OnGiveDamage.Add([this](sluice::Transform* target) { OnDamageTarget(target); });
}

void Bullet::UpdateMove(float deltaTime) {
  // The first step out of the muzzle is the moment of the shot.
  if (timeSinceShot() <= deltaTime) AudioAssistant::Shot(NameSound::SHOOT);
  BulletBase::UpdateMove(deltaTime);
  if (timeSinceShot() >= lifeTime) {
    Deactivate();
    return;
  }
  MiniGameManager* manager = MiniGameManager::instance;
  if (!manager || !manager->BlocksBullet(transform().position().xy())) return;
  // A block stops it at once, so nothing beyond the block is hit.
  if (manager->objectPoolManager)
    if (FxRecycleAfterTime* fx = manager->objectPoolManager->GetFX(static_cast<int>(FX_MINI_CONFIG::fx_hit))) {
      const sluice::Vec3 p = transform().position();
      fx->transform().SetPosition({p.x, p.y, 0});
      fx->PlayFX(nullptr);
    }
  AudioAssistant::Shot(NameSound::BALL_HIT);
  // Drops a wait left by an earlier hit, so LateUpdate doesn't end the bullet and play the sound a
  // second time.
  deactivateFrame_ = -1;
  Deactivate();
}

void Bullet::OnDamageTarget(sluice::Transform* target) {
  MiniGameManager* manager = MiniGameManager::instance;
  if (manager && manager->objectPoolManager)
    if (FxRecycleAfterTime* fx = manager->objectPoolManager->GetFX(static_cast<int>(FX_MINI_CONFIG::fx_hit))) {
      const sluice::Vec3 p = transform().position();
      fx->transform().SetPosition({p.x, p.y, 0});
      fx->PlayFX(target ? &target->gameObject() : nullptr);
    }
  I_Deactive();
}

void Bullet::I_Deactive() {
  // Only the first hit sets the frame: after a hit in frame 100 the bullet goes in frame 101,
  // however many more it touches meanwhile.
  if (deactivateFrame_ < 0) deactivateFrame_ = engine().time.frameCount + 1;
}

void Bullet::LateUpdate() {
  if (deactivateFrame_ < 0 || engine().time.frameCount < deactivateFrame_) return;
  deactivateFrame_ = -1;
  AudioAssistant::Shot(NameSound::BALL_HIT);
  Deactivate();
}

void Bullet::Deserialize(sluice::FieldReader& r) { r.Field("lifeTime", lifeTime); }
