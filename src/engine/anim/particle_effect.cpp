/*
 * Connects a scene component to an EffectInstance that does the simulating and drawing.
 * Deserialize builds the instance, Awake seeds and configures it, and Update moves and steps it.
 * Without an effect path or a loaded definition the instance stays null, and the playback calls do
 * nothing.
 */
#include "engine/anim/particle_effect.h"

#include "engine/anim/anim_assets.h"
#include "engine/base/random.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"

namespace sluice {

void ParticleEffect::Awake() {
  if (!instance_) return;
  // The instance was built with the fixed seed 0, so this is what sets copies of one effect apart.
  instance_->Reseed(Random::Effects().Next());
  instance_->SetLooping(looping);
  if (startColor) instance_->SetStartColor(*startColor);
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleEffect::Play() {
  if (!instance_) return;
  // Set before playing, so that emission starts from where the object is now.
  instance_->SetPosition(transform().position().xy());
  instance_->SetLooping(looping);
  instance_->Play();
}

void ParticleEffect::Stop() {
  if (instance_) instance_->Stop();
}

void ParticleEffect::Clear() {
  if (instance_) instance_->Clear();
}

void ParticleEffect::SetLooping(bool value) {
  // Remembered even without an instance; Awake and Play pass the field on.
  looping = value;
  if (instance_) instance_->SetLooping(value);
}

void ParticleEffect::SetStartColor(Color c) {
  startColor = c;
  if (instance_) instance_->SetStartColor(c);
}

void ParticleEffect::Update() {
  if (!instance_) return;
  // The position goes in before the step, because particles spawned during it start there.
  instance_->SetPosition(transform().position().xy());
  instance_->Update(engine().time.deltaTime);
}

void ParticleEffect::Draw(DrawContext& ctx) {
  if (instance_) instance_->Draw(ctx.worldToScreen, ctx.list);
}

void ParticleEffect::Deserialize(FieldReader& r) {
  r.Field("effect", effectPath);
  // Built with the level, not when the effect first shows in play; seeded when it wakes.
  auto def = effectPath.empty() ? nullptr : LoadEffectDef(engine().content(), effectPath);
  instance_ = def ? std::make_unique<EffectInstance>(std::move(def), 0) : nullptr;
  r.Field("playOnAwake", playOnAwake);
  r.Field("looping", looping);
  if (r.Has("startColor")) {
    Color c;
    r.Field("startColor", c);
    startColor = c;
  }
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace sluice
