// One animated value of one or more named clips, on the object it moves: the value starts at `from` when the clip
// plays and eases to `to` (by default the value the template gave the object), after `delay`. Properties:
// "scale" (x, y), "position" (an x, y offset from the object's place), "alpha" (x; the object's
// CanvasGroup) and "rotation" (x, degrees). `loops` -1 repeats forever; such a track never ends its clip.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"

class ClipTrack : public sluice::Component {
 public:
  enum class Property { Scale, Position, Alpha, Rotation };

  std::vector<std::string> clips;
  Property property = Property::Scale;
  sluice::Vec3 from{0, 0, 0};
  std::optional<sluice::Vec3> to;
  float delay = 0;
  float duration = 0.3f;
  sluice::Ease ease = sluice::Ease::OutBack;
  int loops = 1;
  bool yoyo = false;

  // Puts the value at `from` and starts the tween; returns when it ends (delay + duration), or a negative
  // number for an endless track.
  float Play();
  void Awake() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Vec3 Get() const;
  void Set(sluice::Vec3 v);

  void CaptureRest();

  sluice::Vec3 rest_{};
  bool hasRest_ = false;
  sluice::TweenHandle tween_;
};
