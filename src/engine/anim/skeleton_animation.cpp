/*
 * Plays an animation on a skeleton that stands in the world. Initialize builds the skeleton and
 * its animation state together from the same shared data, so both exist or neither does, and a
 * null check on one covers the other. Each Update advances the state, writes its pose into the
 * skeleton and then recomputes the world transforms that Draw relies on.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/anim/anim_assets.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

void SkeletonAnimation::Awake() {
  if (data_ || skeletonDataPath.empty()) return;
  data_ = LoadSkeletonData(engine().content(), skeletonDataPath);
  Initialize();
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (!overwrite && skeleton_) return;
  state_.reset();
  skeleton_.reset();
  if (!data_) return;
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName))
    LogWarning("skeleton: no skin '" + initialSkinName + "'");
  skeleton_->SetToSetupPose();
  if (!animationName.empty()) state_->SetAnimation(0, animationName, true);
  // Posing once here lets a Draw that comes before the first Update show the animation's start.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
  if (!state_) return;
  state_->timeScale = timeScale;
  state_->Update(engine().time.deltaTime);
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
  const Affine2 m = ctx.worldToScreen * transform().DrawToWorld();
  if (skeleton_ && m.UniformScale() > 0) skeleton_->Draw(m, ctx.list);
}

void SkeletonAnimation::Deserialize(FieldReader& r) {
  r.Field("skeletonData", skeletonDataPath);
  r.Field("initialSkinName", initialSkinName);
  r.Field("animationName", animationName);
  r.Field("timeScale", timeScale);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
