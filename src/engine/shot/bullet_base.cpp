/*
 * Flies a bullet in a straight line between two pool visits: Shot sets its course and activates
 * it, Update advances it, and Deactivate hides it and hands it back.
 */
#include "engine/shot/bullet_base.h"

#include "engine/scene/engine.h"
#include "engine/shot/shot_controller.h"

namespace sluice {

void BulletBase::UpdateMove(float deltaTime) {
  Transform& t = transform();
  const Vec3 p = t.position();
  t.SetPosition({p.x + velocity_.x * deltaTime, p.y + velocity_.y * deltaTime, p.z});
}

void BulletBase::Shot(ShotController& owner, Vec2 origin, Vec2 velocity) {
  owner_ = &owner;
  velocity_ = velocity;
  timeSinceShot_ = 0;
  transform().SetPosition({origin.x, origin.y, 0});
  gameObject().SetActive(true);
}

void BulletBase::Deactivate() {
  // Keeps a second call from storing the same bullet twice.
  if (!gameObject().activeSelf()) return;
  gameObject().SetActive(false);
  if (owner_) owner_->Recycle(*this);
}

void BulletBase::Update() {
  const float dt = engine().time.deltaTime;
  timeSinceShot_ += dt;
  UpdateMove(dt);
}

}  // namespace sluice
