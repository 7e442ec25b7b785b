// A figure who must stay dry: the first liquid particle that reaches it while its level plays soaks it, and a
// soaked figure loses the level. The liquid splashes off it and goes on.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

class Dry_figure : public sluice::Component {
 public:
  // Shown while dry and once soaked; either may be missing.
  sluice::Ref<sluice::GameObject> DryLook;
  sluice::Ref<sluice::GameObject> WetLook;

  bool IsWet() const { return wet_; }
  // The level controller says when its level is being played; only then does liquid soak the figure.
  void SetLevelPlaying(bool playing) { levelPlaying_ = playing; }

  void Start() override;
  void OnTriggerEnter2D(sluice::Collider2D& other) override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  void ShowLook();

  bool wet_ = false;
  bool levelPlaying_ = false;
};
