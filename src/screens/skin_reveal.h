// The moment a skin is won: the new character spins in, a burst of particles goes off as it lands (at the
// top of the GROW_UP sound the unlock plays), and it waves under its name for a while. Any layer that
// unlocks a skin can hold one; the character it drives may be one the layer shows anyway.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/ui.h"

namespace sluice {
class SkeletonGraphic;
class UIParticleEffect;
}  // namespace sluice

class SkinReveal : public sluice::Component {
 public:
  enum class Phase { None, Spin, Wave };

  sluice::Ref<sluice::GameObject> stage;  // shown only while a reveal plays; absent where the character stays
  sluice::Ref<sluice::SkeletonGraphic> character;
  sluice::Ref<sluice::UIParticleEffect> burst;
  sluice::Ref<sluice::GameObject> banner;  // shown while the character waves
  sluice::Ref<sluice::UIText> txtRevealName;
  float spinSeconds = 0.45f;  // the length of GROW_UP's rise
  float turns = 3;
  float waveSeconds = 2.4f;

  // Starts the reveal of skin `index` over any reveal still playing; `then` runs when it has played out
  // (not when the layer is hidden first).
  void Play(int index, const std::string& name, std::function<void()> then = {});
  Phase phase() const { return phase_; }
  int skin() const { return skin_; }
  int plays() const { return plays_; }  // reveals started so far

  void Awake() override;
  void OnDisable() override;
  void Deserialize(sluice::FieldReader& reader) override;

 private:
  sluice::Routine Run();
  void Rest();

  Phase phase_ = Phase::None;
  int skin_ = -1;
  int plays_ = 0;
  std::function<void()> then_;
  sluice::RoutineId running_{};
};

const char* ToString(SkinReveal::Phase phase);
