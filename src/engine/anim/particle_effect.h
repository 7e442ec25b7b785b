// A particle effect in the world (splashes, sparks, flames), from a content description.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/effect.h"
#include "engine/scene/game_object.h"

namespace sluice {

class ParticleEffect : public Component {
 public:
  std::string effectPath;  // content path, e.g. "Effects/Splash"
  bool playOnAwake = true; // plays each time the object is switched on
  bool looping = false;
  std::optional<Color> startColor;
  int sortingOrder = 10;

  void Play();
  void Stop();
  // Stops and removes every particle: the effect shows nothing until played again.
  void Clear();
  // One emission cycle, seconds (0 without an effect).
  float Duration() const { return instance_ ? instance_->Duration() : 0; }
  void SetLooping(bool value);
  bool IsAlive() const { return instance_ && instance_->IsAlive(); }
  bool IsPlaying() const { return instance_ && instance_->IsPlaying(); }
  void SetStartColor(Color c);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  bool IsRenderer() const override { return true; }
  int SortingOrder() const override { return sortingOrder; }
  void Draw(DrawContext& context) override;
  void Deserialize(FieldReader& reader) override;

 private:
  std::unique_ptr<EffectInstance> instance_;
};

}  // namespace sluice
