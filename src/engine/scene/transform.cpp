/*
 * Works out world position, angle, scale and matrices on demand from the local values of a
 * transform and its parents. Nothing world-side is cached, so a changed local field shows at the
 * next read. Queries fold the root-first chain from RootFirst; SetParent and the world setters go
 * the other way, turning world values into local ones against the parent.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace sluice {
namespace {
// A transform and its parents, root first, in a reused buffer. World values fold down it in the order a
// recursion through the parents would combine them (so results stay bit for bit the same), without one call
// frame per level of the hierarchy.
const std::vector<const Transform*>& RootFirst(const Transform* t) {
  // One buffer per thread: the next call overwrites it, so a caller must finish with the chain
  // before asking for another world value.
  thread_local std::vector<const Transform*> chain;
  chain.clear();
  for (; t; t = t->parent()) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

Affine2 LocalMatrix(const Transform& t) {
  // A y angle of 180 gives -1 and flips the art; 60 would narrow it to half width.
  const float mirror = std::cos(t.localEulerAngles.y * kDegToRad);
  return Affine2::TRS(t.localPosition.xy(), t.localEulerAngles.z * kDegToRad,
                      {t.localScale.x * mirror, t.localScale.y});
}
}  // namespace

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
  // Read before parent_ changes, because these values are computed through the old parent.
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
    // A world angle of 90 under a parent at 30 becomes a local 60.
    localEulerAngles.z = worldRot - (parent_ ? parent_->rotationZ() : 0.0f);
    const Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    // World scale 3 under a parent scale of 2 becomes 1.5; a zero parent scale cannot be divided
    // out, so the world value is stored as it is.
    localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
    localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
  }
}

Affine2 Transform::LocalToWorld() const {
  const auto& chain = RootFirst(this);
  Affine2 world = LocalMatrix(*chain[0]);
  for (size_t i = 1; i < chain.size(); ++i) world = world * LocalMatrix(*chain[i]);
  return world;
}

Affine2 Transform::DrawToWorld() const {
  const auto& chain = RootFirst(this);
  Affine2 world;
  for (size_t i = 0; i < chain.size(); ++i) {
    const Transform& t = *chain[i];
    const Affine2 local = LocalMatrix(t);
    const bool plain = t.visualScale.x == 1 && t.visualScale.y == 1 && t.visualOffset.x == 0 && t.visualOffset.y == 0;
    // The squash applies first, then the nudge, then the local map, so the nudge is in local units
    // and is not squashed. Children inherit both through `world`.
    const Affine2 drawn = plain ? local : local * Affine2::Translation(t.visualOffset) * Affine2::Scale(t.visualScale);
    world = i == 0 ? drawn : world * drawn;
  }
  return world;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  const auto& chain = RootFirst(this);
  Affine2 parentToWorld = LocalMatrix(*chain[0]);
  float z = chain[0]->localPosition.z;
  // Stops one short of the end: the last link is this object, whose local position goes through
  // the parents' map instead. Depth is a plain sum, untouched by scale.
  for (size_t i = 1; i + 1 < chain.size(); ++i) {
    parentToWorld = parentToWorld * LocalMatrix(*chain[i]);
    z = chain[i]->localPosition.z + z;
  }
  const Vec2 p = parentToWorld.Apply(localPosition.xy());
  return {p.x, p.y, localPosition.z + z};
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
  const auto& chain = RootFirst(this);
  float angle = chain[0]->localEulerAngles.z;
  // Angles add up without wrapping: 20 under 350 reads 370.
  for (size_t i = 1; i < chain.size(); ++i) angle = chain[i]->localEulerAngles.z + angle;
  return angle;
}

Vec3 Transform::eulerAngles() const { return {localEulerAngles.x, localEulerAngles.y, rotationZ()}; }

void Transform::SetEulerAngles(Vec3 world) {
  localEulerAngles = {world.x, world.y, world.z - (parent_ ? parent_->rotationZ() : 0.0f)};
}

Vec2 Transform::lossyScale() const {
  const auto& chain = RootFirst(this);
  Vec2 scale{chain[0]->localScale.x, chain[0]->localScale.y};
  for (size_t i = 1; i < chain.size(); ++i)
    scale = {chain[i]->localScale.x * scale.x, chain[i]->localScale.y * scale.y};
  return scale;
}

}  // namespace sluice
