/*
 * Collects the particle effects under its object once, then polls them every frame and deactivates
 * the object when none is alive.
 */
#include "minigame/partical_controll.h"

#include "engine/scene/engine.h"

void ParticalControll::Awake() { gameObject().GetComponentsInChildren(sub, true); }

void ParticalControll::OnEnable() { shownFrame_ = engine().time.frameCount; }

void ParticalControll::Update() {
  if (engine().time.frameCount <= shownFrame_) return;
  for (const sluice::ParticleEffect* effect : sub)
    if (effect->IsAlive()) return;
  gameObject().SetActive(false);
}
