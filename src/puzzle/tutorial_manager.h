// The anchored hint: a screen-space marker that stays over a level object and goes away at the first touch.
#pragma once

#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class TutorialManager : public sluice::Component {
 public:
  sluice::Ref<sluice::GameObject> Anchor_Object;
  sluice::Vec2 Config_pos;
  // The part of the marker that breathes while the hint is shown, scaled about its own origin; when the content
  // names none, the hint's child "Marker" (a template's own refs do not resolve once it is nested in a level).
  sluice::Ref<sluice::GameObject> pulseTransf;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Vec3 pulseScale_{1, 1, 1};
  sluice::TweenHandle pulse_;
};
