// A second placement for screens wider than a given shape (landscape): the UI element on this object
// takes other anchors and another position there, and the listed objects show only there (the side
// columns' backdrop). Narrower again, the authored placement comes back.
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sluice {

class WidePlacement : public Component {
 public:
  float minWidthRatio = 1.4f;  // logical width / height from which the wide placement holds
  bool placeWhenWide = false;  // set by giving widePosition
  Vec2 widePosition;  // reference pixels, as the transform's position
  Vec2 wideAnchorMin{0.5f, 0.5f};
  Vec2 wideAnchorMax{0.5f, 0.5f};
  std::vector<Ref<GameObject>> showWhenWide;

  bool IsWide() const;

  void Awake() override;
  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Deserialize(FieldReader& reader) override;

 private:
  void Apply();
  int applied_ = -1;  // -1 before the first placement, else whether it was wide
  Vec2 authoredPosition_;
  std::vector<std::pair<Vec2, Vec2>> authoredAnchors_;  // per UI element on this object, in order
};

}  // namespace sluice
