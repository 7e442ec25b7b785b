// Position, rotation and scale in a parent-child hierarchy. 2D world: x right, y up; z is depth only.
#pragma once

#include <algorithm>

#include <vector>

#include "engine/base/math.h"

namespace sluice {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Room for `count` children, so that parenting that many later allocates nothing.
  void ReserveChildren(int count) { children_.reserve(static_cast<size_t>(std::max(0, count))); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  // Re-parents; with `keepWorld` the world position, rotation and scale stay as they are.
  void SetParent(Transform* newParent, bool keepWorld = true);

  Vec3 localPosition;
  Vec3 localEulerAngles;  // degrees; z turns in the plane, y mirrors the art (cos y scales x)
  Vec3 localScale{1, 1, 1};
  // A squash and a nudge seen only when drawn (feedback motion): physics and world positions never see them,
  // so an object can bounce without moving its colliders.
  Vec2 visualScale{1, 1};
  Vec2 visualOffset;

  Vec3 position() const;
  void SetPosition(Vec3 world);
  float rotationZ() const;  // world z angle in degrees
  Vec3 eulerAngles() const;  // world angles (x and y taken from the local ones)
  void SetEulerAngles(Vec3 worldDegrees);
  Vec2 lossyScale() const;
  // Local → world map of this object (includes the y-angle mirroring).
  Affine2 LocalToWorld() const;
  // The map renderers draw with: LocalToWorld with each level's visual squash and nudge.
  Affine2 DrawToWorld() const;

 private:
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace sluice
