// A particle effect drawn in the UI (a win's confetti over a screen): the same content description as a
// world effect, laid out around the element's centre at `pixelsPerUnit` reference pixels per effect unit
// (y up), faded with its canvases. It takes no pointer hits.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/effect.h"
#include "engine/ui/ui_element.h"

namespace sluice {

class UIParticleEffect : public UIElement {
 public:
  UIParticleEffect() { raycastTarget = false; }

  std::string effectPath;
  bool playOnAwake = false;  // plays each time the object is switched on
  bool looping = false;
  float pixelsPerUnit = 100;
  bool unscaledTime = false;

  void Play();
  void Stop();
  bool IsAlive() const { return instance_ && instance_->IsAlive(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  bool IsRenderer() const override { return true; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;

 private:
  std::unique_ptr<EffectInstance> instance_;
};

}  // namespace sluice
