/*
 * Runs an effect instance inside a UI element. Awake creates the instance, Update advances it, and
 * Draw has it build shapes in screen pixels, tints them and passes them to the draw list. Without
 * a loaded definition there is no instance, and playing, updating and drawing do nothing.
 */
#include "engine/ui/ui_particle_effect.h"

#include "engine/anim/anim_assets.h"
#include "engine/base/random.h"
#include "engine/render/draw_context.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_reader.h"
#include "engine/ui/paint.h"

namespace sluice {

void UIParticleEffect::Awake() {
  auto def = LoadEffectDef(engine().content(), effectPath);
  if (!def) return;
  instance_ = std::make_unique<EffectInstance>(def, Random::Effects().Next());
  instance_->SetLooping(looping);
}

void UIParticleEffect::OnEnable() {
  if (playOnAwake) Play();
}

void UIParticleEffect::Play() {
  if (!instance_) return;
  // Passed on again because `looping` may have changed since Awake.
  instance_->SetLooping(looping);
  instance_->Play();
}

void UIParticleEffect::Stop() {
  if (instance_) instance_->Stop();
}

void UIParticleEffect::Update() {
  if (instance_) instance_->Update(unscaledTime ? engine().time.unscaledDeltaTime : engine().time.deltaTime);
}

void UIParticleEffect::Draw(DrawContext& ctx) {
  if (!instance_) return;
  const UIPaint paint = PaintOf(gameObject());
  if (paint.alpha <= 0.001f) return;
  const Rect r = ScreenRect();
  // Follows the stretched width: an element authored 100 wide and shown 200 wide doubles the
  // pixels per unit, on both axes alike.
  const float scale = size.x > 0 ? r.w / size.x : 1;
  const float ppu = pixelsPerUnit * scale;
  // Scaling applies first, then the move to the centre; the negative y turns the effect's y-up
  // into the screen's y-down.
  const Affine2 toScreen = Affine2::Translation(r.Center()) * Affine2::Scale({ppu, -ppu});
  thread_local ShapeBuffer shapes;  // storage kept across frames
  // The buffer is shared by the effects drawn on this thread, so the previous one's shapes must go
  // first.
  shapes.Clear();
  instance_->BuildShapes(toScreen, shapes);
  for (VectorShape& s : shapes.Shapes()) {
    s.fill = paint.Apply(s.fill);
    s.fillBottom = paint.Apply(s.fillBottom);
    s.outline = paint.Apply(s.outline);
  }
  DrawShapes(shapes.Shapes(), ctx.list);
}

void UIParticleEffect::Deserialize(FieldReader& r) {
  UIElement::Deserialize(r);
  r.Field("effect", effectPath);
  r.Field("playOnAwake", playOnAwake);
  r.Field("looping", looping);
  r.Field("pixelsPerUnit", pixelsPerUnit);
  r.Field("unscaledTime", unscaledTime);
}

}  // namespace sluice
