// An idle motion that repeats for as long as its object is shown: a spin, a bob or a pulse from the
// authored value toward `to` and back (yoyo) or over and over (restart). Intros belong to ClipAnimation;
// this is what keeps a screen alive after them.
//   "property": "offset" (x, y added to the authored position), "scale" (times the authored scale) or
//   "rotation" (degrees added to the authored angle); "to", "duration", "delay", "ease", "yoyo",
//   "unscaledTime".
#pragma once

#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"

namespace sluice {

class LoopMotion : public Component {
 public:
  enum class Property { Offset, Scale, Rotation };
  Property property = Property::Rotation;
  Vec2 to{360, 0};
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::Linear;
  bool yoyo = false;
  bool unscaledTime = false;

  void OnEnable() override;
  void OnDisable() override;
  void Deserialize(FieldReader& reader) override;

 private:
  void Apply(float t);

  TweenHandle tween_;
  bool hasRest_ = false;
  Vec3 restPosition_, restScale_;
  float restRotation_ = 0;
};

}  // namespace sluice
