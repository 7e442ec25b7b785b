/*
 * Fires volleys on a countdown and feeds them from a pool of inactive bullets. Start limits the
 * configured counts and fills the pool, StartShotRoutine sets the countdown, and Update runs it
 * down and calls FireVolley. TakeBullet prefers a stored bullet and builds one only when the pool
 * is empty; Recycle puts bullets back.
 */
#include "engine/shot/shot_controller.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/shot/bullet_base.h"

namespace sluice {

void ShotController::Start() {
  if (prewarm > kMaxPrewarm) {
    LogWarning("shot: prewarm " + std::to_string(prewarm) + " is more than " + std::to_string(kMaxPrewarm) + " bullets; making " +
               std::to_string(kMaxPrewarm));
    prewarm = kMaxPrewarm;
  }
  if (bulletsPerShot > kMaxBulletsPerShot) {
    LogWarning("shot: " + std::to_string(bulletsPerShot) + " bullets a volley is more than " +
               std::to_string(kMaxBulletsPerShot) + "; firing " + std::to_string(kMaxBulletsPerShot));
    bulletsPerShot = kMaxBulletsPerShot;
  }
  // The max keeps a negative prewarm from turning into a huge unsigned size.
  stored_.reserve(static_cast<size_t>(std::max(prewarm, 0)) + 16);
  for (int i = 0; i < prewarm; ++i)
    if (BulletBase* bullet = MakeBullet()) stored_.push_back(bullet);
}

void ShotController::StartShotRoutine(float startDelay) {
  shooting_ = true;
  untilNextVolley_ = startDelay;
  // Without a delay the first volley leaves inside this call, not at the next Update.
  if (untilNextVolley_ <= 0) {
    FireVolley();
    untilNextVolley_ = interval;
    if (!loop) shooting_ = false;
  }
}

void ShotController::StopShotRoutine() { shooting_ = false; }

void ShotController::Update() {
  if (!shooting_) return;
  untilNextVolley_ -= engine().time.deltaTime;
  // A long frame fires the volleys it owes, but never more than a handful at once.
  for (int owed = 0; shooting_ && untilNextVolley_ <= 0 && owed < 4; ++owed) {
    FireVolley();
    // Adding to the remainder keeps the rhythm: at interval 0.1, a countdown of -0.25 fires three
    // volleys and ends near 0.05. The floor makes the countdown advance even for a zero interval.
    untilNextVolley_ += std::max(interval, 0.001f);
    if (!loop) shooting_ = false;
  }
  // Volleys still owed after four are dropped, not carried into later frames.
  if (untilNextVolley_ < 0) untilNextVolley_ = 0;
}

void ShotController::FireVolley() {
  const GameObject* from = muzzle.Get();
  const Vec3 p = from ? from->transform().position() : transform().position();
  const Vec2 origin = from ? p.xy() : Vec2{p.x + muzzleOffset.x, p.y + muzzleOffset.y};
  const int count = std::max(bulletsPerShot, 1);
  for (int i = 0; i < count; ++i) {
    BulletBase* bullet = TakeBullet();
    if (!bullet) return;
    // Centres the fan on `angle`: three bullets at 90 with a spread of 10 leave at 80, 90 and 100
    // degrees, two at 85 and 95.
    const float degrees = angle + (i - (count - 1) * 0.5f) * spreadAngle;
    const float radians = degrees * kDegToRad;
    bullet->Shot(*this, origin, {std::cos(radians) * bulletSpeed, std::sin(radians) * bulletSpeed});
  }
}

BulletBase* ShotController::TakeBullet() {
  if (!stored_.empty()) {
    BulletBase* bullet = stored_.back();
    stored_.pop_back();
    return bullet;
  }
  return MakeBullet();
}

BulletBase* ShotController::MakeBullet() {
  if (templateBroken_) return nullptr;
  GameObject* object = engine().Instantiate(bulletTemplate);
  BulletBase* bullet = object ? object->GetComponent<BulletBase>() : nullptr;
  if (!bullet) {
    LogWarning("shot: bullet template '" + bulletTemplate + "' " + (object ? "has no bullet component" : "not found") +
               "; this shooter fires nothing");
    if (object) engine().Destroy(object);
    // Remembered so that later volleys neither retry the template nor repeat the warning.
    templateBroken_ = true;
    return nullptr;
  }
  bullet->owner_ = this;
  // The new bullet is inactive and not yet in stored_; the caller either stores it or fires it.
  object->SetActive(false);
  bullet->Init();
  ++made_;
  return bullet;
}

void ShotController::Deserialize(FieldReader& r) {
  r.Field("bulletTemplate", bulletTemplate);
  r.Field("bulletSpeed", bulletSpeed);
  r.Field("angle", angle);
  r.Field("interval", interval);
  r.Field("bulletsPerShot", bulletsPerShot);
  r.Field("spreadAngle", spreadAngle);
  r.Field("loop", loop);
  r.Field("muzzle", muzzle);
  r.Field("muzzleOffset", muzzleOffset);
  r.Field("prewarm", prewarm);
}

}  // namespace sluice
