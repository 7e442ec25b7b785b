/*
 * Draws an animated skeleton as a UI element, scaled to the element's screen rectangle and
 * coloured by its object's paint. Initialize builds the skeleton and its animation state as a pair
 * from data_. Pose then moves them on: Update gives it the frame's time step, while UpdateNow
 * gives it zero, which shows a changed skin or animation without advancing time.
 */
#include "engine/anim/skeleton_graphic.h"

#include <cmath>

#include "engine/anim/anim_assets.h"
#include "engine/base/log.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/paint.h"

namespace sluice {

bool SkeletonGraphic::LoadSkeletonData(const std::string& path) {
  // The sluice:: prefix selects the free function; the bare name would find this method instead.
  auto data = sluice::LoadSkeletonData(engine().content(), path);
  if (!data) return false;
  // A skeleton already built keeps its own reference to the old data and goes on playing it until
  // Initialize runs.
  data_ = std::move(data);
  skeletonData = path;
  return true;
}

void SkeletonGraphic::Awake() {
  if (data_ || skeletonData.empty()) return;
  if (LoadSkeletonData(skeletonData)) Initialize(true);
}

void SkeletonGraphic::Initialize(bool overwrite) {
  if (!overwrite && skeleton_) return;
  state_.reset();
  skeleton_.reset();
  if (!data_) return;
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  if (!initialSkinName.empty()) SetSkin(initialSkinName);
  skeleton_->SetToSetupPose();
  if (!animationName.empty()) SetAnimation(animationName, loop);
  UpdateNow();
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
  if (!skeleton_) return false;
  if (skeleton_->SetSkin(name)) return true;
  LogWarning("skeleton graphic: no skin '" + std::string(name) + "' in '" + skeletonData + "'");
  return false;
}

void SkeletonGraphic::SetSlotsToSetupPose() {
  if (!skeleton_) return;
  for (Slot& slot : skeleton_->Slots()) {
    slot.attachment = slot.data->attachment;
    slot.color = slot.data->color;
  }
}

TrackEntry* SkeletonGraphic::SetAnimation(std::string_view name, bool looping) {
  if (!state_) return nullptr;
  TrackEntry* entry = state_->SetAnimation(0, name, looping);
  if (!entry) LogWarning("skeleton graphic: no animation '" + std::string(name) + "' in '" + skeletonData + "'");
  return entry;
}

void SkeletonGraphic::Pose(float dt) {
  if (!state_) return;
  state_->timeScale = timeScale;
  state_->Update(dt);
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::Update() {
  const Time& t = engine().time;
  Pose(unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void SkeletonGraphic::Draw(DrawContext& ctx) {
  if (!skeleton_) return;
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f) return;
  const Rect r = ScreenRect();
  const Vec2 scale = transform().lossyScale();
  // The rectangle already carries the absolute scale; the sign of the transform's scale mirrors.
  const Vec2 stretch{size.x > 0 ? std::fabs(r.w / size.x) : std::fabs(scale.x),
                     size.y > 0 ? std::fabs(r.h / size.y) : std::fabs(scale.y)};
  // Pixels per skeleton unit. With pixelsPerUnit 100, size.x 200 and a rectangle 100 wide,
  // stretch.x is 0.5 and unit.x is 50, or -50 when the x scale is negative.
  const Vec2 unit{pixelsPerUnit * stretch.x * (scale.x < 0 ? -1.0f : 1.0f),
                  -pixelsPerUnit * stretch.y * (scale.y < 0 ? -1.0f : 1.0f)};  // skeleton y runs up
  // Screen y runs down, so the angle is negated to keep the turn in the same visible direction.
  const float turn = -transform().rotationZ() * kDegToRad;
  const Vec2 feet{r.x + r.w * 0.5f, r.y + r.h};
  const Affine2 toScreen = Affine2::TRS(feet, turn, unit);
  // The paint is mixed into the skeleton's colour for this draw only. Without the restore below,
  // it would be applied again on top of itself every frame.
  const Color tint = skeleton_->color;
  skeleton_->color = paint.Apply(tint);
  skeleton_->Draw(toScreen, ctx.list);
  skeleton_->color = tint;
}

void SkeletonGraphic::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("skeletonData", skeletonData);
  r.Field("initialSkinName", initialSkinName);
  r.Field("animationName", animationName);
  r.Field("loop", loop);
  r.Field("timeScale", timeScale);
  r.Field("unscaledTime", unscaledTime);
  r.Field("pixelsPerUnit", pixelsPerUnit);
}

}  // namespace sluice
