#include "engine/scene/transform.h"

#include <algorithm>

namespace sluice {

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // refusing a cycle keeps the tree sound
  const Vec3 worldPos = position();
  const float worldRot = rotationZ();
  const Vec2 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    localEulerAngles.z = worldRot - (parent_ ? parent_->rotationZ() : 0.0f);
    const Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
    localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
  }
}

Affine2 Transform::LocalToWorld() const {
  const float mirror = std::cos(localEulerAngles.y * kDegToRad);
  Affine2 local = Affine2::TRS(localPosition.xy(), localEulerAngles.z * kDegToRad,
                               {localScale.x * mirror, localScale.y});
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  const Vec2 p = parent_->LocalToWorld().Apply(localPosition.xy());
  return {p.x, p.y, localPosition.z + parent_->position().z};
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const Vec2 local = parent_->LocalToWorld().Inverse().Apply(world.xy());
  localPosition = {local.x, local.y, world.z - parent_->position().z};
}

float Transform::rotationZ() const {
  return localEulerAngles.z + (parent_ ? parent_->rotationZ() : 0.0f);
}

Vec3 Transform::eulerAngles() const { return {localEulerAngles.x, localEulerAngles.y, rotationZ()}; }

void Transform::SetEulerAngles(Vec3 world) {
  localEulerAngles = {world.x, world.y, world.z - (parent_ ? parent_->rotationZ() : 0.0f)};
}

Vec2 Transform::lossyScale() const {
  const Vec2 own{localScale.x, localScale.y};
  if (!parent_) return own;
  const Vec2 ps = parent_->lossyScale();
  return {own.x * ps.x, own.y * ps.y};
}

}  // namespace sluice
