// The ground shadow under a ball; the ball moves and scales it, and it carries no state between uses.
#pragma once

#include "engine/scene/game_object.h"

class ShadowObject : public sluice::Component {
 public:
  void Init() {}
  void SetActive(bool isActive) { gameObject().SetActive(isActive); }
  void SetScale(sluice::Vec3 scaler) { transform().localScale = scaler; }
  void SetPosition(sluice::Vec3 position) { transform().SetPosition(position); }
  sluice::Vec2 GetPosition() const { return transform().position().xy(); }
  // Back to the shadow pool, then hidden.
  void Recycle();
};
