// A skeletal character in the world: shared skeleton data from content, a skin, animation tracks.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/skeleton.h"
#include "engine/scene/game_object.h"

namespace sluice {

class SkeletonAnimation : public Component {
 public:
  std::string skeletonDataPath;  // content path of the data, used when no data is handed over in code
  std::string initialSkinName;
  std::string animationName;     // played looping on track 0 when initialized
  float timeScale = 1;
  int sortingOrder = 0;

  // Replaces the data (null clears the character); call Initialize afterwards.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }
  // Builds the skeleton and its animation state afresh from the data, dropping any previous state.
  void Initialize(bool overwrite = true);
  Skeleton* skeleton() { return skeleton_.get(); }
  AnimationState* state() { return state_.get(); }

  void Awake() override;
  void Update() override;
  bool IsRenderer() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace sluice
