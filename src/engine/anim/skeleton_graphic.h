// A skeletal character inside a UI layer: the same skeleton runtime as SkeletonAnimation, drawn in screen
// space in its canvas's order and faded with its canvas. The skeleton's origin (its feet) stands on the
// middle of the element's bottom edge; one skeleton unit is `pixelsPerUnit` reference pixels, times the
// transform's scale (a negative x scale mirrors the character).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/skeleton.h"
#include "engine/ui/ui_element.h"

namespace sluice {

class SkeletonGraphic : public UIElement {
 public:
  SkeletonGraphic() { raycastTarget = false; }  // a character never swallows the taps meant for buttons

  std::string skeletonData;  // content path, loaded at Awake unless data was handed over in code
  std::string initialSkinName;
  std::string animationName;  // set on track 0 by Initialize
  bool loop = true;
  float timeScale = 1;
  bool unscaledTime = true;  // UI keeps moving under a paused game
  float pixelsPerUnit = 100;

  // Replaces the data (null clears the character); call Initialize afterwards.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
  // Loads the data at a content path; false (and the data unchanged) when it is missing or bad.
  bool LoadSkeletonData(const std::string& path);
  // Builds the skeleton and its animation state afresh with initialSkinName and animationName. Without
  // overwrite an existing skeleton is kept.
  void Initialize(bool overwrite);
  // False, with a log line, when the data has no skin of that name; the slots keep their attachments
  // until SetSlotsToSetupPose.
  bool SetSkin(std::string_view name);
  void SetSlotsToSetupPose();
  // Replaces track 0; null for an unknown animation.
  TrackEntry* SetAnimation(std::string_view name, bool loop);
  // Poses the skeleton now instead of at the next frame (after a change of skin or animation).
  void UpdateNow() { Pose(0); }

  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }

  void Awake() override;
  void Update() override;
  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;

 private:
  void Pose(float dt);

  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace sluice
